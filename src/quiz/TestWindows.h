#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QMdiSubWindow;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace vb {

struct AppContext;
class Shell;

// The colours of right and wrong answers and counts.
inline const QColor RightColour{0, 0, 255};
inline const QColor WrongColour{255, 0, 0};

// A bold font of the given point size (the windows' fonts are all bold).
QFont BoldFont(double pointSize);
// The text colour of a label, button or text box.
void SetTextColour(QWidget* widget, const QColor& colour);
// A label that shows its text as plain text, never as markup.
QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, double pointSize,
                  const QColor& colour = QColor());
// A command button; ENTER clicks it while it holds the focus.
QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption);
// The read-only box of two lines at the top of a test window that names the
// test, on the window's own background.
QPlainTextEdit* MakeTestHeading(QWidget* parent, double pointSize);
// A caption shown as it is: an ampersand in data is no access key.
QString LiteralCaption(const QString& text);

// Opens a test window as a maximized child of the workspace, with a title
// bar but no control box; it is deleted once closed.
QMdiSubWindow* ShowTestChild(Shell& shell, QWidget* form);
// Closes a test window opened by ShowTestChild.
void CloseTestChild(QWidget* form);

// The end of a word test after its window has closed: the save question when
// anything was answered, then the results window when anything was wrong
// (which gives the menus back), else the five main menus enabled.
void FinishWordTest(AppContext& ctx);
// The last answer of a word test: the score message, the window closed, Test
// and Settings enabled, then FinishWordTest.
void EndWordTest(AppContext& ctx, QWidget* form);
// Quit in a word test: once only (`ended` guards it), the window closed,
// then FinishWordTest. The context is a copy, as closing deletes the form.
void QuitWordTest(bool& ended, AppContext ctx, QWidget* form);

} // namespace vb
