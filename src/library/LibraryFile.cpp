/*
 * Reads the fixed-layout header at the start of a library file and checks names and sizes that go
 * with it. ReadLibraryHeader only gathers the bytes and closes the file; ParseLibraryHeader judges
 * and splits them without touching a file. Trouble with opening or reading is a ReadError with a
 * message, while bytes that are too few or lack the two marks are NotALibrary without one.
 */
#include "library/LibraryFile.h"

#include "base/FileSystem.h"

#include <QDir>

namespace vb {

namespace {

constexpr char Signature[] = "Verbanto Language Teacher";
constexpr char FileKind[] = "Library File.";

// 0-based offsets of the header fields.
constexpr int SignatureAt = 0;
constexpr int FileKindAt = 27;
constexpr int LanguageAt = 43;
constexpr int LanguageWidth = 31;
constexpr int TotalAt = 127;
constexpr int DateAt = 151;
constexpr int NounStartAt = 160;

// The length is tested first, so the view never reaches past the end of the bytes.
bool matches(const QByteArray& bytes, int at, const char* text) {
    const qsizetype n = qstrlen(text);
    return bytes.size() >= at + n && QByteArrayView(bytes.constData() + at, n) == text;
}

} // namespace

// Skips leading blanks, takes one sign and stops at the first character that is no digit. A blank
// field gives 0. The header fields are at most 6 characters wide, so their values fit an int.
int NumberFieldValue(const char* field, int width) {
    int i = 0;
    while (i < width && field[i] == ' ')
        ++i;
    bool negative = false;
    if (i < width && (field[i] == '-' || field[i] == '+')) {
        negative = field[i] == '-';
        ++i;
    }
    int value = 0;
    for (; i < width && field[i] >= '0' && field[i] <= '9'; ++i)
        value = value * 10 + (field[i] - '0');
    return negative ? -value : value;
}

QByteArray NumberField(int value, int width) {
    // Blanks, one more where a sign would stand, the digits; the rightmost
    // `width` characters of that.
    const QByteArray text =
        QByteArray(width, ' ') + (value < 0 ? "" : " ") + QByteArray::number(value);
    // At width 3, 7 gives two blanks and "7", and -5 gives a blank and "-5". A value too wide
    // loses its leading characters: 1234 gives "234".
    return text.right(width);
}

HeaderResult ParseLibraryHeader(const QByteArray& bytes) {
    // The size test comes first because the fields below are read at fixed offsets with no further
    // check.
    if (bytes.size() < HeaderSize || !matches(bytes, SignatureAt, Signature) ||
        !matches(bytes, FileKindAt, FileKind))
        return Failure{HeaderError{HeaderError::NotALibrary, {}}};
    LibraryHeader h;
    const char* d = bytes.constData();
    h.LanguageName = FormLanguageName(bytes.mid(LanguageAt, LanguageWidth));
    int* counts[] = {&h.TotalCount, &h.NounCount, &h.VerbCount,
                     &h.MiscCount,  &h.ConjCount, &h.PhraseCount};
    // The counts lie 4 bytes apart, at 127 to 147, and 3 bytes of each are read. The order of the
    // pointers must match the order in the file.
    for (int i = 0; i < 6; ++i)
        *counts[i] = NumberFieldValue(d + TotalAt + 4 * i, 3);
    h.CreationDate = bytes.mid(DateAt, 8);
    int* starts[] = {&h.NounStart, &h.VerbStart, &h.MiscStart, &h.ConjStart, &h.PhraseStart};
    // The starts lie 7 bytes apart, at 160 to 188, with 6 bytes read of each.
    for (int i = 0; i < 5; ++i)
        *starts[i] = NumberFieldValue(d + NounStartAt + 7 * i, 6);
    return h;
}

HeaderResult ReadLibraryHeader(FileSystem& fs, const QString& path) {
    auto opened = fs.open(path, OpenMode::Read);
    if (!opened)
        return Failure{HeaderError{HeaderError::ReadError,
                                   QStringLiteral("The library %1 could not be opened: %2")
                                       .arg(QDir::toNativeSeparators(path), opened.error())}};
    FileHandle& file = **opened;
    QByteArray bytes(HeaderSize, '\0');
    qint64 done = 0;
    // A read may return fewer bytes than asked for, so it is repeated until the header is full or
    // the file ends.
    while (done < HeaderSize) {
        const qint64 n = file.read(bytes.data() + done, HeaderSize - done);
        if (n < 0) {
            // The message is put together before close, while the handle still reports the failed
            // read.
            const QString reason = QStringLiteral("The library %1 could not be read: %2")
                                       .arg(QDir::toNativeSeparators(path), file.error());
            file.close();
            return Failure{HeaderError{HeaderError::ReadError, reason}};
        }
        if (n == 0)
            break;
        done += n;
    }
    file.close();
    // Without this a short file would keep its zero filling and pass the size test in
    // ParseLibraryHeader.
    bytes.truncate(done);
    return ParseLibraryHeader(bytes);
}

QString FormLanguageName(const QByteArray& languageField) {
    const QString field = QString::fromLatin1(languageField);
    if (field.isEmpty())
        return QString();
    // With the first character this makes at most seven, enough for "Spanish" and "Italian"; the
    // rest of the field is ignored. "FRENCH" and a blank become "French".
    QString rest = field.mid(1, 6);
    // Only blanks count; the header holds plain ASCII.
    qsizetype from = 0;
    qsizetype to = rest.size();
    while (from < to && rest[from] == u' ')
        ++from;
    while (to > from && rest[to - 1] == u' ')
        --to;
    return field.left(1).toUpper() + rest.mid(from, to - from).toLower();
}

bool IsKnownLanguage(const QString& n) {
    // The comparison is case-sensitive and expects the spelling FormLanguageName produces.
    return n == QLatin1String("French") || n == QLatin1String("Spanish") ||
           n == QLatin1String("German") || n == QLatin1String("Italian");
}

Status CheckLibrarySize(const QString& path, qint64 size) {
    if (size <= MaxLibrarySize)
        return {};
    return Failure{QStringLiteral("%1 is %2 bytes long, larger than any library can be (at most "
                                  "%3 bytes); it was not read.")
                       .arg(QDir::toNativeSeparators(path))
                       .arg(size)
                       .arg(MaxLibrarySize)};
}

} // namespace vb
