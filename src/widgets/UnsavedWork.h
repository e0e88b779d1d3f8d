#pragma once

#include <QString>

class QWidget;

namespace vb {

class Platform;

// A window that may hold work the user has not saved yet; the program asks
// about it before it ends.
class UnsavedWork {
public:
    virtual ~UnsavedWork() = default;
    // True when the window holds something typed or changed that its Save
    // has not written.
    virtual bool hasUnsavedWork() const = 0;
    // What the question names: "SPANISH.DAT", "the student names".
    virtual QString unsavedWorkName() const = 0;
    // Runs the window's own Save; false when nothing was saved and the
    // window stays open with its work.
    virtual bool saveUnsavedWork() = 0;
};

// "Save the changes to SPANISH.DAT before you leave?"
QString LeaveQuestion(const QString& name);

// Asks, window by window, about every window under `root` (the main window
// and its own windows) that holds unsaved work: Yes runs the window's Save,
// No leaves the work, Cancel stays. True when the program may end: nothing
// was unsaved, or every question was answered No or by a Save that worked.
bool AskToSaveBeforeLeaving(Platform& platform, QWidget* root);

} // namespace vb
