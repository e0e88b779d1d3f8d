/*
 * Edits the conjugation table of the shared AppState one entry at a time, in seven boxes: the
 * infinitive and six forms. QuestionNumber is the zero-based index of the entry shown and
 * EntryCount the number of entries. Edits are copied into the table as they are typed, so moving
 * to another entry only has to change the index, refill the boxes and then set the focus, in that
 * order. frmForm5 prepares the state before opening this window. Saving writes the table through
 * SaveLibrary, and the main menus come back when the window closes.
 */
#include "builder/frmForm8.h"

#include "app/AppState.h"
#include "app/Platform.h"
#include "app/Shell.h"
#include "builder/BuilderRules.h"
#include "builder/BuilderWidgets.h"
#include "library/LibraryWriter.h"
#include "quiz/AnswerEditing.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace vb {

frmForm8* frmForm8::open(AppContext ctx, int helpTopic) {
    auto* window = new frmForm8(ctx, helpTopic);
    QMdiSubWindow* sub = ctx.shell.workspace()->addSubWindow(
        window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::MSWindowsFixedSizeDialogHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setProperty(HelpTopicProperty, helpTopic);
    sub->setWindowTitle(window->windowTitle());
    // The window is shown and fitted to its contents first, and that size is then fixed. Fixing it
    // earlier would freeze a size that does not fit.
    sub->showNormal();
    sub->adjustSize();
    sub->setFixedSize(sub->size());
    sub->move(0, 0);
    window->focusBox(0);
    return window;
}

frmForm8::frmForm8(AppContext ctx, int helpTopic) : ctx_(ctx) {
    setObjectName(QStringLiteral("frmForm8"));
    setWindowTitle(QStringLiteral("Library Builder"));
    setFont(BoldFont(font(), 8.25));
    setProperty(HelpTopicProperty, helpTopic);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(Frame1);

    // Makes an entry box with blue text on the button colour, and installs the filter that handles
    // Enter, the focus and the caret.
    auto box = [this](const QString& name, double points) {
        auto* b = new QLineEdit(Frame1);
        b->setObjectName(name);
        b->setFont(BoldFont(font(), points));
        QPalette p = b->palette();
        p.setColor(QPalette::Text, Qt::blue);
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        b->setPalette(p);
        b->installEventFilter(this);
        return b;
    };
    Boxes[0] = box(QStringLiteral("Infinitive"), 24);
    grid->addWidget(Boxes[0], 0, 0, 1, 4);
    // Box i belongs to PersonLabels[i - 1], because Boxes[0] is the infinitive, which has no
    // person label.
    for (int i = 1; i <= 6; ++i) {
        Boxes[static_cast<size_t>(i)] = box(QStringLiteral("Text%1").arg(i), 12);
        auto* label = new QLabel(QStringLiteral("Label%1").arg(i), Frame1);
        label->setObjectName(QStringLiteral("Label%1").arg(i));
        PersonLabels[static_cast<size_t>(i - 1)] = label;
        // Singular forms on the left, plural forms on the right.
        const int row = 1 + (i - 1) % 3;
        // Integer division picks the half: i = 2 gives row 2, column 0, and i = 5 gives row 2,
        // column 2. The box stands one column to the right of its label.
        const int column = (i - 1) / 3 * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(Boxes[static_cast<size_t>(i)], row, column + 1);
    }
    for (int i = 0; i < 7; ++i) {
        QLineEdit* b = Boxes[static_cast<size_t>(i)];
        // textEdited comes from typing but not from setText. Filling the boxes in showCurrentEntry
        // therefore writes nothing back, and specialKey has to store its change itself.
        connect(b, &QLineEdit::textEdited, this, [this, i] { storeBox(i); });
        if (i > 0)
            setTabOrder(Boxes[static_cast<size_t>(i - 1)], b);
    }
    Label7 = new QLabel(Frame1);
    Label7->setObjectName(QStringLiteral("Label7"));
    SetTextColour(Label7, "red");
    grid->addWidget(Label7, 4, 0, 1, 4);
    auto* keys = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        auto* key = NamedButton(Frame1, QStringLiteral("Command%1").arg(i + 1),
                                QStringLiteral("K%1").arg(i + 1));
        key->setFont(BoldFont(font(), 12));
        connect(key, &QPushButton::clicked, this, [this, i] { specialKey(i); });
        keys->addWidget(key, i / 4, i % 4);
        Keys[static_cast<size_t>(i)] = key;
    }
    grid->addLayout(keys, 5, 0, 1, 4);

    auto button = [this](const char* name, const QString& caption, void (frmForm8::*slot)()) {
        auto* b = NamedButton(this, QString::fromLatin1(name), caption);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    cmdAdd = button("cmdAdd", QStringLiteral("&Add"), &frmForm8::add);
    cmdDelete = button("cmdDelete", QStringLiteral("&Delete"), &frmForm8::deleteEntry);
    cmdCancel = button("cmdCancel", QStringLiteral("&Cancel"), &frmForm8::cancel);
    cmdSave = button("cmdSave", QStringLiteral("&Save"), &frmForm8::save);
    cmdPrior = button("cmdPrior", QStringLiteral("&Prior"), &frmForm8::prior);
    cmdFirst = button("cmdFirst", QStringLiteral("&First"), &frmForm8::first);
    cmdNext = button("cmdNext", QStringLiteral("&Next"), &frmForm8::next);
    cmdLast = button("cmdLast", QStringLiteral("&Last"), &frmForm8::last);

    auto* navigation = new QGridLayout;
    navigation->addWidget(cmdPrior, 0, 0);
    navigation->addWidget(cmdFirst, 0, 1);
    navigation->addWidget(cmdNext, 1, 0);
    navigation->addWidget(cmdLast, 1, 1);
    auto* actions = new QHBoxLayout;
    actions->addWidget(cmdAdd);
    actions->addWidget(cmdDelete);
    actions->addWidget(cmdCancel);
    actions->addWidget(cmdSave);
    actions->addStretch();
    actions->addLayout(navigation);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(actions);

    // Opening the window.
    AppState& state = ctx_.state;
    CurrentBox = 0;
    for (size_t i = 0; i < PersonLabels.size(); ++i)
        PersonLabels[i]->setText(state.PersonLabels[i]);
    for (size_t i = 0; i < Keys.size(); ++i)
        Keys[i]->setText(state.SpecialKeys[i]);
    // The table must be ready before showCurrentEntry reads the entry at QuestionNumber.
    PrepareConjugationTable(state);
    showCurrentEntry();
}

// QuestionNumber must be a valid table index, as it is not checked here. The caption counts from
// 1, so index 0 is shown as entry 1.
void frmForm8::showCurrentEntry() {
    const AppState& state = ctx_.state;
    const ConjugationEntry& entry = state.Conjugations[static_cast<size_t>(state.QuestionNumber)];
    for (int i = 0; i < 7; ++i)
        Boxes[static_cast<size_t>(i)]->setText(entry.text(i));
    Label7->setText(ConjugationCaption(state.QuestionNumber + 1, state.EntryCount));
}

// Moving the focus makes the box that had it store its text under the current QuestionNumber.
// After a change of entry, showCurrentEntry must therefore run first, or the old text would land
// in the new entry. CurrentBox is set directly because FocusIn comes only when the box really
// receives the focus.
void frmForm8::focusBox(int box) {
    Boxes[static_cast<size_t>(box)]->setFocus();
    CurrentBox = box;
}

// Runs on each edit and again when a box loses the focus, so save() can read the table without
// collecting the boxes.
void frmForm8::storeBox(int box) {
    AppState& state = ctx_.state;
    if (state.QuestionNumber < 0 || state.QuestionNumber >= TableSlots)
        return; // after a save of an empty table, while the window closes
    state.Conjugations[static_cast<size_t>(state.QuestionNumber)].text(box) =
        Boxes[static_cast<size_t>(box)]->text();
}

// Gives 0 for the infinitive, 1 to 6 for the forms and -1 for any other object.
int frmForm8::boxNumber(const QObject* watched) const {
    for (int i = 0; i < 7; ++i)
        if (Boxes[static_cast<size_t>(i)] == watched)
            return i;
    return -1;
}

bool frmForm8::eventFilter(QObject* watched, QEvent* event) {
    const int box = boxNumber(watched);
    if (box >= 0) {
        switch (event->type()) {
        case QEvent::FocusIn:
            CurrentBox = box;
            break;
        case QEvent::FocusOut:
            // One caret and selection serve all boxes. A click on a special key leaves CurrentBox
            // alone, so these values still belong to that box when specialKey runs.
            CaretOf(Boxes[static_cast<size_t>(box)], CaretPosition, SelectionLength);
            storeBox(box);
            break;
        case QEvent::KeyPress:
            if (IsEnterKey(event)) {
                enterInBox(box);
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Enter walks through the boxes and then on to the next entry. In box 6 with 4 entries, index 1
// leads to index 2, while index 3, the last, adds a new entry. A refused text keeps the focus in
// its box.
void frmForm8::enterInBox(int box) {
    // A text a library cannot hold is refused while it can be corrected.
    const QString message = UnstorableTextMessage(Boxes[static_cast<size_t>(box)]->text());
    if (!message.isEmpty()) {
        ctx_.platform.messageBox(message, LibraryBuilderTitle, MsgIcon::Exclamation,
                                 MsgButtons::Ok);
        focusBox(box);
        return;
    }
    if (box < 6) {
        focusBox(box + 1);
        return;
    }
    // The form is stored now: the box loses the focus only after the next
    // entry is shown.
    storeBox(6);
    AppState& state = ctx_.state;
    if (state.QuestionNumber == state.EntryCount - 1) {
        add();
        return;
    }
    state.QuestionNumber += 1;
    showCurrentEntry();
    focusBox(0);
}

// Works on the box that last had the focus, as the click on the key has taken it away. The caret
// is set last because setText moves it to the end.
void frmForm8::specialKey(int key) {
    QLineEdit* box = Boxes[static_cast<size_t>(CurrentBox)];
    const EditedAnswer edited = InsertIntoAnswer(box->text(), CaretPosition, SelectionLength,
                                                 Keys[static_cast<size_t>(key)]->text());
    box->setText(edited.text);
    // Needed because setText does not send textEdited.
    storeBox(CurrentBox);
    focusBox(CurrentBox);
    box->setCursorPosition(edited.caret);
    // What the box would report when it next loses the focus.
    CaretPosition = edited.caret;
    SelectionLength = 0;
}

// Needs no test of the count, since index 0 is also the one shown when the table is empty.
void frmForm8::first() {
    ctx_.state.QuestionNumber = 0;
    showCurrentEntry();
    focusBox(0);
}

void frmForm8::last() {
    AppState& state = ctx_.state;
    // Without this test an empty table would give index -1, which showCurrentEntry cannot read.
    if (state.EntryCount > 0) {
        state.QuestionNumber = state.EntryCount - 1;
        showCurrentEntry();
    }
    focusBox(0);
}

// Stops at the first entry instead of wrapping round; the focus goes to the infinitive either way.
void frmForm8::prior() {
    AppState& state = ctx_.state;
    if (state.QuestionNumber > 0) {
        state.QuestionNumber -= 1;
        showCurrentEntry();
    }
    focusBox(0);
}

void frmForm8::next() {
    AppState& state = ctx_.state;
    // With no entries the right side is -1, so index 0 stays where it is.
    if (state.QuestionNumber < state.EntryCount - 1) {
        state.QuestionNumber += 1;
        showCurrentEntry();
    }
    focusBox(0);
}

// AddConjugation returns false when the table is full, and the entry shown then stays. Otherwise
// the boxes show the entry at which it leaves QuestionNumber.
void frmForm8::add() {
    if (!AddConjugation(ctx_.state)) {
        ctx_.platform.messageBox(ConjugationsFullMessage, ConjugationsFullTitle,
                                 MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    showCurrentEntry();
    focusBox(0);
}

// Changes the table in the state only; the library file is written by save().
void frmForm8::deleteEntry() {
    if (ctx_.state.EntryCount <= 0)
        return;
    DeleteConjugation(ctx_.state);
    showCurrentEntry();
    focusBox(0);
}

// Checks all entries, not just the one shown, before anything is written. The window closes only
// after a successful write.
void frmForm8::save() {
    AppState& state = ctx_.state;
    const int shown = state.QuestionNumber;
    const int count = state.EntryCount;
    int entry = -1;
    const QString unstorable = FirstUnstorableConjugation(state, count, entry);
    if (!unstorable.isEmpty()) {
        ctx_.platform.messageBox(unstorable, LibraryBuilderTitle, MsgIcon::Exclamation,
                                 MsgButtons::Ok);
        // The check has put the index of the refused entry into entry, so the teacher is taken
        // straight to it.
        state.QuestionNumber = entry;
        showCurrentEntry();
        focusBox(0);
        return;
    }
    // SaveLibrary gets the last index, not the one shown: with entry 2 of 5 on screen this goes
    // from 1 to 4, and a failed write sets it back to 1. An empty table gives -1, which storeBox
    // tolerates.
    state.QuestionNumber = count - 1;
    ctx_.platform.setBusy(true);
    const QString error = SaveLibrary(state, ctx_.platform.files());
    ctx_.platform.setBusy(false);
    if (!error.isEmpty()) {
        // Nothing is lost: the entries stay here and the file as it was.
        state.QuestionNumber = shown;
        state.EntryCount = count;
        ctx_.platform.messageBox(error, LibrarySaveErrorTitle, MsgIcon::Exclamation,
                                 MsgButtons::Ok);
        focusBox(0);
        return;
    }
    closeBuilder();
}

// Any answer but Yes returns to the infinitive box with the table unchanged.
void frmForm8::cancel() {
    if (ctx_.platform.messageBox(QuitWithoutSavingMessage, QuitWithoutSavingTitle,
                                 MsgIcon::Information, MsgButtons::YesNo) != MsgAnswer::Yes) {
        focusBox(0);
        return;
    }
    closeBuilder();
}

// Ends the whole builder, so the menus that frmForm5 disabled are set again here. The window is
// only scheduled for deletion, so ctx_ can still be read after the close.
void frmForm8::closeBuilder() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        deleteLater();
    SetMenusAfterBuilder(ctx_.shell);
}

} // namespace vb
