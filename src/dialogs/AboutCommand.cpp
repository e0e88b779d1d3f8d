#include "dialogs/AboutCommand.h"

#include "app/AppContext.h"
#include "app/Platform.h"
#include "app/Shell.h"
#include "dialogs/About.h"

#include <QWidget>

namespace vb {

void ShowAbout(AppContext& ctx) {
    QWidget* main = ctx.shell.mainWindow();
    About dialog(ctx.state, main ? main->windowIcon() : QIcon(), main);
    ctx.platform.runModal(dialog);
}

} // namespace vb
