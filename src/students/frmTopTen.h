#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace vb {

// "Top Ten Students": the ranking lines under the heads Student and Rating.
class frmTopTen : public QDialog {
    Q_OBJECT
public:
    frmTopTen(const QStringList& lines, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* Label1;
    QLabel* Label2;
    QListWidget* List1;
    QPushButton* Command1;
};

} // namespace vb
