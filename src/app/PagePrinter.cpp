/*
 * Draws pages of text lines on a paged device, either a printer or a PDF writer. PrintLinesOn
 * first widens the margins through KeepPrintMargins, then measures the font and places each line,
 * starting a new sheet where one is full. A failure to start, to change sheets or to finish comes
 * back as a message.
 */
#include "app/PagePrinter.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>

namespace vb {

void KeepPrintMargins(QPagedPaintDevice& device) {
    QPageLayout layout = device.pageLayout();
    // Both sets of margins must be in millimetres before they are compared with
    // SmallestPrintMarginMm.
    layout.setUnits(QPageLayout::Millimeter);
    // The printer cannot print nearer the edge than its minimum margins.
    const QMarginsF least = layout.minimumMargins();
    const QMarginsF now = layout.margins();
    // The largest wins: a margin of 10 with a printer minimum of 4 becomes 15, but a minimum of 18
    // gives 18.
    const auto side = [](qreal a, qreal b) { return std::max({a, b, SmallestPrintMarginMm}); };
    const QMarginsF kept(side(now.left(), least.left()), side(now.top(), least.top()),
                         side(now.right(), least.right()), side(now.bottom(), least.bottom()));
    device.setPageMargins(kept, QPageLayout::Millimeter);
}

PrintOutcome PrintLinesOn(QPagedPaintDevice& device, const QList<QStringList>& pages) {
    // The lines are drawn from the corner of the area inside the margins.
    KeepPrintMargins(device);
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
        // Starting the painter already opened the first sheet, so newPage() is called from the
        // second on.
        if (!first && !device.newPage())
            return false;
        first = false;
        return true;
    };

    for (const QStringList& page : pages) {
        if (!newSheet())
            return {PrintOutcome::Failed,
                    QStringLiteral("The printer could not start a new page.")};
        // drawText takes the baseline, so the first one lies an ascent below the top. With ascent
        // 80, descent 20, spacing 100 and height 1000, the tenth baseline is 980 and just fits;
        // the eleventh line moves on.
        int y = metrics.ascent();
        for (const QString& line : page) {
            // A line whose foot would pass the bottom margin goes on a new sheet.
            if (y + metrics.descent() > pageHeight) {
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
