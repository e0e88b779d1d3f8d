#include "quiz/HistoryCommands.h"

#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/Platform.h"
#include "history/KeepHistories.h"
#include "history/ReviewsFile.h"
#include "quiz/HardestWords.h"
#include "quiz/HardestWordsWindow.h"
#include "widgets/SharedFiles.h"

namespace vb {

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
    if (!done->isEmpty())
        platform.messageBox(*done, KeepHistoriesTitle, MsgIcon::Information, MsgButtons::Ok);
}

void ShowHardestWords(AppContext& ctx) {
    Platform& platform = ctx.platform;
    const QString title = HardestWordsTitle(ctx.state.Library.LibraryName);
    const QString folder = ctx.state.Program.DataFolder;
    if (!KeepsHistories(platform.files(), folder)) {
        platform.messageBox(NoWordHistoriesText(folder), title, MsgIcon::Information,
                            MsgButtons::Ok);
        return;
    }
    const int today = static_cast<int>(platform.today().toJulianDay());
    FileResult<HardestWords> words = RunOnSharedFiles(ctx, title, [&] {
        return ReadHardestWordsOfLibrary(ctx.state, platform.files(), folder, today);
    });
    if (!words) {
        if (!words.error().busy)
            platform.messageBox(words.error().message, title, MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    HardestWordsWindow::open(ctx, std::move(*words));
}

} // namespace vb
