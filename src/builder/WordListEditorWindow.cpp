/*
 * Lets the user pick one word entry from a list and either delete it or change its two texts in a
 * form that takes the list's place. A row's number is also the index of its word in the shared
 * draft, so changes have to reach both in step. Editing runs from editEntry, which fills the form
 * and disables the buttons, to storeEntry, which checks the texts, writes them to the draft and
 * brings the list back. Leaving through finish hides the window and signals the row count.
 */
#include "builder/WordListEditorWindow.h"

#include "base/AnswerEditing.h"
#include "base/AppState.h"
#include "base/Platform.h"
#include "base/Shell.h"
#include "builder/BuilderRules.h"
#include "library/LibraryWriter.h"
#include "widgets/HelpKey.h"
#include "widgets/Widgets.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vb {

// Builds the list and the editing frame together and starts with the frame hidden; later methods
// swap which of the two is shown. The flags give a title bar without a close button, and
// closeEvent ignores close requests that come another way.
WordListEditorWindow::WordListEditorWindow(AppContext ctx, LibraryDraft& draft, int helpTopic,
                                           QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ctx_(ctx), draft_(draft) {
    setObjectName(QStringLiteral("frmDisLib"));
    setWindowTitle(QStringLiteral("Library Builder"));
    setFont(BoldFont(8.25, font()));
    // A window of its own: F1 here opens the builder's topic.
    SetHelpTopic(this, helpTopic);

    List1_ = new QListWidget(this);
    List1_->setObjectName(QStringLiteral("List1"));
    List1_->setSelectionMode(QAbstractItemView::SingleSelection);
    List1_->setFont(BoldFont(9.75, font()));
    {
        QPalette p = List1_->palette();
        p.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        List1_->setPalette(p);
    }
    List1_->setMinimumSize(360, 260);

    Frame1_ = new QGroupBox(this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Label3_ = new QLabel(QStringLiteral("Special Keys:"), Frame1_);
    Label3_->setObjectName(QStringLiteral("Label3"));
    SetTextColour(Label3_, Qt::red);
    Label1_ = new QLabel(QStringLiteral("English:"), Frame1_);
    Label1_->setObjectName(QStringLiteral("Label1"));
    SetTextColour(Label1_, Qt::blue);
    Label2_ = new QLabel(QStringLiteral("Language:"), Frame1_);
    Label2_->setObjectName(QStringLiteral("Label2"));
    SetTextColour(Label2_, Qt::blue);
    Text1_ = new QLineEdit(Frame1_);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text2_ = new QLineEdit(Frame1_);
    Text2_->setObjectName(QStringLiteral("Text2"));
    auto* keys = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        // With i = 5 the key is named SK6, starts with the caption K6 and sits in row 1, column 1
        // of the grid. The caption stays until editEntry puts in the library's special keys.
        auto* key =
            MakeKey(Frame1_, QStringLiteral("SK%1").arg(i + 1), QStringLiteral("K%1").arg(i + 1));
        key->setFont(BoldFont(13.5, font()));
        connect(key, &QPushButton::clicked, this, [this, i] { specialKey(i); });
        keys->addWidget(key, i / 4, i % 4);
        SK_[static_cast<size_t>(i)] = key;
    }
    auto* frameLayout = new QGridLayout(Frame1_);
    frameLayout->addWidget(Label3_, 0, 0, 1, 2);
    frameLayout->addLayout(keys, 1, 0, 1, 2);
    frameLayout->addWidget(Label1_, 2, 0);
    frameLayout->addWidget(Text1_, 2, 1);
    frameLayout->addWidget(Label2_, 3, 0);
    frameLayout->addWidget(Text2_, 3, 1);
    Frame1_->hide();

    cmdEdit_ = MakeButton(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    Command2_ = MakeButton(this, QStringLiteral("Command2"), QStringLiteral("&Delete"));
    Command3_ = MakeButton(this, QStringLiteral("Command3"), QStringLiteral("&Done"));
    connect(cmdEdit_, &QPushButton::clicked, this, &WordListEditorWindow::editEntry);
    connect(Command2_, &QPushButton::clicked, this, &WordListEditorWindow::deleteEntry);
    connect(Command3_, &QPushButton::clicked, this, &WordListEditorWindow::finish);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdEdit_);
    buttons->addWidget(Command2_);
    buttons->addWidget(Command3_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List1_);
    layout->addWidget(Frame1_);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Text1_->installEventFilter(this);
    Text2_->installEventFilter(this);
}

// Clearing first matters: addItems appends, and leftover rows would push the new ones away from
// their draft indexes.
void WordListEditorWindow::setEntries(const QStringList& foreignTexts) {
    List1_->clear();
    List1_->addItems(foreignTexts);
}

void WordListEditorWindow::addEntry(const QString& foreignText) {
    List1_->addItem(foreignText);
}

void WordListEditorWindow::clearEntries() {
    List1_->clear();
}

int WordListEditorWindow::entryCount() const {
    return List1_->count();
}

void WordListEditorWindow::showList() {
    show();
    raise();
    activateWindow();
}

bool WordListEditorWindow::hasUnsavedEdit() const {
    // isHidden asks about the frame's own hidden flag, so the answer does not depend on whether
    // the window around it is on screen.
    if (Frame1_->isHidden() || selectedEntry_ < 0)
        return false;
    // The comparison is with the draft, so a text that was changed and then typed back counts as
    // unchanged.
    const WordPair& entry = draft_.words[static_cast<size_t>(selectedEntry_)];
    return Text1_->text() != entry.English || Text2_->text() != entry.Foreign;
}

bool WordListEditorWindow::finishForSave() {
    if (!Frame1_->isHidden()) {
        storeEntry();
        // storeEntry returns no result; a frame still shown after the call means that a text was
        // refused.
        if (!Frame1_->isHidden())
            return false;
    }
    if (isVisible())
        finish();
    return true;
}

// Goes by the selection and not by the current row, which in Qt can exist with nothing selected.
// The result is -1 when no row is selected, and both callers then return without touching the
// draft.
int WordListEditorWindow::findSelectedEntry() const {
    int selected = -1;
    for (int i = 0; i < List1_->count(); ++i)
        if (List1_->item(i)->isSelected())
            selected = i;
    return selected;
}

void WordListEditorWindow::editEntry() {
    selectedEntry_ = findSelectedEntry();
    if (selectedEntry_ < 0)
        return;
    const WordPair& entry = draft_.words[static_cast<size_t>(selectedEntry_)];
    const QFont boxFont = BoldFont(ListEditorFontPoints(entry), font());
    Text1_->setFont(boxFont);
    Text2_->setFont(boxFont);
    for (size_t i = 0; i < SK_.size(); ++i)
        SK_[i]->setText(ctx_.state.Library.SpecialKeys[i]);
    Text1_->setText(entry.English);
    Text2_->setText(entry.Foreign);
    Label2_->setText(ctx_.state.Library.Header.LanguageName);
    cmdEdit_->setEnabled(false);
    Command2_->setEnabled(false);
    Command3_->setEnabled(false);
    List1_->hide();
    Frame1_->show();
    Text1_->setFocus();
}

void WordListEditorWindow::deleteEntry() {
    selectedEntry_ = findSelectedEntry();
    if (selectedEntry_ < 0)
        return;
    // The draft is changed first because it is given the row count from before the removal.
    // Deleting row 2 of 5 passes 2 and 5; afterwards the list has 4 rows and the former row 3 is
    // row 2.
    RemoveWordEntry(draft_, selectedEntry_, List1_->count());
    delete List1_->takeItem(selectedEntry_);
}

void WordListEditorWindow::finish() {
    const int count = List1_->count();
    hide();
    Q_EMIT done(count);
}

// Both texts are checked before either is written, so a refusal leaves the draft and the list row
// as they were, and the frame stays open with the focus in the refused box.
void WordListEditorWindow::storeEntry() {
    // A text a library cannot hold is refused here, while it can still be
    // corrected, rather than at Save.
    for (QLineEdit* box : {Text1_, Text2_}) {
        const Status storable = CheckStorableText(box->text());
        if (!storable) {
            ctx_.platform.messageBox(storable.error(), LibraryBuilderTitle, MsgIcon::Exclamation,
                                     MsgButtons::Ok);
            box->setFocus();
            return;
        }
    }
    WordPair& entry = draft_.words[static_cast<size_t>(selectedEntry_)];
    entry.English = Text1_->text();
    entry.Foreign = Text2_->text();
    List1_->item(selectedEntry_)->setText(entry.Foreign);
    Frame1_->hide();
    List1_->show();
    cmdEdit_->setEnabled(true);
    Command2_->setEnabled(true);
    Command3_->setEnabled(true);
    List1_->setFocus();
}

void WordListEditorWindow::specialKey(int key) {
    const EditedAnswer edited =
        InsertIntoAnswer(Text2_->text(), caret_.position, caret_.selectionLength,
                         SK_[static_cast<size_t>(key)]->text());
    Text2_->setText(edited.text);
    Text2_->setFocus();
    // setText leaves the cursor at the end of the text, so the position has to be set after it.
    Text2_->setCursorPosition(edited.caret);
    // What Text2 would report when it next loses the focus.
    caret_.position = edited.caret;
    caret_.selectionLength = 0;
}

void WordListEditorWindow::rememberCaret() {
    caret_ = CaretOf(Text2_);
}

bool WordListEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1_ && IsEnterKey(event)) {
        Text2_->setFocus();
        return true;
    }
    if (watched == Text2_) {
        if (IsEnterKey(event)) {
            storeEntry();
            return true;
        }
        // The filter runs before the line edit handles the focus loss, which can drop the
        // selection, so the caret is read here. The event is then passed on, unlike Enter, which
        // is swallowed.
        if (event->type() == QEvent::FocusOut)
            rememberCaret();
    }
    return QWidget::eventFilter(watched, event);
}

void WordListEditorWindow::closeEvent(QCloseEvent* event) {
    // Done is the only way back to the word editor.
    event->ignore();
}

} // namespace vb
