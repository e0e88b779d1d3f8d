/*
 * Holds the rules of the quizzes that need no window: drawing the options of a multiple-choice
 * question and wording the counters, scores and corrections. A question is made in two steps, a
 * draw of four entries and then PutRightEntryInPlace, which relies on the four being distinct. The
 * percentage texts raise a zero total to 1 before dividing, so a test without answers shows 0%.
 */
#include "quiz/QuizRules.h"

#include "base/NumberText.h"
#include "base/Platform.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

namespace vb {

namespace {
const QString Quote = QStringLiteral("\"");

QString quoted(const QString& text) {
    return Quote + text + Quote;
}
} // namespace

std::array<int, 4> DrawCandidates(int entryCount, Platform& platform) {
    SeedFromClock(platform);
    return DrawFourEntries(entryCount, platform);
}

std::array<int, 4> DrawFourEntries(int entryCount, Platform& platform) {
    std::array<int, 4> c{};
    for (size_t i = 0; i < c.size(); ++i) {
        for (;;) {
            // Drawn again until the value differs from those before it: after 5 and 2, another 5
            // is thrown away and the same place is redrawn.
            c[i] = DrawIndex(entryCount, platform.random());
            // Fewer than four entries cannot give four distinct ones; the
            // launch never opens the test then, but the draw must still end.
            if (static_cast<int>(i) >= entryCount)
                break;
            if (std::find(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(i), c[i]) ==
                c.begin() + static_cast<std::ptrdiff_t>(i))
                break;
        }
    }
    return c;
}

// For entry 5 and candidates 2, 7, 9, 4 the distances are 3, 2, 4, 1; none of the first three is
// the nearest, so the fourth becomes 5. With 4, 6, 0, 9 the first two tie at distance 1, and again
// the fourth gives way. If the entry was drawn already, its distance of 0 is the single smallest
// and it replaces itself, so it never appears twice.
void PutRightEntryInPlace(std::array<int, 4>& candidates, int currentEntry) {
    std::array<int, 4> d{};
    for (size_t i = 0; i < 4; ++i)
        d[i] = std::abs(currentEntry - candidates[i]);
    for (size_t i = 0; i < 3; ++i) {
        bool nearest = true;
        for (size_t j = 0; j < 4; ++j)
            if (j != i && !(d[i] < d[j]))
                nearest = false;
        if (nearest) {
            candidates[i] = currentEntry;
            return;
        }
    }
    candidates[3] = currentEntry;
}

// With the blanks of the numbers, question 3 of 20 in "Nouns" reads "Nouns ( 3 of  20)".
QString CounterLine(const QString& title, int questionNumber, int entryCount) {
    return title + QStringLiteral(" (") + SignedNumberText(questionNumber) +
           QStringLiteral(" of ") + SignedNumberText(entryCount) + QStringLiteral(")");
}

// "French" gives "FE" or "EF". An empty language name leaves just the "E".
QString DirectionLettersFor(const QString& languageName, bool foreignToEnglish) {
    const QString initial = languageName.left(1);
    return foreignToEnglish ? initial + QStringLiteral("E") : QStringLiteral("E") + initial;
}

QString MultipleChoiceWrongText(const WordPair& pair, const QString& language,
                                bool foreignToEnglish) {
    if (foreignToEnglish)
        return quoted(pair.Foreign) + QStringLiteral("  is  ") + quoted(pair.English) +
               QStringLiteral("  in English");
    return quoted(pair.English) + QStringLiteral("  is  ") + quoted(pair.Foreign) +
           QStringLiteral("  in ") + language;
}

QString MultipleChoiceWrongTitle(bool foreignToEnglish) {
    return foreignToEnglish ? QStringLiteral("A learning oppourtunity!")
                            : QStringLiteral("A learning opportunity!");
}

QString FillInTheBlankWrongText(const WordPair& pair, const QString& language,
                                bool foreignToEnglish) {
    const QString head = QStringLiteral("Sorry, that was incorrect!\r\n\r\n");
    if (foreignToEnglish)
        return head + quoted(pair.Foreign) + QStringLiteral("  is  ") + quoted(pair.English) +
               QStringLiteral("  in English.");
    return head + quoted(pair.English) + QStringLiteral("  is  ") + quoted(pair.Foreign) +
           QStringLiteral("  in ") + language;
}

// The counts carry a leading blank but the percentage does not, as it is made with
// QString::number. For 7 of 9 it is 78, rounded from 77.8.
QString QuizScoreText(int correctCount, int questionNumber) {
    return QStringLiteral("You Scored ") + SignedNumberText(correctCount) +
           QStringLiteral(" out of ") + SignedNumberText(questionNumber) +
           QStringLiteral(".  That's ") +
           QString::number(RoundedPercent(correctCount, std::max(questionNumber, 1))) +
           QStringLiteral("%!");
}

QString PercentText(int part, int whole) {
    return QString::number(RoundedPercent(part, std::max(whole, 1))) + QStringLiteral("%");
}

QString ResultsCountText(const QString& heading, int count) {
    return heading + SignedNumberText(count);
}

// Differs from PercentText only in the leading blank: " 53%" here, "53%" there.
QString ResultsPercentText(int part, int whole) {
    return SignedNumberText(RoundedPercent(part, std::max(whole, 1))) + QStringLiteral("%");
}

QString ConjugationHeadLine(int questionNumber, int entryCount) {
    return QStringLiteral("Present Tense:  (") + SignedNumberText(questionNumber) +
           QStringLiteral(" of ") + SignedNumberText(entryCount) + QStringLiteral(")");
}

QString ConjugationCountLabel(int count) {
    return RightAligned(SignedNumberText(count), 3);
}

QString ConjugationPercentLabel(int count, int verbsAnswered) {
    // Two verbs answered make 12 forms, so 7 of them give 58%. Before the first verb is answered
    // the divisor is 6, not 0.
    const int forms = 6 * std::max(verbsAnswered, 1);
    return RightAligned(SignedNumberText(RoundedPercent(count, forms)) + QStringLiteral("%"), 4);
}

QString ConjugationScoreText(int correctCount, int wrongCount) {
    // Only the divisor is raised to 1; the text still states the true sum, even when it is 0.
    const int total = std::max(correctCount + wrongCount, 1);
    // Whole-number division cuts the fraction off: 4 right and 2 wrong give 400 / 6 = 66, where
    // the rounded labels show 67. The factor 100LL makes the product 64 bits wide, so that a large
    // count cannot overflow.
    return QStringLiteral("You scored ") + SignedNumberText(correctCount) +
           QStringLiteral(" out of ") + SignedNumberText(correctCount + wrongCount) +
           QStringLiteral("  which is ") + SignedNumberText(100LL * correctCount / total) +
           QStringLiteral("%.");
}

} // namespace vb
