#include "app/Screenshot.h"

#include "app/FirstShown.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace vb {

QString SaveWindowPicture(QMainWindow& window, QMenu* openMenu, const QString& pngPath) {
    QPixmap picture = window.grab();
    if (openMenu) {
        QMenuBar* bar = window.menuBar();
        const QRect item = bar->actionGeometry(openMenu->menuAction());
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

void ReportWhenShown(QMainWindow& window) {
    WhenFirstShown(window, [] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::printf("shown %lld %lld\n",
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                    static_cast<long long>(std::clock()) * (1000000000LL / CLOCKS_PER_SEC));
        std::fflush(stdout);
    });
}

} // namespace vb
