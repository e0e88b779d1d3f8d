#include "students/StudentRecords.h"

#include <QDir>
#include <algorithm>

namespace vb {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned ones read as the C1
// control of the same value.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QChar CharOfByte(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F)
        return QChar(HighControls[b - 0x80]);
    return QChar(static_cast<char16_t>(b));
}

} // namespace

int ByteOfChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == u)
            return 0x80 + i;
    return -1;
}

QString NamesFilePath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("NAMES.VBT"));
}
QString ScoresFilePath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("SCORES.VBT"));
}

QString DeletionMark() {
    return QStringLiteral("D E L").leftJustified(RecordNameWidth);
}

QString NameBytesToText(const QByteArray& bytes) {
    // Outside 0x80 to 0x9F a byte is the character of the same value.
    if (std::none_of(bytes.cbegin(), bytes.cend(), [](char b) {
            return static_cast<unsigned char>(b) >= 0x80 && static_cast<unsigned char>(b) <= 0x9F;
        }))
        return QString::fromLatin1(bytes);
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes)
        text.append(CharOfByte(static_cast<unsigned char>(b)));
    return text;
}

bool NameTextToBytes(const QString& text, QByteArray& bytes) {
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) {
            return c.unicode() >= 0x80 && (c.unicode() <= 0x9F || c.unicode() > 0xFF);
        })) {
        bytes = text.toLatin1();
        return true;
    }
    bytes.clear();
    bytes.reserve(text.size());
    for (QChar c : text) {
        const int b = ByteOfChar(c);
        if (b < 0)
            return false;
        bytes.append(static_cast<char>(b));
    }
    return true;
}

} // namespace vb
