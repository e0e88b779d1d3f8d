#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vb {

struct AppContext;

// "Add or Edit User Names": keeps the list of students. Changes stay in the
// list until Save writes the names file and marks the scores of the student
// deleted last; Cancel leaves both files as they were. Modeless, and deleted
// when it closes.
class frmAddName : public QDialog {
    Q_OBJECT
public:
    frmAddName(AppContext& ctx, QWidget* parent);

    // The Load event: fills the list from the names file. False, after a
    // message, when the file cannot be read; the dialog must then not be
    // shown, lest Save replace the names that could not be read.
    bool load();

    // The entry deleted last while the dialog is open; empty at opening.
    const QString& deletedName() const { return deletedName_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdAdd_Click();
    void txtAdd_Enter();
    void cmdEdit_Click();
    void cmdDelete_Click();
    void cmdQuit_Click();

    AppContext& ctx_;
    QListWidget* List1_;
    QPushButton* cmdAdd_;
    QPushButton* cmdEdit_;
    QPushButton* cmdDelete_;
    QPushButton* cmdQuit_;
    QPushButton* cmdExit_;
    QLineEdit* txtAdd_;
    QLabel* Label1_;

    QString deletedName_;
};

} // namespace vb
