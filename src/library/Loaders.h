#pragma once

#include "base/Result.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace vb {

class FileSystem;
struct AppState;

inline const QString LoadErrorMessage = QStringLiteral("There was error loading this library!");
// Title: FileLoadErrorTitle ("File Load Error"), exclamation icon, OK button.

// The four entry loaders. Each reads state.Test.EntryCount entries of the
// library at state.Library.LibraryPath from state.Test.CategoryStart on,
// converting stored bytes of 128 or more, and returns the number read, fewer
// when the file ends early. Slots past the entries read keep their contents.
// A failure gives the reason in clear words; the tests and reviews show
// LoadErrorMessage in its place.

// Fail on a count of 0 or less, a count above 102, a start above 32767 and
// on any open or read error.
Result<int> LoadWordEntries(AppState& state, FileSystem& fs);
Result<int> LoadConjugationEntries(AppState& state, FileSystem& fs);

// For the builder: a count of 0 or less reads nothing and succeeds. Gives the
// foreign texts in file order (the list of the entry list editor), one for
// each entry read.
Result<QStringList> LoadWordEntriesForEdit(AppState& state, FileSystem& fs);
// For the builder: no count test; a count of 0 reads nothing.
Result<int> LoadConjugationEntriesForEdit(AppState& state, FileSystem& fs);

// A header's start position as CategoryStart: 0, which every loader refuses,
// for a position outside 1 to 32767 (rather than a wrapped 16-bit value).
std::int16_t LoaderStart(int startPosition);

} // namespace vb
