#pragma once

#include "students/NameChanges.h"
#include "widgets/UnsavedWork.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace vb {

struct AppContext;

// "Add or Edit User Names": keeps the list of students. Changes stay in the
// list, and are noted in the order made, until Save applies them to the
// names file as it stands then (names added on other computers meanwhile
// stay) and marks the scores of every student deleted, and gives a renamed
// student's scores the new name; Cancel leaves both files as they were.
// Modeless, and deleted when it closes.
class NamesEditorWindow : public QDialog, public UnsavedWork {
    Q_OBJECT
public:
    NamesEditorWindow(AppContext& ctx, QWidget* parent);

    // The Load event: fills the list from the names file. False, after a
    // message, when the file cannot be read; the dialog must then not be
    // shown, lest Save replace the names that could not be read.
    bool load();

    // The changes of this visit so far, in the order made; none at opening.
    const QList<NameChange>& changes() const { return changes_; }

    // Unsaved: the list differs from the names read, or a name is typed in
    // the box.
    bool hasUnsavedWork() const override;
    QString unsavedWorkName() const override { return QStringLiteral("the student names"); }
    // A name typed in the box is taken as Enter takes it, then Save.
    bool saveUnsavedWork() override;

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

    QList<NameChange> changes_;
    // The name taken out by Edit and not yet put back by Enter.
    QString editing_;
    QStringList namesRead_;
};

} // namespace vb
