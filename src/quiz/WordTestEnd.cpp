#include "quiz/WordTestEnd.h"

#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/Platform.h"
#include "base/Shell.h"
#include "quiz/QuizResultsWindow.h"
#include "quiz/QuizRules.h"
#include "students/StudentCommands.h"
#include "widgets/Widgets.h"

namespace vb {

void FinishWordTest(AppContext& ctx) {
    const AppState& s = ctx.state;
    if (s.Test.CorrectCount + s.Test.WrongCount > 0) {
        OfferToSaveScore(ctx, TestScoreRecord(s, ctx.platform.today()));
        if (s.Test.WrongCount > 0 && s.Test.QuestionNumber > 0) {
            QuizResultsWindow::open(ctx);
            return;
        }
    }
    EnableMainMenus(ctx.shell);
}

void EndWordTest(AppContext& ctx, QWidget* form, const Leniency& leniency) {
    const AppState& s = ctx.state;
    ctx.platform.messageBox(
        WithLeniencyLine(QuizScoreText(s.Test.CorrectCount, s.Test.QuestionNumber), leniency,
                         ScoreUnit::Answers),
        QuizScoreTitle, MsgIcon::None, MsgButtons::Ok);
    CloseChildWindow(form);
    ctx.shell.setMenuEnabled(MainMenu::Test, true);
    ctx.shell.setMenuEnabled(MainMenu::Settings, true);
    FinishWordTest(ctx);
}

void QuitWordTest(bool& ended, AppContext ctx, QWidget* form) {
    if (ended)
        return;
    ended = true;
    CloseChildWindow(form);
    FinishWordTest(ctx);
}

} // namespace vb
