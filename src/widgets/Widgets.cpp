#include "widgets/Widgets.h"

#include "base/Shell.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace vb {

namespace {

class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QLineEdit* box, std::function<void()> pressed)
        : QObject(box), pressed_(std::move(pressed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (IsEnterKey(event)) {
            pressed_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> pressed_;
};

} // namespace

QFont BoldFont(double pointSize, const QFont& base) {
    QFont f = base;
    f.setPointSizeF(pointSize);
    f.setBold(true);
    return f;
}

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
    if (colour.isValid())
        SetTextColour(label, colour);
    return label;
}

void KeepRoomWhenHidden(QWidget* widget) {
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        EnterKey enter) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    if (enter == EnterKey::Clicks)
        button->setAutoDefault(true);
    return button;
}

QPlainTextEdit* MakeHeadingBox(QWidget* parent, double pointSize) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QStringLiteral("txtTest"));
    box->setFont(BoldFont(pointSize));
    box->setReadOnly(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setTabChangesFocus(true);
    box->setBackgroundRole(QPalette::Window);
    box->viewport()->setBackgroundRole(QPalette::Window);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setFixedHeight(box->fontMetrics().lineSpacing() * 2 + 8);
    return box;
}

QString LiteralCaption(const QString& text) {
    QString shown = text;
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return shown;
}

bool IsEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void OnEnter(QLineEdit* box, std::function<void()> pressed) {
    box->installEventFilter(new EnterKeyFilter(box, std::move(pressed)));
}

Caret CaretOf(const QLineEdit* box) {
    if (box->hasSelectedText())
        return {box->selectionStart(), static_cast<int>(box->selectedText().size())};
    return {box->cursorPosition(), 0};
}

void CentreOnScreen(QWidget* window) {
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : window;
    const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect whole = screen->geometry();
    const QSize frame = window->frameGeometry().size();
    window->move(whole.x() + (whole.width() - frame.width()) / 2,
                 whole.y() + (whole.height() - frame.height()) / 2);
}

namespace {

// Set on a child window while its own way out closes it.
constexpr const char* LeavingProperty = "leavingByItsOwnWay";

// Refuses every close of a child window but its own.
class OwnWayOutOnly : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && !watched->property(LeavingProperty).toBool()) {
            event->ignore();
            return true;
        }
        return false;
    }
};

} // namespace

QMdiSubWindow* OpenChildWindow(Shell& shell, QWidget* form, ChildPlacement placement) {
    form->installEventFilter(new OwnWayOutOnly(form));
    Qt::WindowFlags flags = Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (placement == ChildPlacement::FixedAtTopLeft)
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    QMdiSubWindow* sub = shell.workspace()->addSubWindow(form, flags);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(form->windowTitle());
    const QVariant topic = form->property(HelpTopicProperty);
    if (topic.isValid())
        sub->setProperty(HelpTopicProperty, topic);
    switch (placement) {
    case ChildPlacement::MaximizedNoSystemMenu:
        sub->setSystemMenu(nullptr);
        sub->showMaximized();
        break;
    case ChildPlacement::Maximized:
        sub->showMaximized();
        break;
    case ChildPlacement::FixedAtTopLeft:
        sub->showNormal();
        sub->adjustSize();
        sub->setFixedSize(sub->size());
        sub->move(0, 0);
        break;
    }
    return sub;
}

bool CloseChildWindow(QWidget* form) {
    form->setProperty(LeavingProperty, true);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
        sub->close();
        return true;
    }
    form->close();
    return false;
}

} // namespace vb
