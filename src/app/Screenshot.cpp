#include "app/Screenshot.h"

#include "app/FirstShown.h"

#include <QIcon>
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
    const QPixmap inside = window.grab();
    const qreal ratio = inside.devicePixelRatio();
    const int barHeight = 26;
    // The window's caption drawn above it, as a plain title bar: under a
    // display without a window manager there is no frame to grab.
    QPixmap picture(QSize(inside.width(), inside.height() + qRound(barHeight * ratio)));
    picture.setDevicePixelRatio(ratio);
    const int width = qRound(inside.width() / ratio);
    QPainter painter(&picture);
    QLinearGradient bar(0, 0, width, 0);
    bar.setColorAt(0, QColor(0, 0, 128));
    bar.setColorAt(1, QColor(16, 132, 208));
    painter.fillRect(QRect(0, 0, width, barHeight), bar);
    const QIcon icon = window.windowIcon();
    if (!icon.isNull())
        painter.drawPixmap(5, 5, icon.pixmap(16, 16));
    QFont font = window.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(28, 0, width - 32, barHeight), Qt::AlignVCenter | Qt::AlignLeft,
                     window.windowTitle());
    painter.drawPixmap(0, barHeight, inside);
    if (openMenu) {
        QMenuBar* bar = window.menuBar();
        const QRect item = bar->actionGeometry(openMenu->menuAction());
        const QPoint at = bar->mapTo(&window, item.bottomLeft() + QPoint(0, 1));
        openMenu->adjustSize();
        painter.drawPixmap(at + QPoint(0, barHeight), openMenu->grab());
    }
    painter.end();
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
