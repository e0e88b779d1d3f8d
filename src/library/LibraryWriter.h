#pragma once

#include <QDate>
#include <QString>

namespace vb {

class FileSystem;
struct AppState;

// Writes a new, empty library of state.LanguageName to state.LibraryPath and
// sets the five start positions in state. Returns an empty text on success,
// else a message for the user; the file is then as it was.
QString CreateLibraryFile(AppState& state, FileSystem& fs, const QDate& today);

// Writes entries 0 to state.QuestionNumber of Words (or of Conjugations for
// "Verb Conj.") as the category named by state.TestTitle into the library at
// state.LibraryPath, keeping the other categories, and sets state.EntryCount
// to the number of entries written. The library is replaced in one step;
// on any failure it stays byte for byte as it was and a message is returned.
QString SaveLibrary(AppState& state, FileSystem& fs);

// The message shown when an entry holds a character a library cannot store;
// empty when every character can be stored.
QString UnstorableTextMessage(const QString& text);

} // namespace vb
