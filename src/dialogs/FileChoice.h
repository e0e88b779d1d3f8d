#pragma once

#include <QString>

class QWidget;

namespace vb {

class Platform;

struct FileChoice {
    QString path;     // the full path of the chosen file; empty when cancelled
    QString fileName; // the text of the file name box txtFileName
};

// The calling protocol of FileChooserDialog in one routine: caption, one file type
// entry (selected, so its pattern filters the list), shown modally through
// the platform, then the result and the name box read and the dialog
// released. For a library: caption "Select a library file", file type
// "DAT files (*.DAT)".
FileChoice ChooseFile(Platform& platform, QWidget* parent, const QString& caption,
                      const QString& fileType);

} // namespace vb
