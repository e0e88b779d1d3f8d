#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace vb {

class FileSystem;
struct AppState;

inline const QString LoadErrorMessage = QStringLiteral("There was error loading this library!");
// Title: FileLoadErrorTitle ("File Load Error"), exclamation icon, OK button.

// The four entry loaders. Each reads state.EntryCount entries of the library
// at state.LibraryPath from state.CategoryStart on, converting stored bytes
// of 128 or more, and leaves the number read in state.QuestionNumber. Slots
// past the entries read keep their contents. They never show a window: a
// false result means the caller shows LoadErrorMessage.

// Fails on a count of 0 or less, a count above 102, a start above 32767 and
// on any open or read error.
bool LoadWordEntries(AppState& state, FileSystem& fs);
bool LoadConjugationEntries(AppState& state, FileSystem& fs);

// For the builder: a count of 0 or less reads nothing and succeeds. Also
// gives the foreign texts in file order (the list of the entry list editor).
bool LoadWordEntriesForEdit(AppState& state, FileSystem& fs, QStringList& foreignTexts);
// For the builder: no count test; a count of 0 reads nothing.
bool LoadConjugationEntriesForEdit(AppState& state, FileSystem& fs);

// A header's start position as CategoryStart: 0, which every loader refuses,
// for a position outside 1 to 32767 (rather than a wrapped 16-bit value).
std::int16_t LoaderStart(int startPosition);

// As LoadWordEntries and LoadConjugationEntries, but giving the reason of a
// failure in clear words (empty on success), for callers that show more than
// LoadErrorMessage.
QString ReadWordEntries(AppState& state, FileSystem& fs);
QString ReadConjugationEntries(AppState& state, FileSystem& fs);

} // namespace vb
