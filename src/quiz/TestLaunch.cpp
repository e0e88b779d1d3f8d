/*
 * Turns a menu command into a plan: either a session with the window to run it in, or a message
 * saying why none opens. The category's row tells where its count and start stand in the library
 * header. The header's numbers are checked first, then the entries are read and turned into
 * session items, and the count is checked again against what was really read. No window is opened
 * and no message shown here; both are left to the caller.
 */
#include "quiz/TestLaunch.h"

#include "base/AppState.h"
#include "base/LibraryData.h"
#include "base/Platform.h"
#include "library/LibraryFile.h"
#include "library/Loaders.h"

#include <algorithm>
#include <limits>

namespace vb {

namespace {

struct CategoryRow {
    QString testTitle;
    QString reviewTitle;
    Category category;
    // Pointers to members: the row says which header fields to read, and PrepareLaunch applies
    // them to the open library's header.
    int LibraryHeader::*count;
    int LibraryHeader::*start;
    bool conjugation;
};

CategoryRow rowOf(CategoryCommand category) {
    switch (category) {
    case CategoryCommand::Nouns:
        return {QStringLiteral("Noun Quiz"), QStringLiteral("Noun Review"), Category::Nouns,
                &LibraryHeader::NounCount,   &LibraryHeader::NounStart,     false};
    case CategoryCommand::Verbs:
        return {QStringLiteral("Verb Quiz"), QStringLiteral("Verb Review"), Category::Verbs,
                &LibraryHeader::VerbCount,   &LibraryHeader::VerbStart,     false};
    case CategoryCommand::Conjugation:
        return {QStringLiteral("Verb Conjugation Quiz"),
                QStringLiteral("Verb Conjugation Review"),
                Category::Conjugations,
                &LibraryHeader::ConjCount,
                &LibraryHeader::ConjStart,
                true};
    case CategoryCommand::Misc:
        return {QStringLiteral("Misc. Vocabulary Quiz"),
                QStringLiteral("Misc. Vocabulary Review"),
                Category::Misc,
                &LibraryHeader::MiscCount,
                &LibraryHeader::MiscStart,
                false};
    case CategoryCommand::Phrases:
        // Phrases are returned after the switch, so each path through the function returns a row.
        break;
    }
    return {QStringLiteral("Phrase Quiz"), QStringLiteral("Phrase Review"), Category::Phrases,
            &LibraryHeader::PhraseCount,   &LibraryHeader::PhraseStart,     false};
}

// The count checks beep before their message; a load error does not.
LaunchPlan stop(const QString& text, const QString& title, bool beep = true) {
    return {LaunchWindow::None, text, title, beep, {}};
}

} // namespace

LaunchPlan PrepareLaunch(const AppState& state, Platform& platform, CategoryCommand category,
                         bool review) {
    const CategoryRow row = rowOf(category);
    const bool multipleChoice = state.Settings.MultipleChoice;
    // Not const, because it is lowered below when the file holds fewer entries than the header
    // says.
    int count = state.Library.Header.*row.count;
    const int start = state.Library.Header.*row.start;
    // Positions are read through a 16-bit signed integer; one beyond it cannot
    // be addressed and is refused at the load below.
    const bool startFits = start <= std::numeric_limits<std::int16_t>::max() &&
                           start >= std::numeric_limits<std::int16_t>::min();

    // This comes before the test for no words, so a multiple choice test of an empty category
    // gives the four-word message. Flashcards and conjugations need no wrong options and skip it.
    if (!review && !row.conjugation && count < 4 && multipleChoice)
        return stop(TooFewForMultipleChoiceMessage, TooFewForMultipleChoiceTitle);
    if (count <= 0)
        return stop(NoWordsMessage, FileLoadErrorTitle);

    // A count beyond the room of a category is refused before anything is
    // built from it.
    if (count > MaxEntries || !startFits)
        return stop(LoadErrorMessage, FileLoadErrorTitle, false);

    SessionInfo info;
    info.title = review ? row.reviewTitle : row.testTitle;
    info.library = state.Library.LibraryName;
    info.language = state.Library.Header.LanguageName;
    info.category = row.category;
    info.direction =
        state.Settings.ForeignToEnglish ? Direction::ForeignToEnglish : Direction::EnglishToForeign;
    // The first match wins: a review is always a review, and a conjugation test ignores the
    // multiple choice setting.
    info.mode = review            ? SessionMode::Review
                : row.conjugation ? SessionMode::Conjugation
                : multipleChoice  ? SessionMode::MultipleChoice
                                  : SessionMode::FillInTheBlank;

    // No return stands between here and the matching call below, so the busy state is ended on a
    // failed load too.
    platform.setBusy(true);
    std::vector<int> order = AskingOrder(count, state.Settings.NormalOrder, platform);
    // The cast keeps the value, as a start outside 16 bits was refused above.
    const CategorySpan span{count, static_cast<std::int16_t>(start)};
    const QString& path = state.Library.LibraryPath;
    std::vector<SessionItem> items;
    QString failure;
    if (row.conjugation) {
        const auto verbs = LoadConjugationEntries(path, span, platform.files());
        if (verbs)
            items = VerbItems(*verbs, info.language);
        else
            failure = verbs.error();
    } else {
        const auto words = LoadWordEntries(path, span, platform.files());
        if (words)
            items = WordItems(*words, info.language, info.category, info.direction);
        else
            failure = words.error();
    }
    platform.setBusy(false);
    // The loader's reason only marks the failure; the message shown is the general one.
    if (!failure.isEmpty())
        return stop(LoadErrorMessage, FileLoadErrorTitle, false);
    // A file that ends before its header's count (cut short or changed since
    // it was opened): the test runs on the entries it still holds.
    if (static_cast<int>(items.size()) < count) {
        // With 20 in the header and 12 entries read, count becomes 12, and the rules for none and
        // for fewer than four are applied again to that number.
        count = static_cast<int>(items.size());
        const bool tooFew =
            count <= 0 || (!review && !row.conjugation && multipleChoice && count < 4);
        if (tooFew)
            return stop(LoadErrorMessage, FileLoadErrorTitle, false);
        // The first order was drawn for the header's count and may name entries that were not
        // read. With 12 of 20 left, it has to be drawn again for 12.
        order = AskingOrder(count, state.Settings.NormalOrder, platform);
    }

    // Stands for a word test without multiple choice, the one case the branches below leave alone.
    LaunchWindow window = LaunchWindow::FillInTheBlank;
    if (row.conjugation)
        window = review ? LaunchWindow::ConjugationCards : LaunchWindow::ConjugationTest;
    else if (review)
        window = LaunchWindow::WordCards;
    else if (multipleChoice)
        window = LaunchWindow::MultipleChoice;
    return {window, {}, {}, false, Session(info, std::move(items), std::move(order))};
}

} // namespace vb
