#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vb {

struct AppContext;

// "Select or Add your Name": picks a student for a score, or adds one. Every
// added name is written to the names file at once.
class StudentNameDialog : public QDialog {
    Q_OBJECT
public:
    StudentNameDialog(AppContext& ctx, QWidget* parent);

    // The Load event: forgets an earlier choice and fills the list from the
    // names file. False, after a message, when the names file cannot be read; the
    // dialog must then not be shown, lest an added name replace the names
    // that could not be read.
    bool load();
    // View Test Scores shows the dialog without its Add button, "&OK" in
    // place of "&Save".
    void setAddAllowed(bool allowed);

    // The student chosen by Save (or OK); empty when none was chosen.
    const QString& chosenName() const { return chosenName_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdAdd_Click();
    void txtAdd_Enter();
    void cmdSelect_Click();

    AppContext& ctx_;
    QListWidget* List1_;
    QPushButton* cmdAdd_;
    QPushButton* cmdSelect_;
    QPushButton* cmdExit_;
    QLineEdit* txtAdd_;
    QLabel* Label1_;

    QString chosenName_;
};

} // namespace vb
