#pragma once

#include "base/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <span>
#include <vector>

namespace vb {

struct WordPair;
struct PrintOutcome;
class Platform;

inline constexpr int WordListLineWidth = 79;

// The printed word list as plain text lines in fixed character columns, one
// list of lines per page. Each page starts with the heading (an empty line,
// the language in capitals with "ENGLISH" from column 42, an empty line);
// a new page begins after every 55th entry, never after the last one.
QList<QStringList> WordListPages(const QString& languageName, std::span<const WordPair> words);

// The lines of one entry. Both texts lose their outer blanks. Short texts
// share one line, the English from column 42; otherwise the foreign text
// stands alone and the English follows from column 42, or ends in column 79
// when it is longer than 38 characters. A text longer than 79 characters is
// wrapped at blanks onto further lines of at most 79 characters (a word
// longer than that is cut); foreign lines start in column 1, English lines
// end in column 79.
QStringList WordListEntryLines(const QString& foreign, const QString& english);

// A text as pieces of at most `width` characters, broken at the last blank
// that fits; the blanks at a break are dropped, and a word longer than a
// line is cut. Printed texts longer than their line break this way.
QStringList WrapAtBlanks(const QString& text, qsizetype width = WordListLineWidth);

inline constexpr int WordListEntriesPerPage = 55;
inline constexpr int WordListEnglishColumn = 42;

// Prints the words (in the language named) as the word list, with the
// hourglass meanwhile. A failed print job gives the message for the user
// (titled PrintQuestionTitle); a job the user cancelled is no failure.
Status PrintWordList(const QString& language, const std::vector<WordPair>& words,
                     Platform& platform);

// The print question asked when a word review ends.
QString PrintQuestionText();
QString PrintQuestionTitle();
// The job name the printer shows for the word list of this language.
QString WordListJobName(const QString& languageName);
// The message shown when the list could not be printed.
QString PrintFailedText(const PrintOutcome& outcome);

} // namespace vb
