#include "quiz/WordTestEnd.h"

#include "base/AppContext.h"
#include "base/Platform.h"
#include "base/Shell.h"
#include "quiz/QuizResultsWindow.h"
#include "quiz/QuizRules.h"
#include "students/StudentCommands.h"
#include "widgets/Widgets.h"

namespace vb {

void FinishWordTest(AppContext& ctx, const SessionResult& result) {
    if (result.hasScore()) {
        OfferToSaveScore(ctx, result.score);
        if (result.wrong > 0 && result.answered > 0) {
            QuizResultsWindow::open(ctx, result);
            return;
        }
    }
    EnableMainMenus(ctx.shell);
}

void EndWordTest(AppContext& ctx, QWidget* form, const SessionResult& result) {
    ctx.platform.messageBox(WithLeniencyLine(QuizScoreText(result.right, result.answered),
                                             result.leniency, ScoreUnit::Answers),
                            QuizScoreTitle, MsgIcon::None, MsgButtons::Ok);
    CloseChildWindow(form);
    ctx.shell.setMenuEnabled(MainMenu::Test, true);
    ctx.shell.setMenuEnabled(MainMenu::Settings, true);
    FinishWordTest(ctx, result);
}

void QuitWordTest(bool& ended, AppContext ctx, QWidget* form, const SessionResult& result) {
    if (ended)
        return;
    ended = true;
    CloseChildWindow(form);
    FinishWordTest(ctx, result);
}

} // namespace vb
