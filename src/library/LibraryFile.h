#pragma once

#include <QByteArray>
#include <QString>

namespace vb {

class FileSystem;
struct AppState;

inline const QString NotALibraryMessage =
    QStringLiteral("Not an Verbanto Language Tutor Library File!");
inline const QString FileLoadErrorTitle = QStringLiteral("File Load Error");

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

// Copies the language, the six counts and the five start positions into state.
void StoreHeader(AppState& state, const LibraryHeader& header);

} // namespace vb
