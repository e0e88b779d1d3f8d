#include "learn/Flashcards.h"

#include "base/AppContext.h"
#include "base/Shell.h"
#include "learn/ConjugationFlashcardWindow.h"
#include "learn/WordFlashcardWindow.h"
#include "widgets/Widgets.h"

#include <utility>

namespace vb {

void OpenWordFlashcards(AppContext& ctx, Session session) {
    OpenChildWindow(ctx.shell, new WordFlashcardWindow(ctx, std::move(session)));
}

void OpenConjugationFlashcards(AppContext& ctx, Session session) {
    OpenChildWindow(ctx.shell, new ConjugationFlashcardWindow(ctx, std::move(session)));
}

} // namespace vb
