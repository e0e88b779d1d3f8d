#include "library/CodePage.h"

#include <array>

namespace vb {

namespace {

// Code page 437 from byte 128 to 173. The peseta sign (158) and the reversed
// not sign (169) have no Windows-1252 character; they show as P and E.
constexpr std::array<char16_t, 46> DosHigh = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, // 128-135
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, // 136-143
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, // 144-151
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, u'P',   0x0192, // 152-159
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, // 160-167
    0x00BF, u'E',   0x00AC, 0x00BD, 0x00BC, 0x00A1,                 // 168-173
};

constexpr int FirstWindowsByte = 174;

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned ones read as the C1
// control of the same value.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QChar DosToAnsiChar(unsigned char b) {
    if (b >= 128 && b < FirstWindowsByte)
        return QChar(DosHigh[b - 128]);
    // Below 128 ASCII; from 174 on Windows-1252, which matches Latin-1 there.
    return QChar(b);
}

int LibraryByteFor(QChar c) {
    const char16_t u = c.unicode();
    if (u == 1 || u == 2)
        return -1; // the field separators
    if (u < 128)
        return u;
    if (u >= FirstWindowsByte && u <= 255)
        return u;
    // Characters whose Windows-1252 byte lies from 128 to 173 read back in the
    // DOS code page; store the DOS byte where one reads back as the character.
    for (int i = 0; i < static_cast<int>(DosHigh.size()); ++i) {
        if (DosHigh[static_cast<size_t>(i)] == u)
            return 128 + i;
    }
    return -1;
}

QChar FirstUnstorableChar(const QString& text) {
    for (const QChar c : text) {
        if (LibraryByteFor(c) < 0)
            return c;
    }
    return QChar();
}

QChar Windows1252Char(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F)
        return QChar(HighControls[b - 0x80]);
    return QChar(static_cast<char16_t>(b));
}

int Windows1252Byte(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == u)
            return 0x80 + i;
    return -1;
}

} // namespace vb
