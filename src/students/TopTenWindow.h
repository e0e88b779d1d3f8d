#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace vb {

// "Top Ten Students": the ranking lines under the heads Student and Rating.
class TopTenWindow : public QDialog {
    Q_OBJECT
public:
    TopTenWindow(const QStringList& lines, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Label1_;
    QLabel* Label2_;
    QListWidget* List1_;
    QPushButton* Command1_;
};

} // namespace vb
