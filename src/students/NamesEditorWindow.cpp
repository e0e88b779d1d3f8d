/*
 * Keeps a visit's additions, edits and deletions of names in memory until Save. load() has to run
 * before the dialog is shown: it fills the list and keeps a copy in namesRead_, against which
 * hasUnsavedWork() compares. The button and Enter handlers alter the list and append entries to
 * changes_, while editing_ holds a name taken out by Edit until it is put back or given up. Saving
 * hands over the recorded changes, not the list itself, so their order matters.
 */
#include "students/NamesEditorWindow.h"

#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/Platform.h"
#include "students/NameChanges.h"
#include "students/StudentWidgets.h"
#include "widgets/HelpKey.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace vb {

// The Save caption sits on cmdQuit_ and the Cancel caption on cmdExit_. Cancel goes straight to
// QDialog::reject, so changes_ is simply dropped with the dialog.
NamesEditorWindow::NamesEditorWindow(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), List1_(new QListWidget(this)),
      cmdAdd_(new QPushButton(QStringLiteral("&Add"), this)),
      cmdEdit_(new QPushButton(QStringLiteral("&Edit"), this)),
      cmdDelete_(new QPushButton(QStringLiteral("&Delete"), this)),
      cmdQuit_(new QPushButton(QStringLiteral("&Save"), this)),
      cmdExit_(new QPushButton(QStringLiteral("&Cancel"), this)), txtAdd_(new QLineEdit(this)),
      Label1_(new QLabel(QStringLiteral("Type you name below and press ENTER"), this)) {
    setObjectName(QStringLiteral("frmAddName"));
    SetHelpTopic(this, NamesHelpTopic);
    setWindowTitle(QStringLiteral("Add or Edit User Names"));
    // The dialog frees itself on closing, so it must be created with new and a plain pointer to it
    // must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSizeGripEnabled(true);
    List1_->setObjectName(QStringLiteral("List1"));
    cmdAdd_->setObjectName(QStringLiteral("cmdAdd"));
    cmdEdit_->setObjectName(QStringLiteral("cmdEdit"));
    cmdDelete_->setObjectName(QStringLiteral("cmdDelete"));
    cmdQuit_->setObjectName(QStringLiteral("cmdQuit"));
    cmdExit_->setObjectName(QStringLiteral("cmdExit"));
    txtAdd_->setObjectName(QStringLiteral("txtAdd"));
    Label1_->setObjectName(QStringLiteral("Label1"));
    SetTextColour(Label1_, Qt::blue);
    List1_->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* buttons = new QGridLayout;
    buttons->addWidget(cmdAdd_, 0, 0);
    buttons->addWidget(cmdEdit_, 0, 1);
    buttons->addWidget(cmdDelete_, 0, 2);
    buttons->addWidget(cmdQuit_, 1, 0);
    buttons->addWidget(cmdExit_, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List1_);
    layout->addWidget(Label1_);
    layout->addWidget(txtAdd_);
    layout->addLayout(buttons);
    resize(360, 340);

    OnEnter(txtAdd_, [this] { txtAdd_Enter(); });
    connect(cmdAdd_, &QPushButton::clicked, this, &NamesEditorWindow::cmdAdd_Click);
    connect(cmdEdit_, &QPushButton::clicked, this, &NamesEditorWindow::cmdEdit_Click);
    connect(cmdDelete_, &QPushButton::clicked, this, &NamesEditorWindow::cmdDelete_Click);
    connect(cmdQuit_, &QPushButton::clicked, this, &NamesEditorWindow::cmdQuit_Click);
    connect(cmdExit_, &QPushButton::clicked, this, &QDialog::reject);
}

bool NamesEditorWindow::load() {
    txtAdd_->clear();
    Label1_->hide();
    const bool loaded = LoadNameList(ctx_, List1_);
    // Taken from the widget once it is filled, so that hasUnsavedWork() compares list texts with
    // list texts.
    namesRead_ = ListTexts(List1_);
    return loaded;
}

// Taking a name out with Edit already makes the list differ, before anything is typed. Blanks
// alone in the box do not count.
bool NamesEditorWindow::hasUnsavedWork() const {
    return isVisible() && (ListTexts(List1_) != namesRead_ || !txtAdd_->text().trimmed().isEmpty());
}

