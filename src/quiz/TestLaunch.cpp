#include "quiz/TestLaunch.h"

#include "app/AppState.h"
#include "app/Platform.h"
#include "library/LibraryFile.h"
#include "library/Loaders.h"
#include "quiz/QuizRules.h"

#include <limits>

namespace vb {

namespace {

struct CategoryRow {
    QString testTitle;
    QString reviewTitle;
    QString letter;
    int AppState::*count;
    int AppState::*start;
    bool conjugation;
};

CategoryRow rowOf(CategoryCommand category) {
    switch (category) {
    case CategoryCommand::Nouns:
        return {QStringLiteral("Noun Quiz"), QStringLiteral("Noun Review"), QStringLiteral("N"),
                &AppState::NounCount,        &AppState::NounStart,          false};
    case CategoryCommand::Verbs:
        return {QStringLiteral("Verb Quiz"), QStringLiteral("Verb Review"), QStringLiteral("V"),
                &AppState::VerbCount,        &AppState::VerbStart,          false};
    case CategoryCommand::Conjugation:
        return {QStringLiteral("Verb Conjugation Quiz"),
                QStringLiteral("Verb Conjugation Review"),
                QStringLiteral("C"),
                &AppState::ConjCount,
                &AppState::ConjStart,
                true};
    case CategoryCommand::Misc:
        return {QStringLiteral("Misc. Vocabulary Quiz"),
                QStringLiteral("Misc. Vocabulary Review"),
                QStringLiteral("M"),
                &AppState::MiscCount,
                &AppState::MiscStart,
                false};
    case CategoryCommand::Phrases:
        break;
    }
    return {QStringLiteral("Phrase Quiz"), QStringLiteral("Phrase Review"), QStringLiteral("P"),
            &AppState::PhraseCount,        &AppState::PhraseStart,          false};
}

// The count checks beep before their message; a load error does not.
LaunchWindow stop(AppState& state, Platform& platform, const QString& text, const QString& title,
                  bool beep = true) {
    if (beep)
        platform.beep();
    platform.messageBox(text, title, MsgIcon::Exclamation, MsgButtons::Ok);
    state.ReviewMode = false;
    return LaunchWindow::None;
}

} // namespace

LaunchWindow PrepareLaunch(AppState& state, Platform& platform, CategoryCommand category,
                           bool review) {
    const CategoryRow row = rowOf(category);
    if (review)
        state.ReviewMode = true;
    state.TestTitle = review ? row.reviewTitle : row.testTitle;
    if (!review)
        state.CategoryLetter = row.letter;
    state.EntryCount = state.*row.count;
    const int start = state.*row.start;
    // Positions are read through a 16-bit signed integer; one beyond it cannot
    // be addressed and is refused at the load below.
    const bool startFits = start <= std::numeric_limits<std::int16_t>::max() &&
                           start >= std::numeric_limits<std::int16_t>::min();
    if (startFits)
        state.CategoryStart = static_cast<std::int16_t>(start);

    if (!review && !row.conjugation && state.EntryCount < 4 && state.MultipleChoice)
        return stop(state, platform, TooFewForMultipleChoiceMessage, TooFewForMultipleChoiceTitle);
    if (state.EntryCount <= 0)
        return stop(state, platform, NoWordsMessage, FileLoadErrorTitle);

    // A count beyond the room of the tables is refused before anything is
    // built from it.
    if (state.EntryCount > MaxEntries || !startFits) {
        state.EntryCount = 0;
        return stop(state, platform, LoadErrorMessage, FileLoadErrorTitle, false);
    }

    platform.setBusy(true);
    ShuffleOrder(state, platform);
    const bool loaded = row.conjugation ? LoadConjugationEntries(state, platform.files())
                                        : LoadWordEntries(state, platform.files());
    platform.setBusy(false);
    if (!loaded)
        return stop(state, platform, LoadErrorMessage, FileLoadErrorTitle, false);
    // A file that ends before its header's count (cut short or changed since
    // it was opened): the test runs on the entries it still holds, never on
    // what an earlier test left in the later slots.
    if (state.QuestionNumber < state.EntryCount) {
        state.EntryCount = state.QuestionNumber;
        const bool tooFew = state.EntryCount <= 0 || (!state.ReviewMode && !row.conjugation &&
                                                      state.MultipleChoice && state.EntryCount < 4);
        if (tooFew)
            return stop(state, platform, LoadErrorMessage, FileLoadErrorTitle, false);
        ShuffleOrder(state, platform);
    }

    for (int i = 0; i < state.EntryCount; ++i)
        state.AnswerMarks[static_cast<size_t>(i)] = 0;
    state.QuestionNumber = 0;
    state.CorrectCount = 0;
    state.WrongCount = 0;

    if (row.conjugation) {
        if (state.ReviewMode)
            return LaunchWindow::ConjugationCards;
        state.ModeLetter = QStringLiteral("F");
        return LaunchWindow::ConjugationTest;
    }
    if (state.ReviewMode)
        return LaunchWindow::WordCards;
    if (state.MultipleChoice) {
        state.ModeLetter = QStringLiteral("M");
        return LaunchWindow::MultipleChoice;
    }
    state.ModeLetter = QStringLiteral("F");
    return LaunchWindow::FillInTheBlank;
}

} // namespace vb
