/*
 * Builds the paths of the names and scores files and converts names between QString and
 * single-byte Windows-1252. Both conversions take a Latin-1 shortcut when no character needs the
 * code page table, and go character by character otherwise.
 */
#include "students/StudentRecords.h"

#include "library/CodePage.h"

#include <QDir>
#include <algorithm>

namespace vb {

QString NamesFilePath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("NAMES.VBT"));
}
QString ScoresFilePath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("SCORES.VBT"));
}

// The five characters are padded with 25 spaces, so the mark fills the 30-wide name field.
QString DeletionMark() {
    return QStringLiteral("D E L").leftJustified(RecordNameWidth);
}

QString NameBytesToText(const QByteArray& bytes) {
    // Outside 0x80 to 0x9F a byte is the character of the same value.
    if (std::none_of(bytes.cbegin(), bytes.cend(), [](char b) {
            // The cast matters where char is signed: 0x80 would read as -128 and miss the range.
            return static_cast<unsigned char>(b) >= 0x80 && static_cast<unsigned char>(b) <= 0x9F;
        }))
        return QString::fromLatin1(bytes);
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes)
        text.append(Windows1252Char(static_cast<unsigned char>(b)));
    return text;
}

bool NameTextToBytes(const QString& text, QByteArray& bytes) {
    // An e acute (U+00E9) takes the shortcut; the euro sign (U+20AC) lies above 0xFF and goes
    // through the table to 0x80.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) {
            return c.unicode() >= 0x80 && (c.unicode() <= 0x9F || c.unicode() > 0xFF);
        })) {
        bytes = text.toLatin1();
        return true;
    }
    bytes.clear();
    bytes.reserve(text.size());
    for (QChar c : text) {
        const int b = Windows1252Byte(c);
        // On failure bytes holds only the characters converted so far, so the caller must not use
        // it.
        if (b < 0)
            return false;
        bytes.append(static_cast<char>(b));
    }
    return true;
}

} // namespace vb
