#pragma once

#include "base/WindowFit.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <functional>

class QEvent;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vb {

class Shell;

// The one set of widget helpers every window uses.

// The colours of right and wrong answers and counts.
inline const QColor RightColour{0, 0, 255};
inline const QColor WrongColour{255, 0, 0};

// A bold copy of `base` (the application's font when none is given) at this
// point size; the program's windows are all in bold.
QFont BoldFont(double pointSize, const QFont& base = QFont());
// Gives a label, button or text box one text colour.
void SetTextColour(QWidget* widget, const QColor& colour);

// A label that shows its text as plain text, never as markup.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, double pointSize,
                  const QColor& colour = QColor());

// Whether ENTER clicks a button while it holds the focus.
enum class EnterKey { Clicks, Ignored };
// A push button with its caption and its name.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        EnterKey enter = EnterKey::Ignored);

// A control that appears only now and then keeps its room in the layout
// while hidden, so that the others do not move when it comes and goes.
void KeepRoomWhenHidden(QWidget* widget);

// The read-only box of two lines at the top of a test window that names the
// test, on the window's own background.
QPlainTextEdit* MakeHeadingBox(QWidget* parent, double pointSize);
// A caption shown as it is: an ampersand in data is no access key.
QString LiteralCaption(const QString& text);

// Enter (either key) as the event a box receives.
bool IsEnterKey(const QEvent* event);
// Calls `pressed` when Enter is pressed in `box`; the key goes no further, so
// it never presses a dialog's default button.
void OnEnter(QLineEdit* box, std::function<void()> pressed);

// The caret of a box as the on-screen keys remember it: the start of the
// selection and its length, or the caret and 0 when nothing is selected.
struct Caret {
    int position = 0;
    int selectionLength = 0;
};
Caret CaretOf(const QLineEdit* box);

// Places a top-level window in the middle of its screen (the main window's
// screen for a dialog of it), kept within the screen's free area. Works
// before the window is shown: a window never given a size is placed at the
// size showing it gives.
void CentreOnScreen(QWidget* window);
// Places a window of the main window in the middle of the main window, kept
// within the free area of the screen. Works before the window is shown; its
// frame counts once the native window is made (winId).
void CentreOverOwner(QWidget* window);

// Lays `form` out within `space`. Where its layout needs more room, the
// fonts set on it and on its controls shrink together just enough to fit,
// never below SmallestPointSize (a font already that small keeps its size);
// where it fits, they keep the sizes they were given. A font the program
// sets anew after a fitting counts as given. Returns whether it fits.
bool FitToSpace(QWidget* form, const QSize& space);
// A key of an on-screen keyboard: as wide as the style makes a button where
// there is room, and narrower, down to its caption, where there is not.
QPushButton* MakeKey(QWidget* parent, const QString& name, const QString& caption,
                     EnterKey enter = EnterKey::Ignored);

// How a window opens in the main window's workspace.
enum class ChildPlacement {
    Maximized,             // fills the workspace
    MaximizedNoSystemMenu, // fills it, and only the window's own buttons end it
    FixedAtTopLeft,        // its own size, fixed, at the workspace's corner
};
// Opens `form` as a child of the workspace with a title bar but no control
// box; it is deleted once closed. The frame takes the form's caption and help
// topic. The window leaves only through CloseChildWindow, its own way out:
// Ctrl+F4, a close button or a system menu's Close is refused, so that no
// window goes while the main menus wait for it.
// The form is fitted to the workspace (FitToSpace), again whenever the
// workspace changes size.
QMdiSubWindow* OpenChildWindow(Shell& shell, QWidget* form,
                               ChildPlacement placement = ChildPlacement::Maximized);
// Closes a window opened by OpenChildWindow; true when it stood in a frame of
// the workspace, false when the widget stood alone and was closed itself.
bool CloseChildWindow(QWidget* form);

} // namespace vb
