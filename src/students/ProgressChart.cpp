/*
 * Draws one student's test percentages as lines with dots, and finds the test under the mouse.
 * frameFor splits a given size into title, plot, legend and caption, and position maps a test into
 * the plot. Painting and hit testing both go through these two, so a dot is found where it is
 * drawn; nothing of the layout is stored, it is worked out anew for each call. Screen and saved
 * picture share paint. Mouse moves run through textAt into hover, which holds the last text told
 * and passes on changes only.
 */
#include "students/ProgressChart.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

namespace vb {

namespace {

constexpr double Margin = 12;
constexpr double PointRadius = 4;
// How near the mouse must come to a point to show it.
constexpr double HoverReach = 8;
// The room between the plot's sides and its first and last test.
constexpr double SidePad = 16;
constexpr double SwatchWidth = 26;

const QColor GridColour{225, 225, 225};
const QColor AxisColour{90, 90, 90};
const QColor OverallColour{60, 60, 60};

QString Percent(int value) {
    return QString::number(value) + u'%';
}

QString XCaption() {
    return QStringLiteral("Tests in date order");
}

} // namespace

ProgressChart::ProgressChart(const QString& title, StudentProgress progress, QWidget* parent)
    : QWidget(parent), title_(title), progress_(std::move(progress)) {
    setObjectName(QStringLiteral("picChart"));
    // Without tracking, Qt sends mouse moves only while a button is held, and pointing at a dot
    // would show nothing.
    setMouseTracking(true);
    setAutoFillBackground(false);
}

// The names are compared exactly, case included, so they must stay the same as those in
// ProgressCategories. Any name not tested for here gets the blue of the nouns.
QColor ProgressChart::categoryColour(const QString& category) {
    if (category == QLatin1String("Verbs"))
        return {200, 30, 30};
    if (category == QLatin1String("Misc."))
        return {20, 140, 40};
    if (category == QLatin1String("Verb Conj."))
        return {130, 60, 180};
    if (category == QLatin1String("Phrases"))
        return {230, 120, 0};
    return {20, 80, 220}; // Nouns
}

QSize ProgressChart::sizeHint() const {
    return {720, 440};
}

QSize ProgressChart::minimumSizeHint() const {
    return {360, 240};
}

// The widest text sets the legend's width, and the plot gets what remains. With a width of 720 and
// a legend of 120, the plot ends at 720 - 12 - 120 - 24 = 564 and the legend runs from 588 to 708.
// The metrics must be those of the font the chart is drawn in, or the texts outgrow their places.
ProgressChart::Frame ProgressChart::frameFor(QSizeF size, const QFontMetricsF& fm) const {
    Frame f;
    const double line = fm.height();
    f.title = QRectF(Margin, Margin, std::max(1.0, size.width() - 2 * Margin), 2 * line);

    double legendText = 0;
    for (const ProgressSeries& s : progress_.series)
        legendText = std::max(legendText, fm.horizontalAdvance(s.category));
    if (progress_.hasOverall)
        legendText = std::max(legendText, fm.horizontalAdvance(OverallText(progress_.overall)));
    const double legendWidth = SwatchWidth + 8 + legendText;
    const qsizetype entries = progress_.series.size() + (progress_.hasOverall ? 1 : 0);

    const double yLabels = fm.horizontalAdvance(Percent(100)) + 8;
    const double top = f.title.bottom() + line / 2;
    const double left = Margin + yLabels;
    const double right = size.width() - Margin - legendWidth - 2 * Margin;
    // Two text lines are kept free below the plot, one for the dates and one for the caption.
    const double bottom = size.height() - Margin - 2 * line - 8;
    // In a very small area the right or bottom edge would fall before the left or top one; the
    // plot then stays one pixel wide or high instead of turning inside out.
    f.plot =
        QRectF(QPointF(left, top), QPointF(std::max(left + 1, right), std::max(top + 1, bottom)));
    f.legend = QRectF(f.plot.right() + 2 * Margin, top, legendWidth,
                      static_cast<double>(entries) * line * 1.5);
    f.xCaption = QRectF(f.plot.left(), f.plot.bottom() + line + 6, f.plot.width(), line);
    return f;
}

// Tests are spaced evenly by their index, not by the days between them. In a plot 432 wide the
// span is 432 - 32 = 400, so with five tests the one with index 2 stands at left + 16 + 200. A
// single test goes to the centre, which also avoids dividing by zero. For the height, 70 % in a
// plot 200 high lies 140 above the bottom.
QPointF ProgressChart::position(const QRectF& plot, const ProgressPoint& point) const {
    const qsizetype tests = progress_.tests.size();
    double x = plot.center().x();
    if (tests > 1) {
        const double span = std::max(0.0, plot.width() - 2 * SidePad);
        x = plot.left() + SidePad + span * point.test / static_cast<double>(tests - 1);
    }
    const double share = std::clamp(static_cast<double>(point.percent), 0.0, 100.0) / 100.0;
    return {x, plot.bottom() - share * plot.height()};
}

// Both indices must exist, as at() does not accept others. The series index counts the series
// present, not the full list of categories.
QPointF ProgressChart::pointPosition(int series, int point) const {
    const Frame f = frameFor(size(), QFontMetricsF(font()));
    return position(f.plot, progress_.series.at(series).points.at(point));
}

QString ProgressChart::textAt(const QPointF& pos) const {
    const Frame f = frameFor(size(), QFontMetricsF(font()));
    // Distances stay squared, so no root is needed: a point 5 across and 6 down gives 61 and is
    // within 64, one 6 and 6 away gives 72 and is not. Since best shrinks with each hit, the
    // nearest point wins, and of equally near ones the later, which is also painted on top.
    double best = HoverReach * HoverReach;
    QString text;
    for (const ProgressSeries& s : progress_.series) {
        for (const ProgressPoint& p : s.points) {
            const QPointF d = position(f.plot, p) - pos;
            const double distance = d.x() * d.x() + d.y() * d.y();
            if (distance <= best) {
                best = distance;
                text = ProgressPointText(p);
            }
        }
    }
    return text;
}

void ProgressChart::paint(QPainter& painter, QSizeF size) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont base = font();
    // The font is set before the metrics are taken, because a painter on a picture does not start
    // with the widget's font.
    painter.setFont(base);
    const QFontMetricsF fm = painter.fontMetrics();
    const Frame f = frameFor(size, fm);
    const double line = fm.height();

