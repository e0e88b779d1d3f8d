#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vb {

struct AppContext;

// "Select or Add your Name": picks a student for a score, or adds one. The
// chosen name is left in StudentName (empty when none was chosen). Every
// added name is written to the names file at once.
class frmGetName : public QDialog {
    Q_OBJECT
public:
    frmGetName(AppContext& ctx, QWidget* parent);

    // The Load event: empties StudentName and fills the list from the names
    // file. False, after a message, when the names file cannot be read; the
    // dialog must then not be shown, lest an added name replace the names
    // that could not be read.
    bool load();
    // View Test Scores shows the dialog without its Add button, "&OK" in
    // place of "&Save".
    void setAddAllowed(bool allowed);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdAdd_Click();
    void txtAdd_Enter();
    void cmdSelect_Click();

    AppContext& ctx_;
    QListWidget* List1;
    QPushButton* cmdAdd;
    QPushButton* cmdSelect;
    QPushButton* cmdExit;
    QLineEdit* txtAdd;
    QLabel* Label1;
};

} // namespace vb
