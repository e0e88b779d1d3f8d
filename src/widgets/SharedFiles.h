#pragma once

// Work on the shared files of a folder that other computers use too.

#include "base/AppContext.h"
#include "base/FileSystem.h"
#include "base/Platform.h"

namespace vb {

// Shows, once per run, the note that the folder's file system refuses locks.
void ShowLockNotice(AppContext& ctx);

// Runs work, a routine on the shared files (it returns a FileResult or
// FileStatus), with the busy pointer. While another computer holds the file
// for the whole wait, asks "<FILE> is in use on another computer. Try again
// in a moment." with Retry and Cancel under title, and runs work again on
// Retry. Gives the last outcome: a failure with `busy` set when the user
// chose Cancel; nothing was changed then.
template <class Work> auto RunOnSharedFiles(AppContext& ctx, const QString& title, Work work) {
    for (;;) {
        ctx.platform.setBusy(true);
        auto outcome = work();
        ctx.platform.setBusy(false);
        ShowLockNotice(ctx);
        if (outcome || !outcome.error().busy ||
            ctx.platform.messageBox(outcome.error().message, title, MsgIcon::Exclamation,
                                    MsgButtons::RetryCancel) != MsgAnswer::Retry)
            return outcome;
    }
}

} // namespace vb
