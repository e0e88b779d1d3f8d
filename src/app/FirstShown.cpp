/*
 * Delays an action until a window has appeared: an event filter on its native window waits for the
 * first exposure, removes itself and queues the action for the next event loop turn.
 */
#include "app/FirstShown.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vb {

namespace {

class FirstExposure : public QObject {
public:
    // The window owns the filter, so closing it for good before the action runs drops the action
    // too.
    FirstExposure(QWindow* window, std::function<void()> action)
        : QObject(window), action_(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window && window->isExposed()) {
            // Removed first, so a further Expose cannot queue the action twice.
            window->removeEventFilter(this);
            // The exposure is painted and flushed before the next turn.
            QTimer::singleShot(0, this, [this] {
                action_();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> action_;
};

} // namespace

void WhenFirstShown(QWidget& window, std::function<void()> action) {
    // Forces the native window into being; windowHandle() could otherwise be null.
    window.winId();
    if (QWindow* handle = window.windowHandle())
        handle->installEventFilter(new FirstExposure(handle, std::move(action)));
}

} // namespace vb
