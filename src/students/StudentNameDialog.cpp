/*
 * Shows a sorted list of student names, from which one is picked or to which a new one is added.
 * load() must succeed before the dialog is shown: it resets the controls and fills List1_. Typed
 * text passes CheckTypedName, then AddStudentName puts it in the names file, and the list is
 * brought into line with the names that call returns. cmdSelect_Click keeps the highlighted name
 * in chosenName_ and accepts; Cancel rejects and leaves it empty, as load() left it.
 */
#include "students/StudentNameDialog.h"

#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/Platform.h"
#include "students/NamesFile.h"
#include "students/StudentWidgets.h"
#include "widgets/HelpKey.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vb {

StudentNameDialog::StudentNameDialog(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), List1_(new QListWidget(this)),
      cmdAdd_(new QPushButton(QStringLiteral("&Add"), this)),
      cmdSelect_(new QPushButton(QStringLiteral("&Save"), this)),
      cmdExit_(new QPushButton(QStringLiteral("&Cancel"), this)), txtAdd_(new QLineEdit(this)),
      Label1_(new QLabel(QStringLiteral("Type your name below and press ENTER"), this)) {
    setObjectName(QStringLiteral("frmGetName"));
    SetHelpTopic(this, NamesHelpTopic);
    setWindowTitle(QStringLiteral("Select or Add your Name"));
    setSizeGripEnabled(true);
    List1_->setObjectName(QStringLiteral("List1"));
    cmdAdd_->setObjectName(QStringLiteral("cmdAdd"));
    cmdSelect_->setObjectName(QStringLiteral("cmdSelect"));
    cmdExit_->setObjectName(QStringLiteral("cmdExit"));
    txtAdd_->setObjectName(QStringLiteral("txtAdd"));
    Label1_->setObjectName(QStringLiteral("Label1"));
    SetTextColour(Label1_, Qt::blue);
    List1_->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAdd_);
    buttons->addWidget(cmdSelect_);
    buttons->addWidget(cmdExit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List1_);
    layout->addWidget(Label1_);
    layout->addWidget(txtAdd_);
    layout->addLayout(buttons);
    resize(340, 300);

    // Enter never reaches the dialog's buttons from the name box.
    OnEnter(txtAdd_, [this] { txtAdd_Enter(); });
    connect(cmdAdd_, &QPushButton::clicked, this, &StudentNameDialog::cmdAdd_Click);
    connect(cmdSelect_, &QPushButton::clicked, this, &StudentNameDialog::cmdSelect_Click);
    connect(cmdExit_, &QPushButton::clicked, this, &QDialog::reject);
}

bool StudentNameDialog::load() {
    txtAdd_->clear();
    txtAdd_->hide();
    Label1_->hide();
    // Cleared before the file is read, so a reused dialog that is cancelled, or whose load fails,
    // does not report the earlier student.
    chosenName_.clear();
    return LoadNameList(ctx_, List1_);
}

// load() touches neither the Add button nor this caption, so the setting outlasts a reload.
// Allowing adding again brings back the button alone; the name box stays hidden until cmdAdd_Click
// shows it.
void StudentNameDialog::setAddAllowed(bool allowed) {
    cmdAdd_->setVisible(allowed);
    if (!allowed)
        txtAdd_->hide();
    cmdSelect_->setText(allowed ? QStringLiteral("&Save") : QStringLiteral("&OK"));
}

void StudentNameDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

void StudentNameDialog::cmdAdd_Click() {
    txtAdd_->show();
    Label1_->show();
    txtAdd_->setFocus();
}

void StudentNameDialog::txtAdd_Enter() {
    // After Ignored or Refused the box stays open with its text; the other outcomes end at the
    // foot of the method, where the box is put away.
    switch (CheckTypedName(ctx_, List1_, txtAdd_)) {
    case TypedName::Ignored:
    case TypedName::Refused:
        return;
    case TypedName::Duplicate:
        txtAdd_->clear();
        break;
    case TypedName::Accepted: {
        // Added to the names file as it stands now: the duplicate test runs
        // against the file, and names added elsewhere meanwhile stay.
        const QString typed = txtAdd_->text();
        // The text was copied first, since the add, the messages and the search below still need
        // it.
        txtAdd_->clear();
        const QString title = QStringLiteral("Student Names");
        const FileResult<AddedName> added = RunOnSharedFiles(ctx_, title, [this, &typed] {
            return AddStudentName(ctx_.platform.files(), ctx_.state.Program.DataFolder, typed);
        });
        if (!added) {
            // The list shows what the names file holds.
            ctx_.platform.messageBox(
                added.error().busy
                    ? QStringLiteral("The name %1 was not added.").arg(typed.trimmed())
                    : added.error().message,
                title, added.error().busy ? MsgIcon::Exclamation : MsgIcon::Critical,
                MsgButtons::Ok);
            break;
        }
        // Put in before the sync so the entry shows the text as typed; SyncNameList adds only
        // names it does not find in the list.
        if (!added->duplicate)
            AddSorted(List1_, typed);
        // Runs for a duplicate too. CheckTypedName found no such name in the list, so the match
        // came from the file and must be listed before its row can be selected.
        SyncNameList(List1_, added->names);
        if (added->duplicate) {
            ctx_.platform.messageBox(QStringLiteral("Your name has already been added"),
                                     QStringLiteral("Duplicate Name"), MsgIcon::Information,
                                     MsgButtons::Ok);
            List1_->setCurrentRow(FindDuplicateName(ListTexts(List1_), typed));
        }
        break;
    }
    }
    // Focus moves before the box is hidden; hiding the focused widget would make Qt pass the focus
    // on to another one by itself.
    cmdAdd_->setFocus();
    txtAdd_->hide();
    Label1_->hide();
}

void StudentNameDialog::cmdSelect_Click() {
    const int row = SelectedRow(List1_);
    if (row < 0) {
        ctx_.platform.messageBox(
            QStringLiteral("You must select (highlight) a name before clicking on SAVE."),
            QStringLiteral("No Name Selected"), MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    // Stored before accept(), so the name is in place when the caller learns of the result.
    chosenName_ = List1_->item(row)->text();
    accept();
}

} // namespace vb
