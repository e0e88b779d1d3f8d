#pragma once

#include "base/LibraryData.h"
#include "base/TextRules.h"
#include "practice/Session.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>

namespace vb {

class Platform;

// --- Multiple choice --------------------------------------------------------

// Four distinct entry indices drawn at random from 0 to entryCount - 1
// (entryCount at least 4), after reseeding the generator from the clock.
std::array<int, 4> DrawCandidates(int entryCount, Platform& platform);
// The same draw from the generator as it stands, without reseeding it: a
// printed sheet draws all its questions from one seed.
std::array<int, 4> DrawFourEntries(int entryCount, Platform& platform);

// Puts the right entry in place of the candidate nearest to it. The first
// three candidates only take it when strictly nearer than all the others; on
// a tie for the smallest distance the fourth takes it. The right entry thus
// stands among the candidates exactly once.
void PutRightEntryInPlace(std::array<int, 4>& candidates, int currentEntry);

// --- Texts of the word tests ------------------------------------------------

// The counter line: title, " (", question number, " of ", count, ")", both
// numbers with their own leading blank.
QString CounterLine(const QString& title, int questionNumber, int entryCount);

// The first letter of the language followed by "E" (foreign to English), or
// "E" followed by it (English to foreign).
QString DirectionLettersFor(const QString& languageName, bool foreignToEnglish);

// The right pair after a wrong multiple-choice answer, and its title (which
// is spelt differently for the two directions).
QString MultipleChoiceWrongText(const WordPair& pair, const QString& language,
                                bool foreignToEnglish);
QString MultipleChoiceWrongTitle(bool foreignToEnglish);

// The right pair after a wrong typed answer, and its title.
QString FillInTheBlankWrongText(const WordPair& pair, const QString& language,
                                bool foreignToEnglish);
inline const QString FillInTheBlankWrongTitle = QStringLiteral("A Learning Opportunity!");

// The score at the end of a word test, titled QuizScoreTitle, no icon.
QString QuizScoreText(int correctCount, int questionNumber);
inline const QString QuizScoreTitle = QStringLiteral("Your Quiz Score");

// The save question every test ends with.
inline const QString SaveScoreQuestion = QStringLiteral("Do You wish to save this test score?");
inline const QString SaveScoreTitle = QStringLiteral("Save Test Score");

// A percentage in the format "##0" followed by "%": the nearest whole number
// of 100 * part / whole, halves going up.
QString PercentText(int part, int whole);

// --- Results ----------------------------------------------------------------

// "Correct: " / "Incorrect: " followed by the count with its leading blank.
QString ResultsCountText(const QString& heading, int count);
// The nearest whole percentage with its leading blank, followed by "%".
QString ResultsPercentText(int part, int whole);

// --- Conjugation test -----------------------------------------------------

// "Present Tense:  (" question number " of " count ")".
QString ConjugationHeadLine(int questionNumber, int entryCount);

// A counter right-aligned in three places ("  5").
QString ConjugationCountLabel(int count);
// A percentage of the forms judged so far (6 per verb), halves going up,
// right-aligned in four places with its "%" ("83%" as " 83%").
QString ConjugationPercentLabel(int count, int verbsAnswered);

// The closing message: the percentage drops its fraction (16 for 1 of 6).
QString ConjugationScoreText(int correctCount, int wrongCount);
inline const QString ConjugationScoreTitle = QStringLiteral("Quiz Results");

} // namespace vb
