/*
 * Carries out the Test and Learn menu commands, which share one path and differ only in the review
 * flag. The flag and category go to PrepareLaunch, and the plan that comes back either holds a
 * message to show or a session, which is moved into the window the plan names.
 */
#include "quiz/TestCommands.h"

#include "base/AppContext.h"
#include "base/Platform.h"
#include "base/Shell.h"
#include "learn/Flashcards.h"
#include "quiz/ConjugationTestWindow.h"
#include "quiz/FillInTheBlankWindow.h"
#include "quiz/MultipleChoiceWindow.h"
#include "quiz/TestLaunch.h"

#include <utility>

namespace vb {

namespace {

void launch(AppContext& ctx, CategoryCommand category, bool review) {
    LaunchPlan plan = PrepareLaunch(ctx.state, ctx.platform, category, review);
    if (plan.window == LaunchWindow::None) {
        // A stopped launch returns before any window opens, so nothing takes hold of the menus and
        // there is nothing to give back.
        if (plan.beep)
            ctx.platform.beep();
        ctx.platform.messageBox(plan.message, plan.title, MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    // The window opened holds the menus; the one that ends the activity
    // gives them back.
    switch (plan.window) {
    case LaunchWindow::MultipleChoice:
        MultipleChoiceWindow::open(ctx, std::move(plan.session));
        break;
    case LaunchWindow::FillInTheBlank:
        FillInTheBlankWindow::open(ctx, std::move(plan.session));
        break;
    case LaunchWindow::ConjugationTest:
        ConjugationTestWindow::open(ctx, std::move(plan.session));
        break;
    case LaunchWindow::WordCards:
        OpenWordFlashcards(ctx, std::move(plan.session));
        break;
    case LaunchWindow::ConjugationCards:
        OpenConjugationFlashcards(ctx, std::move(plan.session));
        break;
    // Already handled by the return above; listed so that the switch names each kind of window.
    case LaunchWindow::None:
        break;
    }
}

} // namespace

void RunTestCommand(AppContext& ctx, CategoryCommand category) {
    launch(ctx, category, false);
}

void RunLearnCommand(AppContext& ctx, CategoryCommand category) {
    launch(ctx, category, true);
}

} // namespace vb
