/*
 * Carries out three menu commands on the word histories of the data folder. Work on the shared
 * files runs inside RunOnSharedFiles, while input boxes, messages and windows come between or
 * after those runs. A failure marked busy ends the command without a message from here; other
 * failures are shown with their text.
 */
#include "quiz/HistoryCommands.h"

#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/Platform.h"
#include "history/KeepHistories.h"
#include "history/ReviewsFile.h"
#include "quiz/HardestWords.h"
#include "quiz/HardestWordsWindow.h"
#include "quiz/ReviewDue.h"
#include "quiz/ReviewDueWindow.h"
#include "students/StudentCommands.h"
#include "widgets/SharedFiles.h"

namespace vb {

// Runs in two steps, with the input box between them so that no file work is in progress while the
// user types. The question from the first step goes back into the second along with the typed
// text.
void KeepWordHistories(AppContext& ctx) {
    Platform& platform = ctx.platform;
    const QString folder = ctx.state.Program.DataFolder;
    const FileResult<KeepHistoriesQuestion> question = RunOnSharedFiles(
        ctx, KeepHistoriesTitle, [&] { return AskKeepHistories(platform.files(), folder); });
    if (!question) {
        if (!question.error().busy)
            platform.messageBox(question.error().message, KeepHistoriesTitle, MsgIcon::Exclamation,
                                MsgButtons::Ok);
        return;
    }
    // The box opens with the percentage the question brought, so accepting it unchanged passes
    // that number on.
    const QString typed =
        platform.inputBox(question->prompt, KeepHistoriesTitle,
                          QString::number(question->retentionPercent), WordHistoriesHelpTopic);
    const FileResult<QString> done = RunOnSharedFiles(ctx, KeepHistoriesTitle, [&] {
        return KeepHistories(platform.files(), folder, *question, typed);
    });
    if (!done) {
        if (!done.error().busy)
            platform.messageBox(done.error().message, KeepHistoriesTitle, MsgIcon::Exclamation,
                                MsgButtons::Ok);
        return;
    }
    // An empty text means there is nothing to report, and the command ends silently.
    if (!done->isEmpty())
        platform.messageBox(*done, KeepHistoriesTitle, MsgIcon::Information, MsgButtons::Ok);
}

void ShowHardestWords(AppContext& ctx) {
    Platform& platform = ctx.platform;
    const QString title = HardestWordsTitle(ctx.state.Library.LibraryName);
    const QString folder = ctx.state.Program.DataFolder;
    // ReadHardestWordsOfLibrary makes the same check, but its answer would appear as a failure
    // with an exclamation mark; asked here, it is plain information.
    if (!KeepsHistories(platform.files(), folder)) {
        platform.messageBox(NoWordHistoriesText(folder), title, MsgIcon::Information,
                            MsgButtons::Ok);
        return;
    }
    // As a Julian day the date is a plain day count that can be subtracted.
    const int today = static_cast<int>(platform.today().toJulianDay());
    FileResult<HardestWords> words = RunOnSharedFiles(ctx, title, [&] {
        return ReadHardestWordsOfLibrary(ctx.state, platform.files(), folder, today);
    });
    if (!words) {
        if (!words.error().busy)
            platform.messageBox(words.error().message, title, MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    // The words are moved into the window, so `words` is not to be used afterwards. An empty list
    // opens it too, and the window then says that no word has been answered.
    HardestWordsWindow::open(ctx, std::move(*words));
}

void ReviewDueWords(AppContext& ctx) {
    Platform& platform = ctx.platform;
    const QString folder = ctx.state.Program.DataFolder;
    // The menu item is enabled only where the file is; another computer may
    // have moved it away since.
    if (!KeepsHistories(platform.files(), folder)) {
        platform.messageBox(NoWordHistoriesToReviewText(folder), ReviewDueTitle,
                            MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    // Asked after the check above, so nobody picks a student in a folder without histories. No
    // student means the dialog gave no choice, and the command ends without a message.
    const std::optional<QString> student = ChooseStudent(ctx, false);
    if (!student)
        return;
    const int today = static_cast<int>(platform.today().toJulianDay());
    FileResult<DueReview> review = RunOnSharedFiles(ctx, ReviewDueTitle, [&] {
        return ReadDueReview(ctx.state, platform.files(), folder, *student, today);
    });
    if (!review) {
        if (!review.error().busy)
            platform.messageBox(review.error().message, ReviewDueTitle, MsgIcon::Exclamation,
                                MsgButtons::Ok);
        return;
    }
    // Keeps the review window from opening without a question to ask.
    if (review->items.empty()) {
        platform.messageBox(NoWordsDueText(*review), ReviewDueTitle, MsgIcon::Information,
                            MsgButtons::Ok);
        return;
    }
    // The count and the library name are read from the review here, before the next step moves it
    // into the window.
    platform.messageBox(
        WordsDueText(*student, static_cast<int>(review->items.size()), review->library),
        ReviewDueTitle, MsgIcon::Information, MsgButtons::Ok);
    ReviewDueWindow::open(ctx, std::move(*review));
}

} // namespace vb
