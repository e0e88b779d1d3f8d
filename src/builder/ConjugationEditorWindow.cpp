/*
 * Lets the teacher page through a table of verbs, seven boxes at a time, and saves it to the open
 * library. The window works on its own copy of the draft: typing goes from the box into the entry
 * at draft_.shown, and a move to another entry changes shown, refills the boxes and then sets the
 * focus. An event filter on the boxes tracks the current box and the caret, which the on-screen
 * keys use. Saving checks the texts, writes them and closes the window; a refusal leaves it open,
 * which saveUnsavedWork() reads from closed_.
 */
#include "builder/ConjugationEditorWindow.h"

#include "base/AnswerEditing.h"
#include "base/AppState.h"
#include "base/Platform.h"
#include "base/Shell.h"
#include "builder/BuilderCommands.h"
#include "builder/BuilderRules.h"
#include "library/LibraryWriter.h"
#include "widgets/SpeakButton.h"
#include "widgets/Widgets.h"

#include <QEvent>
#include <QFileInfo>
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

ConjugationEditorWindow* ConjugationEditorWindow::open(AppContext ctx, int helpTopic,
                                                       const LibraryDraft& draft) {
    auto* window = new ConjugationEditorWindow(ctx, helpTopic, draft);
    OpenChildWindow(ctx.shell, window, ChildPlacement::FixedAtTopLeft);
    window->focusBox(0);
    // The snapshot is taken after the constructor ran PrepareConjugationTable(), so the blank
    // entry made for an empty table counts as opened with, not as unsaved work.
    const LibraryDraft& opened = window->draft_;
    for (int i = 0; i < opened.verbCount && i < TableSlots; ++i)
        window->openedWith_.append(opened.conjugations[static_cast<size_t>(i)]);
    return window;
}

bool ConjugationEditorWindow::hasUnsavedWork() const {
    if (closed_)
        return false;
    QList<ConjugationEntry> now;
    for (int i = 0; i < draft_.verbCount && i < TableSlots; ++i)
        now.append(draft_.conjugations[static_cast<size_t>(i)]);
    // The boxes hold the shown verb as typed, before it is stored.
    const int shown = draft_.shown;
    // Fails when no entry is left, since the list is then empty; the comparison below still
    // reports the deletions.
    if (shown >= 0 && shown < now.size())
        for (int box = 0; box < 7; ++box)
            now[shown].text(box) = Boxes_[static_cast<size_t>(box)]->text();
    return now != openedWith_;
}

QString ConjugationEditorWindow::unsavedWorkName() const {
    return QFileInfo(ctx_.state.Library.LibraryPath).fileName();
}

bool ConjugationEditorWindow::saveUnsavedWork() {
    // The boxes show the current verb: it is saved as they hold it.
    for (int box = 0; box < 7; ++box)
        storeBox(box);
    save();
    // save() returns nothing; closed_ becomes true only in closeBuilder(), so false here means the
    // save was refused or failed and the window is still open.
    return closed_;
}

