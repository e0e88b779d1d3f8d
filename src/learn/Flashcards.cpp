#include "learn/Flashcards.h"

#include "base/AppContext.h"
#include "base/Shell.h"
#include "learn/frmForm3.h"
#include "learn/frmForm7.h"
#include "widgets/Widgets.h"

namespace vb {

void OpenWordFlashcards(AppContext& ctx) {
    OpenChildWindow(ctx.shell, new frmForm3(ctx));
}

void OpenConjugationFlashcards(AppContext& ctx) {
    OpenChildWindow(ctx.shell, new frmForm7(ctx));
}

} // namespace vb
