#include "learn/Flashcards.h"

#include "app/AppContext.h"
#include "app/Shell.h"
#include "learn/frmForm3.h"
#include "learn/frmForm7.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace vb {

namespace {

// A maximized MDI child without a control box: only Quit ends the review.
void OpenInWorkspace(Shell& shell, QWidget* window) {
    QMdiSubWindow* frame = shell.workspace()->addSubWindow(
        window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->showMaximized();
}

} // namespace

void OpenWordFlashcards(AppContext& ctx) {
    OpenInWorkspace(ctx.shell, new frmForm3(ctx));
}

void OpenConjugationFlashcards(AppContext& ctx) {
    OpenInWorkspace(ctx.shell, new frmForm7(ctx));
}

} // namespace vb
