/*
 * Wraps one run of the file chooser in a single call and returns plain strings that outlive the
 * dialog.
 */
#include "dialogs/FileChoice.h"

#include "base/Platform.h"
#include "dialogs/FileChooserDialog.h"

namespace vb {

FileChoice ChooseFile(Platform& platform, QWidget* parent, const QString& caption,
                      const QString& fileType) {
    FileChooserDialog dialog(platform, parent);
    dialog.setWindowTitle(caption);
    dialog.setTag(QString());
    dialog.addFileType(fileType);
    // addFileType leaves nothing selected, so this call is what applies the pattern.
    dialog.selectFileType(0);
    platform.runModal(dialog);
    FileChoice choice;
    choice.path = dialog.tag();
    choice.fileName = dialog.fileName();
    return choice;
}

} // namespace vb
