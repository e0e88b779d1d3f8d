/*
 * Runs the About box modally over the main window, or with no parent and an empty icon when there
 * is none.
 */
#include "dialogs/AboutCommand.h"

#include "base/AppContext.h"
#include "base/Platform.h"
#include "base/Shell.h"
#include "dialogs/About.h"

#include <QWidget>

namespace vb {

void ShowAbout(AppContext& ctx) {
    QWidget* main = ctx.shell.mainWindow();
    About dialog(ctx.state, main ? main->windowIcon() : QIcon(), main);
    ctx.platform.runModal(dialog);
}

} // namespace vb
