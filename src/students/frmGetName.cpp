#include "students/frmGetName.h"

#include "app/AppContext.h"
#include "app/AppState.h"
#include "app/Platform.h"
#include "students/StudentFiles.h"
#include "students/StudentWidgets.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vb {

namespace {
const QString NamesTitle = QStringLiteral("Student Names");
}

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

    txtAdd->installEventFilter(this);
    connect(cmdAdd, &QPushButton::clicked, this, &frmGetName::cmdAdd_Click);
    connect(cmdSelect, &QPushButton::clicked, this, &frmGetName::cmdSelect_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

bool frmGetName::load() {
    txtAdd->clear();
    txtAdd->hide();
    Label1->hide();
    ctx_.state.StudentName.clear();
    QStringList names;
    ctx_.platform.setBusy(true);
    const QString error = ReadStudentNames(ctx_.platform.files(), ctx_.state.DataFolder, names);
    ctx_.platform.setBusy(false);
    if (!error.isEmpty()) {
        ctx_.platform.messageBox(error, NamesTitle, MsgIcon::Critical, MsgButtons::Ok);
        return false;
    }
    List1->clear();
    for (const QString& name : names)
        AddSorted(List1, name);
    return true;
}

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

bool frmGetName::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtAdd && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter never reaches the dialog's buttons from here; on a
            // text of fewer than two characters it does nothing.
            txtAdd_Enter();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmGetName::cmdAdd_Click() {
    txtAdd->show();
    Label1->show();
    txtAdd->setFocus();
}

void frmGetName::txtAdd_Enter() {
    const QString typed = txtAdd->text();
    // A text of blanks alone is no name.
    if (typed.size() < 2 || typed.trimmed().isEmpty())
        return;
    const QStringList list = ListTexts(List1);
    const int duplicate = FindDuplicateName(list, typed);
    if (duplicate < 0) {
        const QString refusal = NameRefusal(typed);
        if (!refusal.isEmpty()) {
            // The text stays for the user to mend.
            ctx_.platform.messageBox(refusal, QStringLiteral("Name Not Accepted"),
                                     MsgIcon::Exclamation, MsgButtons::Ok);
            txtAdd->setFocus();
            return;
        }
        const int row = AddSorted(List1, typed);
        txtAdd->clear();
        ctx_.platform.setBusy(true);
        const QString error =
            WriteStudentNames(ctx_.platform.files(), ctx_.state.DataFolder, ListTexts(List1));
        ctx_.platform.setBusy(false);
        if (!error.isEmpty()) {
            // The list shows what the names file holds.
            delete List1->takeItem(row);
            ctx_.platform.messageBox(error, NamesTitle, MsgIcon::Critical, MsgButtons::Ok);
        }
    } else {
        ctx_.platform.messageBox(QStringLiteral("Your name has already been added"),
                                 QStringLiteral("Duplicate Name"), MsgIcon::Information,
                                 MsgButtons::Ok);
        txtAdd->clear();
        List1->setCurrentRow(duplicate);
    }
    cmdAdd->setFocus();
    txtAdd->hide();
    Label1->hide();
}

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
