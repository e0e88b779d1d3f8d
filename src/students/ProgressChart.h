#pragma once

#include "students/ScoreProgress.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

class QFontMetricsF;
class QPainter;

namespace vb {

// The progress chart of one student, drawn with QPainter: the percentage
// right (0 to 100 %) of every test in date order, a line and points per
// category, the overall percentage as a dashed line, and a legend. The point
// under the mouse tells its test (pointHovered, and a tooltip).
class ProgressChart : public QWidget {
    Q_OBJECT
public:
    ProgressChart(const QString& title, StudentProgress progress, QWidget* parent = nullptr);

    // Where point `point` of series `series` stands in the widget.
    QPointF pointPosition(int series, int point) const;
    // The text of the point within a few pixels of pos, or empty.
    QString textAt(const QPointF& pos) const;
    // The chart drawn on a white picture of this size.
    QImage picture(QSize size) const;
    // The colour of a category's line.
    static QColor categoryColour(const QString& category);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The text of the point now under the mouse; empty when it left the points.
    void pointHovered(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The parts of the chart for a drawing of this size.
    struct Frame {
        QRectF title;
        QRectF plot;
        QRectF legend;
        QRectF xCaption;
    };
    Frame frameFor(QSizeF size, const QFontMetricsF& metrics) const;
    QPointF position(const QRectF& plot, const ProgressPoint& point) const;
    void paint(QPainter& painter, QSizeF size) const;
    void hover(const QString& text, const QPoint& globalPos);

    QString title_;
    StudentProgress progress_;
    QString hovered_;
};

} // namespace vb
