#pragma once

#include "base/LibraryData.h"
#include "base/Result.h"

#include <QByteArray>
#include <QString>

namespace vb {

class FileSystem;

inline const QString NotALibraryMessage =
    QStringLiteral("Not an Verbanto Language Tutor Library File!");
inline const QString FileLoadErrorTitle = QStringLiteral("File Load Error");

// The header takes bytes 1 to 196 of every library.
inline constexpr int HeaderSize = 196;
// Section start positions are read through a 16-bit signed integer.
inline constexpr int MaxStartPosition = 32767;

// The largest library the program reads or writes. Every section but the
// Phrases starts within the first 32767 bytes, and 102 phrases fill this
// only with texts of some 80,000 characters each: a larger file is no
// library of this program, and it is refused before it is read.
inline constexpr qint64 MaxLibrarySize = 16 * 1024 * 1024;
// Refuses a library file of `size` bytes larger than MaxLibrarySize, naming
// path.
Status CheckLibrarySize(const QString& path, qint64 size);

// Why a header could not be taken in: the file is no library, or it could
// not be read (the reason, in clear words, names the file).
struct HeaderError {
    enum Kind { NotALibrary, ReadError } kind = ReadError;
    QString reason;
};
using HeaderResult = Result<LibraryHeader, HeaderError>;

// Checks the two signature texts exactly and reads the number fields; a file
// shorter than the header is not a library. The language is not checked.
HeaderResult ParseLibraryHeader(const QByteArray& bytes);
// Opens the file, reads its header and closes it.
HeaderResult ReadLibraryHeader(FileSystem& fs, const QString& path);

// The language name from the 31-byte language field: its first character in
// upper case, then its characters 2 to 7, blanks around them removed, in
// lower case ("SPANISH" padded with blanks gives "Spanish").
QString FormLanguageName(const QByteArray& languageField);

// True for "French", "Spanish", "German" and "Italian".
bool IsKnownLanguage(const QString& languageName);

// The value of a number field: leading blanks skipped, then decimal digits up
// to the first other character; a field of blanks reads as 0.
int NumberFieldValue(const char* field, int width);
// A number right-aligned in a field of blanks, as the writer stores counts
// (width 3) and start positions (width 6).
QByteArray NumberField(int value, int width);

} // namespace vb
