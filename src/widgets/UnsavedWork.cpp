/*
 * Gathers the windows below a root that implement UnsavedWork, then asks about them in turn and
 * stops at the first Cancel or failed save. Saves made before that stop stay made.
 */
#include "widgets/UnsavedWork.h"

#include "base/Platform.h"

#include <QPointer>
#include <QWidget>

namespace vb {

QString LeaveQuestion(const QString& name) {
    return QStringLiteral("Save the changes to %1 before you leave?").arg(name);
}

bool AskToSaveBeforeLeaving(Platform& platform, QWidget* root) {
    // A Save may close its window: each is looked at through a guard.
    QList<QPointer<QWidget>> windows;
    // This finds descendants at every depth, but not root itself.
    for (QWidget* w : root->findChildren<QWidget*>())
        if (dynamic_cast<UnsavedWork*>(w))
            windows.append(w);
    for (const QPointer<QWidget>& w : windows) {
        auto* work = w ? dynamic_cast<UnsavedWork*>(w.data()) : nullptr;
        // Checked only at the window's turn, because an earlier Save may have closed it.
        if (!work || !work->hasUnsavedWork())
            continue;
        const MsgAnswer answer =
            platform.messageBox(LeaveQuestion(work->unsavedWorkName()), w->windowTitle(),
                                MsgIcon::Question, MsgButtons::YesNoCancel);
        if (answer == MsgAnswer::Cancel)
            return false;
        if (answer == MsgAnswer::Yes && !work->saveUnsavedWork())
            return false;
    }
    return true;
}

} // namespace vb
