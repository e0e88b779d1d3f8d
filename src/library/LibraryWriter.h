#pragma once

#include "base/FileSystem.h"
#include "base/LibraryData.h"
#include "base/Result.h"
#include "library/NewLibraryName.h"

#include <QDate>
#include <QString>
#include <vector>

namespace vb {

class FileSystem;
struct AppState;

// Why a new library was not written: the message for the user, and whether
// it was because a library of that name was there (or came meanwhile).
struct NewLibraryError {
    QString message;
    bool exists = false;
    operator QString() const { return message; }
};
using NewLibraryStatus = BasicStatus<NewLibraryError>;

// What a save writes as one category: its title ("Nouns", "Verbs", "Misc.",
// "Verb Conj." or "Phrases") and its entries, the words or, for "Verb Conj.",
// the verbs. A verb whose infinitive is blank is left out of the file.
struct CategoryEntries {
    QString title;
    std::vector<WordPair> words;
    std::vector<ConjugationEntry> conjugations;
};

// Writes a new, empty library of state.Library.Header.LanguageName to
// state.Library.LibraryPath and sets the five start positions in state. The
// file is made anew, never over a file of more than placeholderLimit bytes
// (by default the empty file left for the name; a negative limit: over no
// file at all): of two computers creating one name at once, one gets the
// library and the other is told it exists (LibraryExistsMessage). A failure
// is a message for the user; the file is then as it was.
NewLibraryStatus CreateLibraryFile(AppState& state, FileSystem& fs, const QDate& today,
                                   qint64 placeholderLimit = EmptyFileLimit);

// Writes `category` into the library at state.Library.LibraryPath, keeping
// the other categories, and returns the number of entries written. The
// library is replaced in one step, under an exclusive lock of it, so that
// saves from several computers follow one another; on any failure it stays
// byte for byte as it was and a message is returned.
Result<int> SaveLibrary(const AppState& state, FileSystem& fs, const CategoryEntries& category);

// What SaveLibraryIfUnchanged did.
struct GuardedSave {
    // False: the library was no longer as expected, and nothing was written.
    bool saved = false;
    // When not saved: the library's fingerprint as the save found it.
    FileFingerprint found;
    // When saved: the number of entries written.
    int written = 0;
};
// SaveLibrary, but only while the library is still as `expected` says (an
// empty fingerprint expects nothing), checked under the same lock as the
// save itself. A failure with `busy` set: another computer was saving the
// library for the whole wait, and nothing was written.
FileResult<GuardedSave> SaveLibraryIfUnchanged(const AppState& state, FileSystem& fs,
                                               const CategoryEntries& category,
                                               const FileFingerprint& expected);

// Writes a new library of state.Library.Header.LanguageName to
// state.Library.LibraryPath holding `category`: the bytes CreateLibraryFile
// and then SaveLibrary would leave, written in one step. The header in state
// becomes the new library's; the number of entries written is returned.
// The file is made as CreateLibraryFile makes it: never over a library that
// is there, or that another computer saves meanwhile. On any failure no file
// is written (one of the name stays as it was) and a message is returned.
Result<int, NewLibraryError> CreateLibraryWithEntries(AppState& state, FileSystem& fs,
                                                      const CategoryEntries& category,
                                                      const QDate& today);

// Whether every character of text can be stored in a library; the failure
// is the message shown for an entry that holds one that cannot.
Status CheckStorableText(const QString& text);

} // namespace vb
