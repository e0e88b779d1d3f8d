/*
 * Edits the list of students in memory and writes it out only on Save. load() fills List1; adding,
 * editing and deleting then change that list alone, and the last deletion is remembered in
 * DeletedName. cmdQuit_Click, behind the Save button, writes the whole list to the names file
 * first and then marks the deleted student's scores. Cancel rejects without writing anything.
 */
#include "students/frmAddName.h"

#include "app/AppContext.h"
#include "app/AppState.h"
#include "app/Platform.h"
#include "students/StudentFiles.h"
#include "students/StudentWidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace vb {

frmAddName::frmAddName(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), List1(new QListWidget(this)),
      cmdAdd(new QPushButton(QStringLiteral("&Add"), this)),
      cmdEdit(new QPushButton(QStringLiteral("&Edit"), this)),
      cmdDelete(new QPushButton(QStringLiteral("&Delete"), this)),
      cmdQuit(new QPushButton(QStringLiteral("&Save"), this)),
      cmdExit(new QPushButton(QStringLiteral("&Cancel"), this)), txtAdd(new QLineEdit(this)),
      Label1(new QLabel(QStringLiteral("Type you name below and press ENTER"), this)) {
    setObjectName(QStringLiteral("frmAddName"));
    setWindowTitle(QStringLiteral("Add or Edit User Names"));
    // Closing destroys the dialog, through Save and Cancel as well, so it must be created with new
    // and a pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setSizeGripEnabled(true);
    List1->setObjectName(QStringLiteral("List1"));
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdEdit->setObjectName(QStringLiteral("cmdEdit"));
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    cmdQuit->setObjectName(QStringLiteral("cmdQuit"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    txtAdd->setObjectName(QStringLiteral("txtAdd"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: blue"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* buttons = new QGridLayout;
    buttons->addWidget(cmdAdd, 0, 0);
    buttons->addWidget(cmdEdit, 0, 1);
    buttons->addWidget(cmdDelete, 0, 2);
    buttons->addWidget(cmdQuit, 1, 0);
    buttons->addWidget(cmdExit, 1, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List1);
    layout->addWidget(Label1);
    layout->addWidget(txtAdd);
    layout->addLayout(buttons);
    resize(360, 340);

    // Without this, Enter in a line edit would press one of the dialog's auto-default buttons.
    OnEnter(txtAdd, [this] { txtAdd_Enter(); });
    connect(cmdAdd, &QPushButton::clicked, this, &frmAddName::cmdAdd_Click);
    connect(cmdEdit, &QPushButton::clicked, this, &frmAddName::cmdEdit_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmAddName::cmdDelete_Click);
    connect(cmdQuit, &QPushButton::clicked, this, &frmAddName::cmdQuit_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Only the prompt is hidden. The name box stays in view because cmdEdit_Click puts text into it
// without showing it first.
bool frmAddName::load() {
    txtAdd->clear();
    Label1->hide();
    return LoadNameList(ctx_, List1);
}

void frmAddName::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

void frmAddName::cmdAdd_Click() {
    Label1->show();
    txtAdd->setFocus();
}

// Ends with an empty box and the focus on Add, except when the name was ignored or refused; then
// the text stays for the user to correct.
void frmAddName::txtAdd_Enter() {
    switch (CheckTypedName(ctx_, List1, txtAdd)) {
    case TypedName::Ignored:
    case TypedName::Refused: // an edited name is not lost with the text
        return;
    case TypedName::Duplicate:
        break;
    case TypedName::Accepted:
        // Changes the list only; the names file waits for cmdQuit_Click.
        AddSorted(List1, txtAdd->text());
        break;
    }
    txtAdd->clear();
    Label1->hide();
    cmdAdd->setFocus();
}

// Moves the selected name from the list into the box, and Enter puts it back through txtAdd_Enter.
// As the entry is gone by then, an unchanged name is not reported as a duplicate of itself.
void frmAddName::cmdEdit_Click() {
    const int row = SelectedRow(List1);
    if (row < 0)
        return;
    // takeItem gives up ownership, so the pointer frees the item, after its text has been copied.
    std::unique_ptr<QListWidgetItem> item(List1->takeItem(row));
    txtAdd->setText(item->text());
    txtAdd->setFocus();
}

// The scores are not touched here; the name is kept for cmdQuit_Click to mark them once the names
// file is written.
void frmAddName::cmdDelete_Click() {
    const int row = SelectedRow(List1);
    if (row < 0)
        return;
    std::unique_ptr<QListWidgetItem> item(List1->takeItem(row));
    DeletedName = item->text();
}

// Both file routines return an error text, empty on success. The busy state is ended on each path
// before a message box opens.
void frmAddName::cmdQuit_Click() {
    ctx_.platform.setBusy(true);
    const QString error =
        WriteStudentNames(ctx_.platform.files(), ctx_.state.DataFolder, ListTexts(List1));
    if (!error.isEmpty()) {
        ctx_.platform.setBusy(false);
        // The dialog stays open with its changes, for another try or Cancel;
        // no score is marked while the names file still lists the student.
        ctx_.platform.messageBox(error, QStringLiteral("Student Names"), MsgIcon::Critical,
                                 MsgButtons::Ok);
        return;
    }
    // Stays empty when no name was deleted, so a Save after mere additions or edits shows no score
    // message.
    QString marking;
    if (!DeletedName.isEmpty())
        marking = MarkScoresDeleted(ctx_.platform.files(), ctx_.state.DataFolder, DeletedName);
    ctx_.platform.setBusy(false);
    // By now the names file is written, so a failure to mark the scores is reported but does not
    // keep the dialog open.
    if (!marking.isEmpty())
        ctx_.platform.messageBox(marking, QStringLiteral("Test Scores"), MsgIcon::Critical,
                                 MsgButtons::Ok);
    accept();
}

} // namespace vb
