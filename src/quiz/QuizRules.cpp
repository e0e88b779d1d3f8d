#include "quiz/QuizRules.h"

#include "base/AppState.h"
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

// The entry count held within the room of the tables.
int heldCount(int entryCount) {
    return std::clamp(entryCount, 0, MaxEntries);
}
} // namespace

void ShuffleOrder(AppState& state, Platform& platform) {
    const int count = heldCount(state.Test.EntryCount);
    const std::vector<int> order = ShuffledOrder(count, platform);
    for (int i = 1; i <= count; ++i)
        state.Test.QuestionOrder[static_cast<size_t>(i)] =
            static_cast<std::int16_t>(order[static_cast<size_t>(i - 1)]);
}

int CurrentEntryIndex(const AppState& state) {
    if (state.Settings.NormalOrder)
        return state.Test.QuestionNumber;
    const int element = std::clamp(state.Test.QuestionNumber + 1, 1, MaxEntries);
    return state.Test.QuestionOrder[static_cast<size_t>(element)];
}

std::array<int, 4> DrawCandidates(int entryCount, Platform& platform) {
    SeedFromClock(platform);
    return DrawFourEntries(entryCount, platform);
}

std::array<int, 4> DrawFourEntries(int entryCount, Platform& platform) {
    std::array<int, 4> c{};
    for (size_t i = 0; i < c.size(); ++i) {
        for (;;) {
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

QString CounterLine(const QString& title, int questionNumber, int entryCount) {
    return title + QStringLiteral(" (") + SignedNumberText(questionNumber) +
           QStringLiteral(" of ") + SignedNumberText(entryCount) + QStringLiteral(")");
}

QString DirectionLettersFor(const QString& languageName, bool foreignToEnglish) {
    const QString initial = languageName.left(1);
    return foreignToEnglish ? initial + QStringLiteral("E") : QStringLiteral("E") + initial;
}

QString MultipleChoiceWrongText(const AppState& state, bool foreignToEnglish) {
    if (foreignToEnglish)
        return quoted(state.Test.CurrentForeign) + QStringLiteral("  is  ") +
               quoted(state.Test.CurrentEnglish) + QStringLiteral("  in English");
    return quoted(state.Test.CurrentEnglish) + QStringLiteral("  is  ") +
           quoted(state.Test.CurrentForeign) + QStringLiteral("  in ") +
           state.Library.Header.LanguageName;
}

QString MultipleChoiceWrongTitle(bool foreignToEnglish) {
    return foreignToEnglish ? QStringLiteral("A learning oppourtunity!")
                            : QStringLiteral("A learning opportunity!");
}

QString FillInTheBlankWrongText(const AppState& state, bool foreignToEnglish) {
    const QString head = QStringLiteral("Sorry, that was incorrect!\r\n\r\n");
    if (foreignToEnglish)
        return head + quoted(state.Test.CurrentForeign) + QStringLiteral("  is  ") +
               quoted(state.Test.CurrentEnglish) + QStringLiteral("  in English.");
    return head + quoted(state.Test.CurrentEnglish) + QStringLiteral("  is  ") +
           quoted(state.Test.CurrentForeign) + QStringLiteral("  in ") +
           state.Library.Header.LanguageName;
}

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

void CountWordAnswer(AppState& state, int entry, bool right) {
    const size_t slot = static_cast<size_t>(std::clamp(entry, 0, TableSlots - 1));
    if (right) {
        ++state.Test.CorrectCount;
        state.Test.AnswerMarks[slot] = 1;
    } else {
        ++state.Test.WrongCount;
        state.Test.AnswerMarks[slot] = 2;
    }
}

bool CountWrongAnswerAsRight(AppState& state, int entry) {
    if (entry < 0 || entry >= TableSlots)
        return false;
    int& mark = state.Test.AnswerMarks[static_cast<size_t>(entry)];
    if (mark != 2 || state.Test.WrongCount <= 0)
        return false;
    mark = 1;
    --state.Test.WrongCount;
    ++state.Test.CorrectCount;
    return true;
}

QStringList GatherMissedEntries(AppState& state) {
    QStringList listed;
    const int count = heldCount(state.Test.EntryCount);
    for (int i = 0; i < count; ++i) {
        const size_t from = static_cast<size_t>(i);
        if (state.Test.AnswerMarks[from] != 2)
            continue;
        listed.append(state.Test.Words[from].Foreign);
        // Earlier slots only: i is never below the number listed so far.
        state.Test.Words[static_cast<size_t>(listed.size() - 1)] = state.Test.Words[from];
    }
    state.Test.EntryCount = static_cast<int>(listed.size());
    return listed;
}

QString ResultsCountText(const QString& heading, int count) {
    return heading + SignedNumberText(count);
}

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
    const int forms = 6 * std::max(verbsAnswered, 1);
    return RightAligned(SignedNumberText(RoundedPercent(count, forms)) + QStringLiteral("%"), 4);
}

QString ConjugationScoreText(int correctCount, int wrongCount) {
    const int total = std::max(correctCount + wrongCount, 1);
    return QStringLiteral("You scored ") + SignedNumberText(correctCount) +
           QStringLiteral(" out of ") + SignedNumberText(correctCount + wrongCount) +
           QStringLiteral("  which is ") + SignedNumberText(100LL * correctCount / total) +
           QStringLiteral("%.");
}

ScoreRecord TestScoreRecord(const AppState& s, const QDate& today) {
    const TestState& t = s.Test;
    return MakeScoreRecord(QString(), today, s.Library.LibraryName,
                           t.CategoryLetter + t.ModeLetter + t.DirectionLetters, t.CorrectCount,
                           t.WrongCount);
}

} // namespace vb