    QFont titleFont = base;
    titleFont.setBold(true);
    // A font sized in pixels reports a point size of -1; its title is then only bold, not larger.
    if (base.pointSizeF() > 0)
        titleFont.setPointSizeF(base.pointSizeF() * 1.3);
    painter.setFont(titleFont);
    painter.setPen(Qt::black);
    painter.drawText(f.title, Qt::AlignCenter | Qt::TextSingleLine, title_);
    painter.setFont(base);

    // The grid, a line every 10 %, labelled every 20 %.
    for (int v = 0; v <= 100; v += 10) {
        const double y = f.plot.bottom() - v / 100.0 * f.plot.height();
        painter.setPen(QPen(GridColour, 1));
        painter.drawLine(QPointF(f.plot.left(), y), QPointF(f.plot.right(), y));
        if (v % 20 == 0) {
            painter.setPen(AxisColour);
            painter.drawText(QRectF(Margin, y - line / 2, f.plot.left() - Margin - 6, line),
                             Qt::AlignRight | Qt::AlignVCenter, Percent(v));
        }
    }
    painter.setPen(QPen(AxisColour, 1));
    painter.drawLine(f.plot.bottomLeft(), f.plot.topLeft());
    painter.drawLine(f.plot.bottomLeft(), f.plot.bottomRight());

