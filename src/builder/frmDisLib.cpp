/*
 * Shows the foreign texts of the word entries held in the application state and lets the user
 * delete an entry or edit its two texts. List rows and ctx_.state.Words share their indexes, so
 * SelectedEntry, set when an edit or deletion starts, addresses both. While an entry is open, the
 * frame replaces the list and the three buttons are disabled; Enter in the second box stores the
 * texts and reverses this. Done then hides the window and reports how many rows remain.
 */
#include "builder/frmDisLib.h"

#include "app/AppState.h"
#include "app/Platform.h"
#include "app/Shell.h"
#include "builder/BuilderRules.h"
#include "builder/BuilderWidgets.h"
#include "library/LibraryWriter.h"
#include "quiz/AnswerEditing.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace vb {

frmDisLib::frmDisLib(AppContext ctx, int helpTopic, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ctx_(ctx), helpTopic_(helpTopic) {
    setObjectName(QStringLiteral("frmDisLib"));
    setWindowTitle(QStringLiteral("Library Builder"));
    setFont(BoldFont(font(), 8.25));
    setProperty(HelpTopicProperty, helpTopic);
    // A window of its own: the main window's F1 does not reach it.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // The help file is looked up when F1 is pressed, not when the shortcut is made, so a later
    // change of it in the state takes effect.
    connect(help, &QShortcut::activated, this,
            [this] { ctx_.platform.showHelp(ctx_.state.HelpFile, helpTopic_); });

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setFont(BoldFont(font(), 9.75));
    {
        QPalette p = List1->palette();
        p.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        List1->setPalette(p);
    }
    List1->setMinimumSize(360, 260);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Label3 = new QLabel(QStringLiteral("Special Keys:"), Frame1);
    Label3->setObjectName(QStringLiteral("Label3"));
    SetTextColour(Label3, "red");
    Label1 = new QLabel(QStringLiteral("English:"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    SetTextColour(Label1, "blue");
    Label2 = new QLabel(QStringLiteral("Language:"), Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    SetTextColour(Label2, "blue");
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(Frame1);
    Text2->setObjectName(QStringLiteral("Text2"));
    auto* keys = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        auto* key = NamedButton(Frame1, QStringLiteral("SK%1").arg(i + 1),
                                QStringLiteral("K%1").arg(i + 1));
        key->setFont(BoldFont(font(), 13.5));
        // i is captured by value because the loop variable no longer exists when a key is clicked.
        connect(key, &QPushButton::clicked, this, [this, i] { specialKey(i); });
        keys->addWidget(key, i / 4, i % 4);
        SK[static_cast<size_t>(i)] = key;
    }
    auto* frameLayout = new QGridLayout(Frame1);
    frameLayout->addWidget(Label3, 0, 0, 1, 2);
    frameLayout->addLayout(keys, 1, 0, 1, 2);
    frameLayout->addWidget(Label1, 2, 0);
    frameLayout->addWidget(Text1, 2, 1);
    frameLayout->addWidget(Label2, 3, 0);
    frameLayout->addWidget(Text2, 3, 1);
    Frame1->hide();

    cmdEdit = NamedButton(this, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
    Command2 = NamedButton(this, QStringLiteral("Command2"), QStringLiteral("&Delete"));
    Command3 = NamedButton(this, QStringLiteral("Command3"), QStringLiteral("&Done"));
    connect(cmdEdit, &QPushButton::clicked, this, &frmDisLib::editEntry);
    connect(Command2, &QPushButton::clicked, this, &frmDisLib::deleteEntry);
    connect(Command3, &QPushButton::clicked, this, &frmDisLib::finish);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdEdit);
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(List1);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    // Hidden widgets take no room in the layout, so the window changes size to fit when the list
    // and the frame swap places.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Text1->installEventFilter(this);
    Text2->installEventFilter(this);
}

void frmDisLib::setEntries(const QStringList& foreignTexts) {
    List1->clear();
    List1->addItems(foreignTexts);
}

// The row goes to the end, so its word belongs in the state at the index that entryCount gave
// before the call.
void frmDisLib::addEntry(const QString& foreignText) {
    List1->addItem(foreignText);
}

void frmDisLib::clearEntries() {
    List1->clear();
}

int frmDisLib::entryCount() const {
    return List1->count();
}

void frmDisLib::showList() {
    show();
    raise();
    activateWindow();
}

// Single selection allows at most one match, so the loop yields that row or leaves -1, on which
// Edit and Delete do nothing.
int frmDisLib::findSelectedEntry() const {
    int selected = -1;
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->isSelected())
            selected = i;
    return selected;
}

void frmDisLib::editEntry() {
    SelectedEntry = findSelectedEntry();
    if (SelectedEntry < 0)
        return;
    const WordPair& entry = ctx_.state.Words[static_cast<size_t>(SelectedEntry)];
    const QFont boxFont = BoldFont(font(), ListEditorFontPoints(entry));
    Text1->setFont(boxFont);
    Text2->setFont(boxFont);
    // The captions double as the text that specialKey inserts, so they are taken from the state
    // again whenever an entry is opened.
    for (size_t i = 0; i < SK.size(); ++i)
        SK[i]->setText(ctx_.state.SpecialKeys[i]);
    Text1->setText(entry.English);
    Text2->setText(entry.Foreign);
    Label2->setText(ctx_.state.LanguageName);
    // With Delete disabled, no row can be removed from here while the frame is open, so
    // SelectedEntry still names the right word when storeEntry uses it.
    cmdEdit->setEnabled(false);
    Command2->setEnabled(false);
    Command3->setEnabled(false);
    List1->hide();
    Frame1->show();
    Text1->setFocus();
}

void frmDisLib::deleteEntry() {
    SelectedEntry = findSelectedEntry();
    if (SelectedEntry < 0)
        return;
    // This comes before takeItem because it needs the old row count: for the last of 3 rows it
    // gets index 2 and count 3.
    RemoveWordEntry(ctx_.state, SelectedEntry, List1->count());
    // takeItem gives up ownership of the item, so it has to be deleted here.
    delete List1->takeItem(SelectedEntry);
}

// Hides before signalling, so the window is already off the screen when directly connected slots
// run.
void frmDisLib::finish() {
    const int count = List1->count();
    hide();
    Q_EMIT done(count);
}

void frmDisLib::storeEntry() {
    // A text a library cannot hold is refused here, while it can still be
    // corrected, rather than at Save.
    for (QLineEdit* box : {Text1, Text2}) {
        // An empty message means the text can be stored. Nothing is written until both boxes pass,
        // so a good first text is not kept on its own when the second is refused.
        const QString message = UnstorableTextMessage(box->text());
        if (!message.isEmpty()) {
            ctx_.platform.messageBox(message, LibraryBuilderTitle, MsgIcon::Exclamation,
                                     MsgButtons::Ok);
            box->setFocus();
            return;
        }
    }
    WordPair& entry = ctx_.state.Words[static_cast<size_t>(SelectedEntry)];
    entry.English = Text1->text();
    entry.Foreign = Text2->text();
    List1->item(SelectedEntry)->setText(entry.Foreign);
    Frame1->hide();
    List1->show();
    cmdEdit->setEnabled(true);
    Command2->setEnabled(true);
    Command3->setEnabled(true);
    List1->setFocus();
}

// Works from the remembered caret because clicking a key can move the focus out of Text2. The
// stored position is then moved on, so a further key continues behind the inserted text.
void frmDisLib::specialKey(int key) {
    const EditedAnswer edited = InsertIntoAnswer(Text2->text(), CaretPosition, SelectionLength,
                                                 SK[static_cast<size_t>(key)]->text());
    Text2->setText(edited.text);
    Text2->setFocus();
    Text2->setCursorPosition(edited.caret);
    // What Text2 would report when it next loses the focus.
    CaretPosition = edited.caret;
    SelectionLength = 0;
}

void frmDisLib::rememberCaret() {
    CaretOf(Text2, CaretPosition, SelectionLength);
}

// Enter is consumed by returning true: in Text1 it moves on to Text2, in Text2 it stores the
// entry. A focus loss is noted and still passed on, since the line edit has its own work to do on
// it.
bool frmDisLib::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && IsEnterKey(event)) {
        Text2->setFocus();
        return true;
    }
    if (watched == Text2) {
        if (IsEnterKey(event)) {
            storeEntry();
            return true;
        }
        if (event->type() == QEvent::FocusOut)
            rememberCaret();
    }
    return QWidget::eventFilter(watched, event);
}

void frmDisLib::closeEvent(QCloseEvent* event) {
    // Done is the only way back to the word editor.
    event->ignore();
}

} // namespace vb
