#include "quiz/TestLaunch.h"

#include "base/AppState.h"
#include "base/Platform.h"
#include "library/LibraryFile.h"
#include "library/Loaders.h"
#include "quiz/QuizRules.h"

#include <algorithm>
#include <limits>

namespace vb {

namespace {

struct CategoryRow {
    QString testTitle;
    QString reviewTitle;
    QString letter;
    int LibraryHeader::*count;
    int LibraryHeader::*start;
    bool conjugation;
};

CategoryRow rowOf(CategoryCommand category) {
    switch (category) {
    case CategoryCommand::Nouns:
        return {QStringLiteral("Noun Quiz"), QStringLiteral("Noun Review"), QStringLiteral("N"),
                &LibraryHeader::NounCount,   &LibraryHeader::NounStart,     false};
    case CategoryCommand::Verbs:
        return {QStringLiteral("Verb Quiz"), QStringLiteral("Verb Review"), QStringLiteral("V"),
                &LibraryHeader::VerbCount,   &LibraryHeader::VerbStart,     false};
    case CategoryCommand::Conjugation:
        return {QStringLiteral("Verb Conjugation Quiz"),
                QStringLiteral("Verb Conjugation Review"),
                QStringLiteral("C"),
                &LibraryHeader::ConjCount,
                &LibraryHeader::ConjStart,
                true};
    case CategoryCommand::Misc:
        return {QStringLiteral("Misc. Vocabulary Quiz"),
                QStringLiteral("Misc. Vocabulary Review"),
                QStringLiteral("M"),
                &LibraryHeader::MiscCount,
                &LibraryHeader::MiscStart,
                false};
    case CategoryCommand::Phrases:
        break;
    }
    return {QStringLiteral("Phrase Quiz"), QStringLiteral("Phrase Review"), QStringLiteral("P"),
            &LibraryHeader::PhraseCount,   &LibraryHeader::PhraseStart,     false};
}

LaunchPlan opening(LaunchWindow window) {
    return {window, {}, {}, false};
}

// The count checks beep before their message; a load error does not.
LaunchPlan stop(AppState& state, const QString& text, const QString& title, bool beep = true) {
    state.Test.ReviewMode = false;
    return {LaunchWindow::None, text, title, beep};
}

} // namespace

LaunchPlan PrepareLaunch(AppState& state, Platform& platform, CategoryCommand category,
                         bool review) {
    const CategoryRow row = rowOf(category);
    TestState& t = state.Test;
    const bool multipleChoice = state.Settings.MultipleChoice;
    if (review)
        t.ReviewMode = true;
    t.TestTitle = review ? row.reviewTitle : row.testTitle;
    if (!review)
        t.CategoryLetter = row.letter;
    t.EntryCount = state.Library.Header.*row.count;
    const int start = state.Library.Header.*row.start;
    // Positions are read through a 16-bit signed integer; one beyond it cannot
    // be addressed and is refused at the load below.
    const bool startFits = start <= std::numeric_limits<std::int16_t>::max() &&
                           start >= std::numeric_limits<std::int16_t>::min();
    if (startFits)
        t.CategoryStart = static_cast<std::int16_t>(start);

    if (!review && !row.conjugation && t.EntryCount < 4 && multipleChoice)
        return stop(state, TooFewForMultipleChoiceMessage, TooFewForMultipleChoiceTitle);
    if (t.EntryCount <= 0)
        return stop(state, NoWordsMessage, FileLoadErrorTitle);

    // A count beyond the room of the tables is refused before anything is
    // built from it.
    if (t.EntryCount > MaxEntries || !startFits) {
        t.EntryCount = 0;
        return stop(state, LoadErrorMessage, FileLoadErrorTitle, false);
    }

    platform.setBusy(true);
    ShuffleOrder(state, platform);
    const CategorySpan span{t.EntryCount, t.CategoryStart};
    const QString& path = state.Library.LibraryPath;
    Result<int> loaded = 0;
    if (row.conjugation) {
        const auto verbs = LoadConjugationEntries(path, span, platform.files());
        if (verbs)
            std::copy(verbs->begin(), verbs->end(), t.Conjugations.begin());
        loaded = verbs ? Result<int>(static_cast<int>(verbs->size())) : Failure{verbs.error()};
    } else {
        const auto words = LoadWordEntries(path, span, platform.files());
        if (words)
            std::copy(words->begin(), words->end(), t.Words.begin());
        loaded = words ? Result<int>(static_cast<int>(words->size())) : Failure{words.error()};
    }
    platform.setBusy(false);
    if (!loaded)
        return stop(state, LoadErrorMessage, FileLoadErrorTitle, false);
    // A file that ends before its header's count (cut short or changed since
    // it was opened): the test runs on the entries it still holds, never on
    // what an earlier test left in the later slots.
    if (*loaded < t.EntryCount) {
        t.EntryCount = *loaded;
        const bool tooFew = t.EntryCount <= 0 || (!t.ReviewMode && !row.conjugation &&
                                                  multipleChoice && t.EntryCount < 4);
        if (tooFew)
            return stop(state, LoadErrorMessage, FileLoadErrorTitle, false);
        ShuffleOrder(state, platform);
    }

    for (int i = 0; i < t.EntryCount; ++i)
        t.AnswerMarks[static_cast<size_t>(i)] = 0;
    t.QuestionNumber = 0;
    t.CorrectCount = 0;
    t.WrongCount = 0;

    if (row.conjugation) {
        if (t.ReviewMode)
            return opening(LaunchWindow::ConjugationCards);
        t.ModeLetter = QStringLiteral("F");
        return opening(LaunchWindow::ConjugationTest);
    }
    if (t.ReviewMode)
        return opening(LaunchWindow::WordCards);
    if (multipleChoice) {
        t.ModeLetter = QStringLiteral("M");
        return opening(LaunchWindow::MultipleChoice);
    }
    t.ModeLetter = QStringLiteral("F");
    return opening(LaunchWindow::FillInTheBlank);
}

} // namespace vb
