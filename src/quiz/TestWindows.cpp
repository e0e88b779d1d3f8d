/*
 * Builds the controls the test windows share and carries out the end of a word test. ShowTestChild
 * puts a form into a workspace child window, and CloseTestChild is its counterpart. EndWordTest
 * and QuitWordTest close the form first and then meet in FinishWordTest, which decides from the
 * counts in the program's state what the user sees next.
 */
#include "quiz/TestWindows.h"

#include "app/AppContext.h"
#include "app/AppState.h"
#include "app/Platform.h"
#include "app/Shell.h"
#include "quiz/QuizRules.h"
#include "quiz/frmResults.h"
#include "students/StudentCommands.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vb {

QFont BoldFont(double pointSize) {
    QFont f;
    f.setPointSizeF(pointSize);
    f.setBold(true);
    return f;
}

// Labels, buttons and text boxes take their text colour from different palette roles, so all three
// are set. The rest of the widget's palette stays as it was.
void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::ButtonText, colour);
    p.setColor(QPalette::Text, colour);
    widget->setPalette(p);
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& text, double pointSize,
                  const QColor& colour) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(BoldFont(pointSize));
    // The default argument is an invalid colour, which leaves the label its inherited one.
    if (colour.isValid())
        SetTextColour(label, colour);
    return label;
}

QPlainTextEdit* MakeTestHeading(QWidget* parent, double pointSize) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QStringLiteral("txtTest"));
    box->setFont(BoldFont(pointSize));
    box->setReadOnly(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setTabChangesFocus(true);
    box->setBackgroundRole(QPalette::Window);
    box->viewport()->setBackgroundRole(QPalette::Window);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Measured from the font set above, so that has to come first: a line spacing of 20 pixels
    // gives a height of 48.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 2 + 8);
    return box;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(true);
    return button;
}

// Qt reads a single ampersand in a caption as the mark of an access key and draws a double one as
// one: "salt & pepper" is returned as "salt && pepper".
QString LiteralCaption(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return shown;
}

QMdiSubWindow* ShowTestChild(Shell& shell, QWidget* form) {
    QMdiSubWindow* sub = shell.workspace()->addSubWindow(
        form, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // No control box: the window ends through its own Quit only.
    sub->setSystemMenu(nullptr);
    sub->showMaximized();
    return sub;
}

// addSubWindow makes the subwindow the form's parent. Closing that one deletes it with the form
// inside, so callers must not use the form afterwards. A form outside a subwindow is closed
// itself.
void CloseTestChild(QWidget* form) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        sub->close();
    else
        form->close();
}

void FinishWordTest(AppContext& ctx) {
    const AppState& s = ctx.state;
    // With 7 right and 0 wrong the score is offered and the menus come back here; with 7 and 2 the
    // results window opens and the early return skips them.
    if (s.CorrectCount + s.WrongCount > 0) {
        OfferToSaveScore(ctx);
        if (s.WrongCount > 0 && s.QuestionNumber > 0) {
            frmResults::open(ctx);
            return;
        }
    }
    EnableMainMenus(ctx.shell);
}

void EndWordTest(AppContext& ctx, QWidget* form) {
    const AppState& s = ctx.state;
    ctx.platform.messageBox(QuizScoreText(s.CorrectCount, s.QuestionNumber), QuizScoreTitle,
                            MsgIcon::None, MsgButtons::Ok);
    CloseTestChild(form);
    // Enabled before FinishWordTest, which may return with the results window open and not reach
    // EnableMainMenus.
    ctx.shell.setMenuEnabled(MainMenu::Test, true);
    ctx.shell.setMenuEnabled(MainMenu::Settings, true);
    FinishWordTest(ctx);
}

void QuitWordTest(bool& ended, AppContext ctx, QWidget* form) {
    if (ended)
        return;
    // Set before the close, so that a second call arriving during it returns at once.
    ended = true;
    CloseTestChild(form);
    FinishWordTest(ctx);
}

} // namespace vb