ConjugationEditorWindow::ConjugationEditorWindow(AppContext ctx, int helpTopic,
                                                 const LibraryDraft& draft)
    : ctx_(ctx), draft_(draft) {
    setObjectName(QStringLiteral("frmForm8"));
    setWindowTitle(QStringLiteral("Library Builder"));
    setFont(BoldFont(8.25, font()));
    setProperty(HelpTopicProperty, helpTopic);

    Frame1_ = new QGroupBox(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    auto* grid = new QGridLayout(Frame1_);

    auto box = [this](const QString& name, double points) {
        auto* b = new QLineEdit(Frame1_);
        b->setObjectName(name);
        b->setFont(BoldFont(points, font()));
        QPalette p = b->palette();
        p.setColor(QPalette::Text, Qt::blue);
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        b->setPalette(p);
        // eventFilter() sees this box's focus changes and Enter keys from here on.
        b->installEventFilter(this);
        return b;
    };
    Boxes_[0] = box(QStringLiteral("Infinitive"), 24);
    grid->addWidget(Boxes_[0], 0, 0, 1, 4);
    for (int i = 1; i <= 6; ++i) {
        Boxes_[static_cast<size_t>(i)] = box(QStringLiteral("Text%1").arg(i), 12);
        auto* label = new QLabel(QStringLiteral("Label%1").arg(i), Frame1_);
        label->setObjectName(QStringLiteral("Label%1").arg(i));
        PersonLabels_[static_cast<size_t>(i - 1)] = label;
        // Singular forms on the left, plural forms on the right.
        const int row = 1 + (i - 1) % 3;
        // Integer division picks the side: box 2 gives row 2 and column 0, box 5 gives row 2 and
        // column 2, each with its edit box one column further right.
        const int column = (i - 1) / 3 * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(Boxes_[static_cast<size_t>(i)], row, column + 1);
    }
    for (int i = 0; i < 7; ++i) {
        QLineEdit* b = Boxes_[static_cast<size_t>(i)];
        // textEdited reports typing but not setText(), so refilling the boxes in
        // showCurrentEntry() does not write a half-shown entry back into the table.
        connect(b, &QLineEdit::textEdited, this, [this, i] { storeBox(i); });
        if (i > 0)
            setTabOrder(Boxes_[static_cast<size_t>(i - 1)], b);
    }
    Label7_ = new QLabel(Frame1_);
    Label7_->setObjectName(QStringLiteral("Label7"));
    SetTextColour(Label7_, Qt::red);
    grid->addWidget(Label7_, 4, 0, 1, 4);
    auto* keys = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        auto* key = MakeKey(Frame1_, QStringLiteral("Command%1").arg(i + 1),
                            QStringLiteral("K%1").arg(i + 1));
        key->setFont(BoldFont(12, font()));
        connect(key, &QPushButton::clicked, this, [this, i] { specialKey(i); });
        keys->addWidget(key, i / 4, i % 4);
        Keys_[static_cast<size_t>(i)] = key;
    }
    grid->addLayout(keys, 5, 0, 1, 4);

    auto button = [this](const char* name, const QString& caption,
                         void (ConjugationEditorWindow::*slot)()) {
        auto* b = MakeButton(this, QString::fromLatin1(name), caption);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    cmdAdd_ = button("cmdAdd", QStringLiteral("&Add"), &ConjugationEditorWindow::add);
    cmdDelete_ =
        button("cmdDelete", QStringLiteral("&Delete"), &ConjugationEditorWindow::deleteEntry);
    cmdCancel_ = button("cmdCancel", QStringLiteral("&Cancel"), &ConjugationEditorWindow::cancel);
    cmdSave_ = button("cmdSave", QStringLiteral("&Save"), &ConjugationEditorWindow::save);
    cmdPrior_ = button("cmdPrior", QStringLiteral("&Prior"), &ConjugationEditorWindow::prior);
    cmdFirst_ = button("cmdFirst", QStringLiteral("&First"), &ConjugationEditorWindow::first);
    cmdNext_ = button("cmdNext", QStringLiteral("&Next"), &ConjugationEditorWindow::next);
    cmdLast_ = button("cmdLast", QStringLiteral("&Last"), &ConjugationEditorWindow::last);
    // Says the box being typed. P is Prior's key here.
    speak_ = new SpeakButton(
        ctx_, this, [this] { return Boxes_[static_cast<size_t>(currentBox_)]->text().trimmed(); },
        QStringLiteral("Spea&k"));
    // textChanged also fires for setText(), so the speak button follows paging and on-screen keys
    // as well as typing.
    for (QLineEdit* b : Boxes_)
        connect(b, &QLineEdit::textChanged, speak_, &SpeakButton::update);

    auto* navigation = new QGridLayout;
    navigation->addWidget(cmdPrior_, 0, 0);
    navigation->addWidget(cmdFirst_, 0, 1);
    navigation->addWidget(cmdNext_, 1, 0);
    navigation->addWidget(cmdLast_, 1, 1);
    auto* actions = new QHBoxLayout;
    actions->addWidget(cmdAdd_);
    actions->addWidget(cmdDelete_);
    actions->addWidget(cmdCancel_);
    actions->addWidget(cmdSave_);
    actions->addWidget(speak_->button());
    actions->addStretch();
    actions->addLayout(navigation);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1_);
    layout->addLayout(actions);

    // Opening the window.
    AppState& state = ctx_.state;
    currentBox_ = 0;
    for (size_t i = 0; i < PersonLabels_.size(); ++i)
        PersonLabels_[i]->setText(state.Library.PersonLabels[i]);
    for (size_t i = 0; i < Keys_.size(); ++i)
        Keys_[i]->setText(state.Library.SpecialKeys[i]);
    // Has to precede showCurrentEntry(), which reads the entry at shown and needs one to exist for
    // a new library.
    PrepareConjugationTable(draft_);
    showCurrentEntry();
}

// The boxes show entry shown, counted from 0, while the caption counts from 1: shown 2 of 17 verbs
// reads 3 of 17.
void ConjugationEditorWindow::showCurrentEntry() {
    const ConjugationEntry& entry = draft_.conjugations[static_cast<size_t>(draft_.shown)];
    for (int i = 0; i < 7; ++i)
        Boxes_[static_cast<size_t>(i)]->setText(entry.text(i));
    Label7_->setText(ConjugationCaption(draft_.shown + 1, draft_.verbCount));
}

void ConjugationEditorWindow::focusBox(int box) {
    Boxes_[static_cast<size_t>(box)]->setFocus();
    // Set here too, because setFocus() sends no FocusIn event to a box that already has the focus
    // or sits in an inactive window.
    currentBox_ = box;
    speak_->update();
}

void ConjugationEditorWindow::storeBox(int box) {
    if (draft_.shown < 0 || draft_.shown >= TableSlots)
        return; // only a slot of the table is written
    draft_.conjugations[static_cast<size_t>(draft_.shown)].text(box) =
        Boxes_[static_cast<size_t>(box)]->text();
}

int ConjugationEditorWindow::boxNumber(const QObject* watched) const {
    for (int i = 0; i < 7; ++i)
        if (Boxes_[static_cast<size_t>(i)] == watched)
            return i;
    return -1;
}

