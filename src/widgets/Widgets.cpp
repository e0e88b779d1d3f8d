#include "widgets/Widgets.h"

#include "base/Shell.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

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

// A key's smallest width is its caption with the style's margins; its height
// and the width it prefers are a button's.
class KeyButton : public QPushButton {
public:
    KeyButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
        setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
    }

    QSize minimumSizeHint() const override {
        QStyleOptionButton option;
        initStyleOption(&option);
        const int margins = 2 * style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) +
                            2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
        const int width = fontMetrics().horizontalAdvance(text()) + margins;
        return {std::min(width, sizeHint().width()), sizeHint().height()};
    }
};

// The point size a widget's font was given, and the one the last fitting gave it.
const char* const GivenPoints = "vbGivenPoints";
const char* const FittedPoints = "vbFittedPoints";

// The widgets with a font of their own in points; the others follow them.
QList<QWidget*> WidgetsWithOwnFonts(QWidget* form) {
    QList<QWidget*> own;
    QList<QWidget*> all = form->findChildren<QWidget*>();
    all.prepend(form);
    for (QWidget* w : all) {
        // A window of its own is fitted on its own.
        if (w != form && w->isWindow())
            continue;
        if (w->testAttribute(Qt::WA_SetFont) && w->font().pointSizeF() > 0)
            own.append(w);
    }
    return own;
}

void ApplyScale(const QList<QWidget*>& widgets, double scale) {
    for (QWidget* w : widgets) {
        const double given = w->property(GivenPoints).toDouble();
        const double points = FittedPointSize(given, scale);
        if (w->font().pointSizeF() == points)
            continue;
        QFont f = w->font();
        f.setPointSizeF(points);
        w->setFont(f);
        w->setProperty(FittedPoints, w->font().pointSizeF());
    }
}

QRect FreeAreaFor(const QWidget* window) {
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : window;
    const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Fits a child window of the workspace to it, now, whenever the workspace
// changes size and whenever controls shown later make the window need more
// room than the workspace has.
class WorkspaceFitter : public QObject {
public:
    WorkspaceFitter(QMdiSubWindow* sub, QMdiArea* area, bool fixedSize)
        : QObject(sub), sub_(sub), form_(sub->widget()), viewport_(area->viewport()),
          fixedSize_(fixedSize) {
        viewport_->installEventFilter(this);
        form_->installEventFilter(this);
    }

    void fit() {
        if (!form_ || !viewport_)
            return;
        FitToSpace(form_, space());
        lastNeeded_ = form_->minimumSizeHint();
        if (fixedSize_) {
            sub_->setMinimumSize(0, 0);
            sub_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            sub_->adjustSize();
            sub_->setFixedSize(sub_->size().boundedTo(viewport_->size()));
        } else if (sub_->isMaximized()) {
            sub_->resize(viewport_->size());
        }
    }

protected:
    // Only the pointers are compared: the filter also sees the events of
    // windows being destroyed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == viewport_) {
            fit();
        } else if (event->type() == QEvent::LayoutRequest && watched == form_ && viewport_) {
            // Only a window grown past its room is fitted again; one that
            // cannot fit at the smallest text is not fitted over and over.
            const QSize needed = form_->minimumSizeHint();
            const QSize room = space();
            if ((needed.width() > room.width() || needed.height() > room.height()) &&
                needed != lastNeeded_)
                fit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The room for the form: the workspace without the child window's frame.
    QSize space() const { return viewport_->size() - (sub_->size() - form_->size()); }

    QMdiSubWindow* sub_;
    QPointer<QWidget> form_;
    QPointer<QWidget> viewport_;
    bool fixedSize_;
    QSize lastNeeded_;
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

QPushButton* MakeKey(QWidget* parent, const QString& name, const QString& caption, EnterKey enter) {
    auto* key = new KeyButton(caption, parent);
    key->setObjectName(name);
    if (enter == EnterKey::Clicks)
        key->setAutoDefault(true);
    return key;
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

namespace {

// A window not shown yet and never given a size has Qt's first 100 by 30
// until it is shown: it gets now the size showing it would give it, so that
// it is placed at the size it will have.
void TakeShownSize(QWidget* window) {
    if (!window->isVisible() && !window->testAttribute(Qt::WA_Resized))
        window->adjustSize();
}

// Moves `placed` into `free` where it fits, its top left corner first.
QRect KeptWithin(QRect placed, const QRect& free) {
    if (!free.isValid())
        return placed;
    placed.moveRight(std::min(placed.right(), free.right()));
    placed.moveBottom(std::min(placed.bottom(), free.bottom()));
    placed.moveLeft(std::max(placed.left(), free.left()));
    placed.moveTop(std::max(placed.top(), free.top()));
    return placed;
}

} // namespace

void CentreOnScreen(QWidget* window) {
    const QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : window;
    const QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    TakeShownSize(window);
    QRect placed(QPoint(), window->frameGeometry().size());
    placed.moveCenter(screen->geometry().center());
    // A panel of the desktop never hides a part of it.
    window->move(KeptWithin(placed, screen->availableGeometry()).topLeft());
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

void CentreOverOwner(QWidget* window) {
    QWidget* parent = window->parentWidget();
    if (!parent) {
        CentreOnScreen(window);
        return;
    }
    TakeShownSize(window);
    const QRect owner = parent->window()->frameGeometry();
    QRect placed(QPoint(), window->frameGeometry().size());
    placed.moveCenter(owner.center());
    window->move(KeptWithin(placed, FreeAreaFor(window)).topLeft());
}

bool FitToSpace(QWidget* form, const QSize& space) {
    const QList<QWidget*> widgets = WidgetsWithOwnFonts(form);
    double largest = SmallestPointSize;
    for (QWidget* w : widgets) {
        const double points = w->font().pointSizeF();
        // A size the program set since the last fitting is the given one.
        if (!w->property(GivenPoints).isValid() || w->property(FittedPoints).toDouble() != points) {
            w->setProperty(GivenPoints, points);
            w->setProperty(FittedPoints, points);
        }
        largest = std::max(largest, w->property(GivenPoints).toDouble());
    }
    const auto fits = [&](double scale) {
        ApplyScale(widgets, scale);
        const QSize needed = form->minimumSizeHint();
        return needed.width() <= space.width() && needed.height() <= space.height();
    };
    const double scale = LargestFittingScale(SmallestPointSize / largest, fits);
    return fits(scale);
}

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
    auto* fitter =
        new WorkspaceFitter(sub, shell.workspace(), placement == ChildPlacement::FixedAtTopLeft);
    fitter->fit();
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
