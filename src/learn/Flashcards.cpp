#include "learn/Flashcards.h"

#include "base/AppContext.h"
#include "base/Shell.h"
#include "learn/ConjugationFlashcardWindow.h"
#include "learn/WordFlashcardWindow.h"
#include "widgets/Widgets.h"

namespace vb {

void OpenWordFlashcards(AppContext& ctx) {
    OpenChildWindow(ctx.shell, new WordFlashcardWindow(ctx));
}

void OpenConjugationFlashcards(AppContext& ctx) {
    OpenChildWindow(ctx.shell, new ConjugationFlashcardWindow(ctx));
}

} // namespace vb
