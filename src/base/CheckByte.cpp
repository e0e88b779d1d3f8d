#include "base/CheckByte.h"

#include <array>

namespace vb {

namespace {

// Tables[k][b] is the CRC of the byte b followed by k zero bytes: eight
// bytes are taken at once, their lookups independent of each other, since
// every reader checks every record.
constexpr std::array<std::array<std::uint8_t, 256>, 8> CrcTables = [] {
    std::array<std::array<std::uint8_t, 256>, 8> tables{};
    for (unsigned b = 0; b < 256; ++b) {
        unsigned crc = b;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1) & 0xFF;
        tables[0][b] = static_cast<std::uint8_t>(crc);
    }
    for (int k = 1; k < 8; ++k)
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
    for (; i + 8 <= size; i += 8)
        crc = t[7][crc ^ p[i]] ^ t[6][p[i + 1]] ^ t[5][p[i + 2]] ^ t[4][p[i + 3]] ^ t[3][p[i + 4]] ^
              t[2][p[i + 5]] ^ t[1][p[i + 6]] ^ t[0][p[i + 7]];
    for (; i < size; ++i)
        crc = t[0][crc ^ p[i]];
    return static_cast<std::uint8_t>(crc ^ 0xA5);
}

} // namespace vb