// cmdQuit_Click() does not read the box, so typed text is entered first. txtAdd_Enter() empties
// the box for an accepted or duplicate name; text still there was refused or ignored, and the save
// is not attempted.
bool NamesEditorWindow::saveUnsavedWork() {
    if (!txtAdd_->text().trimmed().isEmpty()) {
        txtAdd_Enter();
        if (!txtAdd_->text().trimmed().isEmpty())
            return false;
    }
    cmdQuit_Click();
    // A failed save returns before accept(), so the result is not Accepted. Deletion on close
    // waits for the event loop, so the object still exists here.
    return result() == QDialog::Accepted;
}

void NamesEditorWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

void NamesEditorWindow::cmdAdd_Click() {
    Label1_->show();
    txtAdd_->setFocus();
}

// After Edit has taken out Ann, entering Anna records a Rename from Ann to Anna, and entering Bob,
// already listed, records a Remove of Ann. With nothing being edited, Anna is an Add and Bob
// records nothing.
void NamesEditorWindow::txtAdd_Enter() {
    switch (CheckTypedName(ctx_, List1_, txtAdd_)) {
    case TypedName::Ignored:
    case TypedName::Refused: // an edited name is not lost with the text
        return;
    case TypedName::Duplicate:
        // An edited name given up for one that is listed already.
        if (!editing_.isEmpty())
            changes_.append({NameChange::Remove, editing_, QString()});
        editing_.clear();
        break;
    case TypedName::Accepted:
        if (editing_.isEmpty())
            changes_.append({NameChange::Add, txtAdd_->text(), QString()});
        else
            changes_.append({NameChange::Rename, editing_, txtAdd_->text()});
        // Left set, this would turn the next name typed into a rename of the same entry.
        editing_.clear();
        AddSorted(List1_, txtAdd_->text());
        break;
    }
    txtAdd_->clear();
    Label1_->hide();
    cmdAdd_->setFocus();
}

void NamesEditorWindow::cmdEdit_Click() {
    const int row = SelectedRow(List1_);
    if (row < 0)
        return;
    // takeItem() passes ownership to the caller; the pointer frees the item when the handler ends,
    // after its text is copied.
    std::unique_ptr<QListWidgetItem> item(List1_->takeItem(row));
    // A name edited before and not put back leaves the list.
    if (!editing_.isEmpty())
        changes_.append({NameChange::Remove, editing_, QString()});
    // Must follow the append above: overwritten earlier, the previous name would never be recorded
    // as removed and would stay in the file.
    editing_ = item->text();
    txtAdd_->setText(item->text());
    txtAdd_->setFocus();
}

void NamesEditorWindow::cmdDelete_Click() {
    const int row = SelectedRow(List1_);
    if (row < 0)
        return;
    std::unique_ptr<QListWidgetItem> item(List1_->takeItem(row));
    // Unlike Remove, this kind also marks the student's scores. editing_ is left alone, so a name
    // being edited can still be put back.
    changes_.append({NameChange::Delete, item->text(), QString()});
}

// The pending Remove goes into a local copy. After a failed save the name can still be put back
// with Enter, and a second try does not carry the removal twice.
void NamesEditorWindow::cmdQuit_Click() {
    // An entry taken out by Edit and not put back leaves the list; its
    // scores stay.
    QList<NameChange> changes = changes_;
    if (!editing_.isEmpty())
        changes.append({NameChange::Remove, editing_, QString()});
    const QString title = QStringLiteral("Student Names");
    const FileResult<SavedNames> saved = RunOnSharedFiles(ctx_, title, [this, &changes] {
        return SaveNameChanges(ctx_.platform.files(), ctx_.state.Program.DataFolder, changes);
    });
    if (!saved) {
        // The dialog stays open with its changes, for another try or Cancel;
        // no score is marked while the names file still lists the student.
        ctx_.platform.messageBox(
            saved.error().busy ? QStringLiteral("The list of names was not saved. Your "
                                                "changes are still in the list: Save "
                                                "again in a moment.")
                               : saved.error().message,
            title, saved.error().busy ? MsgIcon::Exclamation : MsgIcon::Critical, MsgButtons::Ok);
        return;
    }
    if (!saved->scoresError.isEmpty())
        ctx_.platform.messageBox(saved->scoresError, QStringLiteral("Test Scores"),
                                 MsgIcon::Critical, MsgButtons::Ok);
    // Reached even after a scoresError message, since the visit is then held in the journal and
    // nothing is left to retry here.
    accept();
}

} // namespace vb