    // A tick per test, and its date where there is room for it.
    double lastRight = -1e9;
    for (const ProgressPoint& p : progress_.tests) {
        const double x = position(f.plot, p).x();
        painter.drawLine(QPointF(x, f.plot.bottom()), QPointF(x, f.plot.bottom() + 4));
        const QString date = p.date.trimmed();
        const double width = fm.horizontalAdvance(date);
        const QRectF label(x - width / 2, f.plot.bottom() + 5, width, line);
        // A date is left out when it would come within 8 pixels of the last one drawn or pass the
        // right edge. With dates 50 wide at x 100, 140 and 180, the first ends at 125, the second
        // would start at 115 and is skipped, and the third starts at 155 and is drawn. The tick is
        // drawn in either case.
        if (label.left() >= lastRight + 8 && label.right() <= size.width()) {
            painter.drawText(label, Qt::AlignCenter | Qt::TextSingleLine, date);
            lastRight = label.right();
        }
    }
    painter.drawText(f.xCaption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, XCaption());

    const QPen overallPen(OverallColour, 2, Qt::DashLine);
    if (progress_.hasOverall) {
        const double y = f.plot.bottom() -
                         std::clamp<double>(progress_.overall, 0, 100) / 100.0 * f.plot.height();
        painter.setPen(overallPen);
        painter.drawLine(QPointF(f.plot.left(), y), QPointF(f.plot.right(), y));
    }

    for (const ProgressSeries& s : progress_.series) {
        const QColor colour = categoryColour(s.category);
        painter.setPen(QPen(colour, 2));
        // drawPath also fills with the current brush, which still holds a colour from the dots of
        // the series before.
        painter.setBrush(Qt::NoBrush);
        QPainterPath path;
        for (qsizetype i = 0; i < s.points.size(); ++i) {
            const QPointF at = position(f.plot, s.points[i]);
            if (i == 0)
                path.moveTo(at);
            else
                path.lineTo(at);
        }
        // A series with one test has a path without a line, so only its dot shows. Dots come after
        // the line so that their white rims lie over it.
        painter.drawPath(path);
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(colour);
        for (const ProgressPoint& p : s.points)
            painter.drawEllipse(position(f.plot, p), PointRadius, PointRadius);
    }

    // The legend: a piece of each line and its name.
    double y = f.legend.top() + line / 2;
    // Each call draws one row and moves y down by a line and a half, the row height frameFor
    // reckons with; the calls must therefore follow the order the rows are to have. An invalid dot
    // colour means a line without a dot, as for the overall percentage.
    const auto entry = [&](const QPen& pen, const QColor& dot, const QString& text) {
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(QPointF(f.legend.left(), y), QPointF(f.legend.left() + SwatchWidth, y));
        if (dot.isValid()) {
            painter.setPen(QPen(Qt::white, 1));
            painter.setBrush(dot);
            painter.drawEllipse(QPointF(f.legend.left() + SwatchWidth / 2, y), PointRadius,
                                PointRadius);
        }
        painter.setPen(Qt::black);
        painter.drawText(QRectF(f.legend.left() + SwatchWidth + 8, y - line / 2,
                                f.legend.width() - SwatchWidth - 8, line),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        y += line * 1.5;
    };
    for (const ProgressSeries& s : progress_.series) {
        const QColor colour = categoryColour(s.category);
        entry(QPen(colour, 2), colour, s.category);
    }
    if (progress_.hasOverall)
        entry(overallPen, QColor(), OverallText(progress_.overall));
}

void ProgressChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paint(painter, size());
}

// The chart is laid out afresh for the size asked for, not scaled from the screen, so texts and
// dots keep their size.
QImage ProgressChart::picture(QSize size) const {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, and paint draws no background of its own.
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter, size);
    painter.end();
    return image;
}

// Mouse moves that leave the text unchanged end here, so the signal and the tooltip follow changes
// only. An empty text hides the tooltip, and the position is then not used.
void ProgressChart::hover(const QString& text, const QPoint& globalPos) {
    if (text == hovered_)
        return;
    hovered_ = text;
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(globalPos, text, this);
    Q_EMIT pointHovered(text);
}

void ProgressChart::mouseMoveEvent(QMouseEvent* event) {
    hover(textAt(event->position()), event->globalPosition().toPoint());
    QWidget::mouseMoveEvent(event);
}

void ProgressChart::leaveEvent(QEvent* event) {
    // Without this the last test would stay shown after the mouse has left the chart, since no
    // further move arrives.
    hover(QString(), QPoint());
    QWidget::leaveEvent(event);
}

} // namespace vb
