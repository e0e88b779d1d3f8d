/*
 * Composes the main window's picture in memory, pasting in a menu that is never popped up, and
 * separately prints the time of the window's first exposure. That report hangs on an event filter
 * that works once and then deletes itself.
 */
#include "app/Screenshot.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <cstdio>

namespace vb {

QString SaveWindowPicture(QMainWindow& window, QMenu* openMenu, const QString& pngPath) {
    QPixmap picture = window.grab();
    if (openMenu) {
        QMenuBar* bar = window.menuBar();
        const QRect item = bar->actionGeometry(openMenu->menuAction());
        // QRect's bottom is the last row inside it: an item at y 0 and 22 high gives 21, and the
        // added 1 starts the menu at 22.
        const QPoint at = bar->mapTo(&window, item.bottomLeft() + QPoint(0, 1));
        // The menu is drawn as it shows when opened, with its highlighted title.
        openMenu->adjustSize();
        const QPixmap menu = openMenu->grab();
        QPainter painter(&picture);
        painter.drawPixmap(at, menu);
    }
    if (!picture.save(pngPath, "PNG"))
        return QStringLiteral("The picture could not be written to %1.").arg(pngPath);
    return {};
}

namespace {

class ShownReporter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose) {
            auto* window = qobject_cast<QWindow*>(watched);
            // Expose events also arrive when a window stops being visible, so the event type alone
            // is not enough.
            if (window && window->isExposed()) {
                // Removed before the timer is set, so a second exposure cannot print another line.
                window->removeEventFilter(this);
                // Reported once the exposure has been painted and flushed.
                QTimer::singleShot(0, this, [this] {
                    const auto now = std::chrono::system_clock::now().time_since_epoch();
                    std::printf(
                        "shown %lld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                    std::fflush(stdout);
                    deleteLater();
                });
            }
        }
        return false;
    }
};

} // namespace

void ReportWhenShown(QMainWindow& window) {
    window.winId(); // makes the native window, so its exposure can be watched
    QWindow* handle = window.windowHandle();
    // The handle owns the reporter, which is destroyed with it if no exposure ever comes.
    if (handle)
        handle->installEventFilter(new ShownReporter(handle));
}

} // namespace vb
