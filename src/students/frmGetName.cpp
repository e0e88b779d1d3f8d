/*
 * Lets the user pick a student or add one, and leaves the choice in the shared application state.
 * load() comes before showing: it clears StudentName and fills List1 from the names file. A typed
 * name that passes CheckTypedName joins the list, and the whole list is then written out, so the
 * list is the source of what the file will hold. Only cmdSelect_Click sets StudentName; Cancel
 * leaves it empty.
 */
#include "students/frmGetName.h"

#include "app/AppContext.h"
#include "app/AppState.h"
#include "app/Platform.h"
#include "students/StudentFiles.h"
#include "students/StudentWidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vb {

frmGetName::frmGetName(AppContext& ctx, QWidget* parent)
    : QDialog(parent), ctx_(ctx), List1(new QListWidget(this)),
      cmdAdd(new QPushButton(QStringLiteral("&Add"), this)),
      cmdSelect(new QPushButton(QStringLiteral("&Save"), this)),
      cmdExit(new QPushButton(QStringLiteral("&Cancel"), this)), txtAdd(new QLineEdit(this)),
      Label1(new QLabel(QStringLiteral("Type your name below and press ENTER"), this)) {
    setObjectName(QStringLiteral("frmGetName"));
    setWindowTitle(QStringLiteral("Select or Add your Name"));
    setSizeGripEnabled(true);
    List1->setObjectName(QStringLiteral("List1"));
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    txtAdd->setObjectName(QStringLiteral("txtAdd"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(QStringLiteral("color: blue"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAdd);
    buttons->addWidget(cmdSelect);
    buttons->addWidget(cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List1);
    layout->addWidget(Label1);
    layout->addWidget(txtAdd);
    layout->addLayout(buttons);
    resize(340, 300);

    // Enter never reaches the dialog's buttons from the name box.
    OnEnter(txtAdd, [this] { txtAdd_Enter(); });
    connect(cmdAdd, &QPushButton::clicked, this, &frmGetName::cmdAdd_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmGetName::cmdSelect_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmGetName::load() {
    txtAdd->clear();
    txtAdd->hide();
    Label1->hide();
    // Cleared before reading, so StudentName is empty even when the load fails, and a cancelled
    // dialog does not leave an earlier student in place.
    ctx_.state.StudentName.clear();
    return LoadNameList(ctx_, List1);
}

// Changes the button and its caption but not the list. When adding is allowed again the name box
// remains hidden until cmdAdd_Click.
void frmGetName::setAddAllowed(bool allowed) {
    cmdAdd->setVisible(allowed);
    if (!allowed)
        txtAdd->hide();
    cmdSelect->setText(allowed ? QStringLiteral("&Save") : QStringLiteral("&OK"));
}

void frmGetName::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

void frmGetName::cmdAdd_Click() {
    txtAdd->show();
    Label1->show();
    txtAdd->setFocus();
}

void frmGetName::txtAdd_Enter() {
    // A refused name keeps its text and the open box, so it can be corrected; a duplicate is
    // cleared, with the listed entry already selected by CheckTypedName.
    switch (CheckTypedName(ctx_, List1, txtAdd)) {
    case TypedName::Ignored:
    case TypedName::Refused:
        return;
    case TypedName::Duplicate:
        txtAdd->clear();
        break;
    case TypedName::Accepted: {
        // The name must be in the list before the write, which takes its names from there. The row
        // is kept so that a failed write can take out this same entry; nothing else changes the
        // list in between.
        const int row = AddSorted(List1, txtAdd->text());
        txtAdd->clear();
        ctx_.platform.setBusy(true);
        const QString error =
            WriteStudentNames(ctx_.platform.files(), ctx_.state.DataFolder, ListTexts(List1));
        // Ended before the error is examined, so the message box does not open in the busy state.
        ctx_.platform.setBusy(false);
        if (!error.isEmpty()) {
            // The list shows what the names file holds.
            delete List1->takeItem(row);
            ctx_.platform.messageBox(error, QStringLiteral("Student Names"), MsgIcon::Critical,
                                     MsgButtons::Ok);
        }
        break;
    }
    }
    // The focus goes to Add while the box is still visible; once hidden, the focused box would
    // lose it to a widget of Qt's choosing.
    cmdAdd->setFocus();
    txtAdd->hide();
    Label1->hide();
}

// With no row selected the dialog stays open and StudentName stays empty. Otherwise the name is
// stored before accept(), so it is there when the caller sees the result.
void frmGetName::cmdSelect_Click() {
    const int row = SelectedRow(List1);
    if (row < 0) {
        ctx_.platform.messageBox(
            QStringLiteral("You must select (highlight) a name before clicking on SAVE."),
            QStringLiteral("No Name Selected"), MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    ctx_.state.StudentName = List1->item(row)->text();
    accept();
}

} // namespace vb
