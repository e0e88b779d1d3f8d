/*
 * Builds a flashcard window around a session and hands it to the shell as a child window, with the
 * hold on the menus moved into the window.
 */
#include "learn/Flashcards.h"

#include "base/AppContext.h"
#include "base/Shell.h"
#include "learn/ConjugationFlashcardWindow.h"
#include "learn/WordFlashcardWindow.h"
#include "widgets/Widgets.h"

#include <utility>

namespace vb {

void OpenWordFlashcards(AppContext& ctx, Session session) {
    OpenWordFlashcards(ctx, std::move(session), MenuHold(ctx.shell));
}

void OpenWordFlashcards(AppContext& ctx, Session session, MenuHold hold) {
    // A hold that holds nothing is replaced here.
    if (!hold.holdsAny())
        hold = MenuHold(ctx.shell);
    OpenChildWindow(ctx.shell, new WordFlashcardWindow(ctx, std::move(session), std::move(hold)));
}

void OpenConjugationFlashcards(AppContext& ctx, Session session) {
    OpenChildWindow(ctx.shell,
                    new ConjugationFlashcardWindow(ctx, std::move(session), MenuHold(ctx.shell)));
}

} // namespace vb
