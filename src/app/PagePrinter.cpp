#include "app/PagePrinter.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>

namespace vb {

PrintOutcome PrintLinesOn(QPagedPaintDevice& device, const QList<QStringList>& pages) {
    QPainter painter;
    if (!painter.begin(&device))
        return {PrintOutcome::Failed,
                QStringLiteral("The printer could not be started. Check that it is switched on "
                               "and connected, or that the file can be written.")};

    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    painter.setFont(font);
    const QFontMetrics metrics(font, &device);
    const int lineHeight = metrics.lineSpacing();
    const int pageHeight = device.height();

    bool first = true;
    const auto newSheet = [&]() -> bool {
        if (!first && !device.newPage())
            return false;
        first = false;
        return true;
    };

    for (const QStringList& page : pages) {
        if (!newSheet())
            return {PrintOutcome::Failed,
                    QStringLiteral("The printer could not start a new page.")};
        int y = metrics.ascent();
        for (const QString& line : page) {
            if (y > pageHeight) {
                if (!newSheet())
                    return {PrintOutcome::Failed,
                            QStringLiteral("The printer could not start a new page.")};
                y = metrics.ascent();
            }
            painter.drawText(0, y, line);
            y += lineHeight;
        }
    }
    if (!painter.end())
        return {PrintOutcome::Failed, QStringLiteral("The printer could not finish the document.")};
    return {};
}

} // namespace vb