// Keeps currentBox_, caret_ and the table in step with the focus. Enter is the one event swallowed
// here; the others go on to the box as usual.
bool ConjugationEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    const int box = boxNumber(watched);
    if (box >= 0) {
        switch (event->type()) {
        case QEvent::FocusIn:
            currentBox_ = box;
            // The filter is installed before the constructor creates the speak button.
            if (speak_)
                speak_->update();
            break;
        case QEvent::FocusOut:
            // The caret is noted as the focus leaves, so that an on-screen key can insert where
            // the teacher last typed.
            caret_ = CaretOf(Boxes_[static_cast<size_t>(box)]);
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

// Enter walks from box 0 to box 6. From box 6 it goes on to box 0 of the next verb, or appends a
// blank verb when the last one is shown, so verbs can be entered without the mouse.
void ConjugationEditorWindow::enterInBox(int box) {
    // A text a library cannot hold is refused while it can be corrected.
    const Status storable = CheckStorableText(Boxes_[static_cast<size_t>(box)]->text());
    if (!storable) {
        ctx_.platform.messageBox(storable.error(), LibraryBuilderTitle, MsgIcon::Exclamation,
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
    if (draft_.shown == draft_.verbCount - 1) {
        add();
        return;
    }
    draft_.shown += 1;
    showCurrentEntry();
    focusBox(0);
}

void ConjugationEditorWindow::specialKey(int key) {
    QLineEdit* box = Boxes_[static_cast<size_t>(currentBox_)];
    const EditedAnswer edited =
        InsertIntoAnswer(box->text(), caret_.position, caret_.selectionLength,
                         Keys_[static_cast<size_t>(key)]->text());
    // setText() emits no textEdited and moves the cursor to the end, so the box is stored by hand
    // and the cursor is set afterwards.
    box->setText(edited.text);
    storeBox(currentBox_);
    focusBox(currentBox_);
    box->setCursorPosition(edited.caret);
    // What the box would report when it next loses the focus.
    caret_.position = edited.caret;
    caret_.selectionLength = 0;
}

void ConjugationEditorWindow::first() {
    draft_.shown = 0;
    // The boxes must be refilled before the focus moves: leaving a box makes eventFilter() store
    // its text into entry shown, which would overwrite the new entry with the old one's text. The
    // other paging methods keep the same order.
    showCurrentEntry();
    focusBox(0);
}

void ConjugationEditorWindow::last() {
    if (draft_.verbCount > 0) {
        draft_.shown = draft_.verbCount - 1;
        showCurrentEntry();
    }
    focusBox(0);
}

void ConjugationEditorWindow::prior() {
    if (draft_.shown > 0) {
        draft_.shown -= 1;
        showCurrentEntry();
    }
    focusBox(0);
}

void ConjugationEditorWindow::next() {
    // At the last verb the entry stays and only the focus returns to the infinitive.
    if (draft_.shown < draft_.verbCount - 1) {
        draft_.shown += 1;
        showCurrentEntry();
    }
    focusBox(0);
}

void ConjugationEditorWindow::add() {
    // A full table leaves the count and the shown entry as they were.
    if (!AddConjugation(draft_)) {
        ctx_.platform.messageBox(ConjugationsFullMessage, ConjugationsFullTitle,
                                 MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    showCurrentEntry();
    focusBox(0);
}

// Deletes without asking; the verb leaves the file only when save() writes the table.
void ConjugationEditorWindow::deleteEntry() {
    if (draft_.verbCount <= 0)
        return;
    DeleteConjugation(draft_);
    showCurrentEntry();
    focusBox(0);
}

void ConjugationEditorWindow::save() {
    const int count = draft_.verbCount;
    if (const auto storable = CheckStorableConjugations(draft_, count); !storable) {
        ctx_.platform.messageBox(storable.error().message, LibraryBuilderTitle,
                                 MsgIcon::Exclamation, MsgButtons::Ok);
        // Brings the refused verb on screen so that it can be corrected: entry 4 appears as the
        // fifth verb.
        draft_.shown = storable.error().entry;
        showCurrentEntry();
        focusBox(0);
        return;
    }
    if (!SaveOpenedLibrary(ctx_, DraftEntries(draft_, count))) {
        // Nothing is lost: the entries stay here and the file as it was.
        focusBox(0);
        return;
    }
    closeBuilder();
}

void ConjugationEditorWindow::cancel() {
    // Only a Yes closes; other answers return to the infinitive box.
    if (ctx_.platform.messageBox(QuitWithoutSavingMessage, QuitWithoutSavingTitle,
                                 MsgIcon::Information, MsgButtons::YesNo) != MsgAnswer::Yes) {
        focusBox(0);
        return;
    }
    closeBuilder();
}

void ConjugationEditorWindow::closeBuilder() {
    // Set first, so that hasUnsavedWork() reports nothing while the window is being closed.
    closed_ = true;
    // When CloseChildWindow() reports false the window schedules its own deletion; deleteLater()
    // waits for the event loop, so ctx_ can still be read below.
    if (!CloseChildWindow(this))
        deleteLater();
    SetMenusAfterBuilder(ctx_.shell);
}

} // namespace vb
