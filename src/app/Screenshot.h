#pragma once

#include <QString>

class QMainWindow;
class QMenu;

namespace vb {

// Saves a picture of the main window to a PNG file, with `openMenu` (when
// given) drawn open below its place in the menu bar. Returns an empty text or
// the reason it failed.
QString SaveWindowPicture(QMainWindow& window, QMenu* openMenu, const QString& pngPath);

// Prints "shown <nanoseconds since the epoch>" to the standard output the
// first time the window is exposed on the screen: start-up measurements
// compare it with the moment the program was started.
void ReportWhenShown(QMainWindow& window);

} // namespace vb
