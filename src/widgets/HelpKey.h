#pragma once

class QObject;
class QWidget;

namespace vb {

struct AppContext;

// F1 in any window of the program opens the manual at that window's topic:
// the help topic of the widget that has the focus, or of the nearest of its
// parents in the same window. A window that tells no topic (a message box,
// an input box) leaves the key alone. Installed once, on the application,
// for as long as `owner` lives.
void InstallHelpKey(const AppContext& ctx, QObject* owner);

// Gives a window its topic of the manual.
void SetHelpTopic(QWidget* window, int topic);

// The topic F1 opens in `widget`: its own, or that of the nearest parent in
// the same window that has one; 0 when none has.
int HelpTopicOf(const QWidget* widget);

} // namespace vb
