#pragma once

#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace vb {

struct AppContext;
struct ScoreListing;

// "Test Scores": one student's saved scores under column heads, with the
// totals line. Read-only; filled once when it opens. An MDI child of the main
// window; the main menus stay disabled until Quit.
class ScoresWindow : public QWidget {
    Q_OBJECT
public:
    ScoresWindow(AppContext& ctx, const QString& student, const ScoreListing& listing);

private:
    void cmdQuit_Click();

    AppContext& ctx_;
    QLabel* Label1_;
    QListWidget* List1_;
    QLabel* Label8_;
    QPushButton* cmdQuit_;
};

} // namespace vb
