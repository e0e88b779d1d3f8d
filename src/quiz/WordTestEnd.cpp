/*
 * Ends a word test, whether completed or quit, and decides who gives the menus back. The MenuHold
 * is moved from step to step, so it has one owner at a time. FinishWordTest either moves it into
 * the results window or releases it itself.
 */
#include "quiz/WordTestEnd.h"

#include "base/AppContext.h"
#include "base/Platform.h"
#include "base/Shell.h"
#include "quiz/QuizResultsWindow.h"
#include "quiz/QuizRules.h"
#include "students/StudentCommands.h"
#include "widgets/Widgets.h"

#include <utility>

namespace vb {

void FinishWordTest(AppContext& ctx, const SessionResult& result, MenuHold hold) {
    if (result.hasScore()) {
        OfferToSaveScore(ctx, result);
        if (result.wrong > 0 && result.answered > 0) {
            QuizResultsWindow::open(ctx, result, std::move(hold));
            return;
        }
    }
    hold.release();
    EnableMainMenus(ctx.shell);
}

void EndWordTest(AppContext& ctx, QWidget* form, const SessionResult& result, MenuHold hold) {
    ctx.platform.messageBox(WithLeniencyLine(QuizScoreText(result.right, result.answered),
                                             result.leniency, ScoreUnit::Answers),
                            QuizScoreTitle, MsgIcon::None, MsgButtons::Ok);
    CloseChildWindow(form);
    hold.keepOnly({MainMenu::File, MainMenu::Build, MainMenu::Learn});
    FinishWordTest(ctx, result, std::move(hold));
}

void QuitWordTest(bool& ended, AppContext ctx, QWidget* form, const SessionResult& result,
                  MenuHold& hold) {
    if (ended)
        return;
    ended = true;
    // Moved into a local before the close, so that the hold outlives the form and still reaches
    // FinishWordTest.
    MenuHold taken = std::move(hold);
    CloseChildWindow(form);
    FinishWordTest(ctx, result, std::move(taken));
}

} // namespace vb
