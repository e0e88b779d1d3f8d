#pragma once

#include <QByteArray>
#include <QString>

namespace vb {

class FileSystem;
struct AppState;

inline const QString NotALibraryMessage =
    QStringLiteral("Not an Verbanto Language Tutor Library File!");
inline const QString FileLoadErrorTitle = QStringLiteral("File Load Error");

// The header takes bytes 1 to 196 of every library.
inline constexpr int HeaderSize = 196;
// Section start positions are read through a 16-bit signed integer.
inline constexpr int MaxStartPosition = 32767;

// The header of a library as readers take it in.
struct LibraryHeader {
    QString LanguageName; // formed from the language field, e.g. "Spanish"
    int TotalCount = 0;
    int NounCount = 0;
    int VerbCount = 0;
    int MiscCount = 0;
    int ConjCount = 0;
    int PhraseCount = 0;
    int NounStart = 0;
    int VerbStart = 0;
    int MiscStart = 0;
    int ConjStart = 0;
    int PhraseStart = 0;
    QByteArray CreationDate; // the 8 stored bytes, "YYYYMMDD"
};

struct HeaderResult {
    enum Status { Ok, NotALibrary, ReadError } status = ReadError;
    LibraryHeader header;
    QString error; // for ReadError: what went wrong, in clear words
};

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

// Copies the language, the six counts and the five start positions into state.
void StoreHeader(AppState& state, const LibraryHeader& header);

} // namespace vb
