#pragma once

#include "base/LibraryData.h"
#include "base/Result.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace vb {

class FileSystem;

inline const QString LoadErrorMessage = QStringLiteral("There was error loading this library!");
// Title: FileLoadErrorTitle ("File Load Error"), exclamation icon, OK button.

// Where a category's entries lie in a library: how many its header gives,
// and its start position (LoaderStart of the header's value), the byte
// before its first text.
struct CategorySpan {
    int count = 0;
    std::int16_t start = 0;
};

// The four entry loaders. Each reads up to span.count entries of the
// library at `path` from span.start on, converting stored bytes of 128 or
// more, and returns the entries read, in file order: fewer when the file
// ends early. A failure gives the reason in clear words; the tests and
// reviews show LoadErrorMessage in its place.

// Fail on a count of 0 or less, a count above 102, a start above 32767 and
// on any open or read error.
Result<std::vector<WordPair>> LoadWordEntries(const QString& path, CategorySpan span,
                                              FileSystem& fs);
Result<std::vector<ConjugationEntry>> LoadConjugationEntries(const QString& path, CategorySpan span,
                                                             FileSystem& fs);

// For the builder: a count of 0 or less reads nothing and succeeds.
Result<std::vector<WordPair>> LoadWordEntriesForEdit(const QString& path, CategorySpan span,
                                                     FileSystem& fs);
Result<std::vector<ConjugationEntry>>
LoadConjugationEntriesForEdit(const QString& path, CategorySpan span, FileSystem& fs);

// The foreign texts of word pairs, in their order (the list of the entry
// list editor).
QStringList ForeignTexts(const std::vector<WordPair>& words);

// A header's start position as CategoryStart: 0, which every loader refuses,
// for a position outside 1 to 32767 (rather than a wrapped 16-bit value).
std::int16_t LoaderStart(int startPosition);

} // namespace vb
