/*
 * Takes the file system's pending lock notice and shows it in a message box unless it is empty.
 */
#include "widgets/SharedFiles.h"

namespace vb {

void ShowLockNotice(AppContext& ctx) {
    const QString notice = ctx.platform.files().takeLockNotice();
    if (!notice.isEmpty())
        ctx.platform.messageBox(notice, QStringLiteral("Shared Folder"), MsgIcon::Information,
                                MsgButtons::Ok);
}

} // namespace vb
