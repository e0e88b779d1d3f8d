#include "base/CheckByte.h"

#include <array>

namespace vb {

namespace {

// The longest record whose check byte is worked out a byte at a time with a
// table for each place (a word history's record is 96 bytes).
constexpr int PlacedBytes = 96;

// Tables[k][b] is the CRC of the byte b followed by k zero bytes. The CRC is
// linear: that of a record is the exclusive or of Tables[size - 1 - i][byte
// i] over its bytes, lookups that do not wait on each other, since every
// reader checks every record.
constexpr std::array<std::array<std::uint8_t, 256>, PlacedBytes> CrcTables = [] {
    std::array<std::array<std::uint8_t, 256>, PlacedBytes> tables{};
    for (unsigned b = 0; b < 256; ++b) {
        unsigned crc = b;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1) & 0xFF;
        tables[0][b] = static_cast<std::uint8_t>(crc);
    }
    for (int k = 1; k < PlacedBytes; ++k)
        for (unsigned b = 0; b < 256; ++b)
            tables[k][b] = tables[0][tables[k - 1][b]];
    return tables;
}();

} // namespace

std::uint8_t RecordCheckByte(const char* bytes, int size) {
    const auto& t = CrcTables;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    unsigned crc = 0;
    int i = 0;
    // Longer records: eight bytes at a time until what is left has a table
    // for each place.
    for (; size - i > PlacedBytes && i + 8 <= size; i += 8)
        crc = t[7][crc ^ p[i]] ^ t[6][p[i + 1]] ^ t[5][p[i + 2]] ^ t[4][p[i + 3]] ^ t[3][p[i + 4]] ^
              t[2][p[i + 5]] ^ t[1][p[i + 6]] ^ t[0][p[i + 7]];
    for (; size - i > PlacedBytes; ++i)
        crc = t[0][crc ^ p[i]];
    // The rest, each byte by the table of its place, the CRC so far carried
    // over them.
    const int left = size - i;
    unsigned a = left > 0 ? t[left - 1][crc ^ p[i]] : crc;
    unsigned b = 0;
    for (int k = i + 1; k + 1 < size; k += 2) {
        a ^= t[size - 1 - k][p[k]];
        b ^= t[size - 2 - k][p[k + 1]];
    }
    if (left > 0 && (left - 1) % 2 == 1)
        a ^= t[0][p[size - 1]];
    return static_cast<std::uint8_t>((a ^ b) ^ 0xA5);
}

} // namespace vb
