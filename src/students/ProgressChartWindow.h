#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace vb {

struct AppContext;
struct StudentProgress;
class ProgressChart;

// "Progress of <name>": one student's saved tests as a chart, the point under
// the mouse told below it, and the chart saved as a PNG picture. A window of
// its own beside the main window (it belongs to it and closes with it); it
// reads nothing once open and leaves the main menus alone, so that charts of
// several students can stand side by side.
class ProgressChartWindow : public QWidget {
    Q_OBJECT
public:
    ProgressChartWindow(AppContext& ctx, const QString& student, const StudentProgress& progress,
                        QWidget* parent);

    // The text lblPoint shows while no point is under the mouse.
    static QString pointHint();

private:
    void cmdSavePicture_Click();

    AppContext& ctx_;
    QString student_;
    ProgressChart* picChart_;
    QLabel* lblPoint_;
    QPushButton* cmdSavePicture_;
    QPushButton* cmdClose_;
};

} // namespace vb
