/*
 * Runs the word editor window, whose groups are shown and hidden in turn to lead the teacher from
 * a language to a category to typing entries. Each typed pair goes into Words of the shared
 * AppState at index QuestionNumber, and its foreign text goes to the hidden list editor at the
 * same moment, so that row i there and Words entry i stay in step. Choosing the verb conjugations
 * loads them into the state and hands over to frmForm8. Saving gives SaveLibrary the index of the
 * last entry in QuestionNumber instead of the count, and puts the count back if the write fails.
 */
#include "builder/frmForm5.h"

#include "app/AppState.h"
#include "app/Platform.h"
#include "app/Shell.h"
#include "builder/BuilderRules.h"
#include "builder/BuilderWidgets.h"
#include "builder/frmDisLib.h"
#include "builder/frmForm8.h"
#include "library/LibraryFile.h"
#include "library/LibraryWriter.h"
#include "library/Loaders.h"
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
#include <QRadioButton>
#include <QVBoxLayout>

namespace vb {

namespace {

// Must agree with the "Font Size=18" caption that the constructor puts into Label5.
constexpr double DefaultBoxPoints = 18;

// The caption is the nominal size shown to the teacher, points is the size really applied. They
// differ for some buttons: "14" sets 13.5 points while Label5 reads "Font Size=14".
struct FontButton {
    const char* caption;
    double points;
};
// Command12 to Command17.
constexpr FontButton FontButtons[] = {{"8", 8.25},  {"10", 9.75}, {"12", 12},
                                      {"14", 13.5}, {"18", 18},   {"24", 24}};

} // namespace

// The hints give a title bar without a close button. The sub window owns the widget, so the
// returned pointer is good only until the window closes.
frmForm5* frmForm5::open(AppContext ctx, int helpTopic) {
    auto* window = new frmForm5(ctx, helpTopic);
    QMdiSubWindow* sub = ctx.shell.workspace()->addSubWindow(
        window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Closing the sub window deletes it together with the frmForm5 inside it, whose destructor
    // then removes the list editor.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setProperty(HelpTopicProperty, helpTopic);
    sub->setWindowTitle(window->windowTitle());
    sub->showMaximized();
    return window;
}

// Builds all groups first and hides most of them at the end, leaving the language choice visible.
// The caller then picks the starting point with showLanguageChoice or showCategoryChoice.
frmForm5::frmForm5(AppContext ctx, int helpTopic) : ctx_(ctx), helpTopic_(helpTopic) {
    setObjectName(QStringLiteral("frmForm5"));
    setWindowTitle(QStringLiteral("Library Builder"));
    setFont(BoldFont(font(), 8.25));
    setProperty(HelpTopicProperty, helpTopic);

    auto label = [this](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Label1 = label("Label1", QStringLiteral("Settings:"));
    Label1->setFont(BoldFont(font(), 12));
    SetTextColour(Label1, "blue");
    Label2 = label("Label2", QStringLiteral("Language="));
    Label3 = label("Label3", QStringLiteral("Type="));
    Label4 = label("Label4", QStringLiteral("Word Count="));
    Label5 = label("Label5", QStringLiteral("Font Size=18"));

    // Files the button under number - 1, so Option8 is Option[7]. The index comes from the number
    // and not from the order of creation, because Frame2 creates Option8 before Option7.
    auto option = [this](int number, const QString& caption, QWidget* frame) {
        auto* o = new QRadioButton(caption, frame);
        o->setObjectName(QStringLiteral("Option%1").arg(number));
        Option[static_cast<size_t>(number - 1)] = o;
        return o;
    };
    Frame1 = new QGroupBox(QStringLiteral("Set Language"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frame1Layout = new QVBoxLayout(Frame1);
    const QString languages[] = {QStringLiteral("French"), QStringLiteral("German"),
                                 QStringLiteral("Italian"), QStringLiteral("Spanish")};
    for (int i = 0; i < 4; ++i) {
        QRadioButton* o = option(i + 1, languages[i], Frame1);
        connect(o, &QRadioButton::clicked, this, [this, i] { chooseLanguage(i + 1); });
        frame1Layout->addWidget(o);
    }

    Frame2 = new QGroupBox(QStringLiteral("Type"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* frame2Layout = new QVBoxLayout(Frame2);
    // Top to bottom as the teacher sees them; Verb Conj. is Option8.
    const struct {
        int number;
        const char* caption;
    } categories[] = {{5, "Nouns"}, {6, "Verbs"}, {8, "Verb Conj."}, {7, "Misc."}, {9, "Phrases"}};
    for (const auto& c : categories) {
        const QString title = QString::fromLatin1(c.caption);
        QRadioButton* o = option(c.number, title, Frame2);
        if (c.number == 8)
            connect(o, &QRadioButton::clicked, this, &frmForm5::chooseConjugations);
        else
            connect(o, &QRadioButton::clicked, this, [this, title] { chooseWordCategory(title); });
        frame2Layout->addWidget(o);
    }

    Frame4 = new QGroupBox(QStringLiteral("Font Size"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    auto* frame4Layout = new QHBoxLayout(Frame4);
    int number = 12;
    for (const FontButton& f : FontButtons) {
        const QString caption = QString::fromLatin1(f.caption);
        auto* b = NamedButton(Frame4, QStringLiteral("Command%1").arg(number++), caption);
        const double points = f.points;
        connect(b, &QPushButton::clicked, this,
                [this, points, caption] { setFontSize(points, caption); });
        frame4Layout->addWidget(b);
    }

    Frame3 = new QGroupBox(QStringLiteral("Special Keys"), this);
    Frame3->setObjectName(QStringLiteral("Frame3"));
    auto* frame3Layout = new QHBoxLayout(Frame3);
    // The keys have no captions yet. chooseWordCategory fills them from SpecialKeys, and
    // specialKey later inserts whatever caption the key then has.
    for (int i = 0; i < 8; ++i) {
        auto* key = new QPushButton(Frame3);
        key->setObjectName(QStringLiteral("Command%1").arg(i + 4));
        key->setFont(BoldFont(font(), 13.5));
        connect(key, &QPushButton::clicked, this, [this, i] { specialKey(i); });
        frame3Layout->addWidget(key);
        Keys[static_cast<size_t>(i)] = key;
    }

    Label6 = label("Label6", QStringLiteral("English:"));
    Label7 = label("Label7", QStringLiteral("Foreign:"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    for (QLineEdit* box : {Text1, Text2}) {
        box->setFont(BoldFont(font(), DefaultBoxPoints));
        QPalette p = box->palette();
        p.setColor(QPalette::Base, Qt::white);
        box->setPalette(p);
        // The filter sees the events of both boxes before they do. It moves on or stores with
        // Enter, switches the special keys with the focus and records the caret of Text2.
        box->installEventFilter(this);
    }

    Command3 = NamedButton(this, QStringLiteral("Command3"), QStringLiteral("&Edit"));
    Command1 = NamedButton(this, QStringLiteral("Command1"), QStringLiteral("&Cancel"));
    Command2 = NamedButton(this, QStringLiteral("Command2"), QStringLiteral("&Save"));
    connect(Command3, &QPushButton::clicked, this, &frmForm5::openListEditor);
    connect(Command1, &QPushButton::clicked, this, &frmForm5::cancel);
    connect(Command2, &QPushButton::clicked, this, &frmForm5::save);

    auto* settings = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2),
                       static_cast<QWidget*>(Label3), static_cast<QWidget*>(Label4),
                       static_cast<QWidget*>(Label5)})
        settings->addWidget(w);
    settings->addStretch();
    auto* choices = new QVBoxLayout;
    choices->addWidget(Frame1);
    choices->addWidget(Frame2);
    choices->addWidget(Frame4);
    choices->addStretch();
    auto* entry = new QGridLayout;
    entry->addWidget(Frame3, 0, 0, 1, 2);
    entry->addWidget(Label6, 1, 0);
    entry->addWidget(Text1, 1, 1);
    entry->addWidget(Label7, 2, 0);
    entry->addWidget(Text2, 2, 1);
    entry->setRowStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command3);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* top = new QHBoxLayout;
    top->addLayout(settings);
    top->addLayout(choices);
    top->addLayout(entry, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // The list editor is loaded, hidden, with the window.
    disLib_ = new frmDisLib(ctx_, helpTopic_, ctx_.shell.mainWindow());
    // The list editor is a child of the main window, not of this one, so it stays usable while
    // openListEditor has this window disabled.
    connect(disLib_, &frmDisLib::done, this, &frmForm5::listEditorDone);

    DisableMainMenus(ctx_.shell);

    // Qt ignores setChecked(false) on the checked button of an auto-exclusive group, so the
    // exclusivity is lifted while the button is cleared.
    for (QRadioButton* o : Option) {
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    Label4->setText(QString());
    Label5->setText(QStringLiteral("Font Size=18"));
    Label6->hide();
    Label7->hide();
    Frame3->hide();
    Frame4->hide();
    Text1->clear();
    Text2->clear();
    Text1->hide();
    Text2->hide();
    Frame2->hide();
}

// The main window is the parent of the list editor and would keep it after the builder has gone,
// so it is deleted here. If the main window has already deleted it, the QPointer is null and the
// delete does nothing.
frmForm5::~frmForm5() {
    delete disLib_.data();
}

void frmForm5::showLanguageChoice() {
    Frame1->show();
    Frame2->hide();
}

// Takes the language from the state, so LanguageName must be set before this call.
void frmForm5::showCategoryChoice() {
    Frame1->hide();
    Frame2->show();
    Label2->setText(QStringLiteral("Language=") + ctx_.state.LanguageName);
}

// Closes only the window and leaves the main menus disabled, which chooseConjugations relies on.
// Deletion is deferred to the event loop on both paths, so a slot of this object that called it
// can still finish.
void frmForm5::closeWindow() {
    if (disLib_) {
        disLib_->clearEntries();
        disLib_->hide();
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        deleteLater();
}

// The menus are set after the close. ctx_ can still be read then because the window is only
// scheduled for deletion.
void frmForm5::closeBuilder() {
    closeWindow();
    SetMenusAfterBuilder(ctx_.shell);
}

// option counts from 1: German is option 2 and sits in Option[1]. The language group is hidden
// while the file is created and comes back if that fails; the category group appears only on
// success.
void frmForm5::chooseLanguage(int option) {
    AppState& state = ctx_.state;
    // The button text itself becomes the language name, so a changed caption would also change
    // what is kept in the state.
    state.LanguageName = Option[static_cast<size_t>(option - 1)]->text();
    Label2->setText(QStringLiteral("Language=") + state.LanguageName);
    Label7->setText(state.LanguageName + QStringLiteral(":"));
    Frame1->hide();
    ctx_.platform.setBusy(true);
    const QString error = CreateLibraryFile(state, ctx_.platform.files(), ctx_.platform.today());
    ctx_.platform.setBusy(false);
    if (!error.isEmpty()) {
        // The file is as it was: let the teacher choose again or cancel.
        ctx_.platform.messageBox(error, FileCreationErrorTitle, MsgIcon::Exclamation,
                                 MsgButtons::Ok);
        Option[static_cast<size_t>(option - 1)]->setAutoExclusive(false);
        Option[static_cast<size_t>(option - 1)]->setChecked(false);
        Option[static_cast<size_t>(option - 1)]->setAutoExclusive(true);
        Frame1->show();
        return;
    }
    Frame2->show();
}

// The title is both the button caption and the key by which CategoryCountAndStart finds the
// category. In Edit mode the stored entries are loaded before the boxes appear, so typing
// continues behind the last one: with 12 entries loaded, the next pair goes into Words[12].
// Otherwise nothing is read and loadedCount_ stays 0.
void frmForm5::chooseWordCategory(const QString& title) {
    AppState& state = ctx_.state;
    Frame2->hide();
    state.TestTitle = title;
    Label3->setText(QStringLiteral("Type=") + title);
    if (state.BuilderMode == BuilderModeKind::Edit) {
        int count = 0;
        int start = 0;
        CategoryCountAndStart(state, title, count, start);
        state.QuestionNumber = count;
        state.EntryCount = count;
        state.CategoryStart = static_cast<std::int16_t>(start);
        QStringList foreignTexts;
        ctx_.platform.setBusy(true);
        // Both limits are tested before the loader runs. A start of 40000 does not fit the 16 bits
        // of CategoryStart, but the test uses the full int, so the load is skipped and the builder
        // ends.
        const bool loaded = count <= MaxEntries && start <= 32767 &&
                            LoadWordEntriesForEdit(state, ctx_.platform.files(), foreignTexts);
        ctx_.platform.setBusy(false);
        if (!loaded) {
            // Saving a category that could not be read would lose it: the
            // builder ends and the library stays as it is.
            ctx_.platform.messageBox(LoadErrorMessage, FileLoadErrorTitle, MsgIcon::Exclamation,
                                     MsgButtons::Ok);
            closeBuilder();
            return;
        }
        disLib_->setEntries(foreignTexts);
        // Lets save() tell a category whose entries were all deleted from one that never had any.
        loadedCount_ = state.QuestionNumber;
    }
    // Set only once the category is ready; a failed load has returned before this.
    categoryChosen_ = true;
    Label4->setText(WordCountCaption(state.QuestionNumber));
    Frame4->show();
    Text1->show();
    Text2->show();
    // Applied before the key captions are read from SpecialKeys just below.
    ctx_.shell.applyLanguageProfile();
    for (size_t i = 0; i < Keys.size(); ++i)
        Keys[i]->setText(state.SpecialKeys[i]);
    Text1->setFocus();
    // Called directly as well, because the FocusIn event comes only when the box really receives
    // the focus. Running it twice does no harm.
    text1GotFocus();
}

// Loads the conjugations in Edit mode, or starts with none, then replaces this window with
// frmForm8, which works on the same state.
void frmForm5::chooseConjugations() {
    AppState& state = ctx_.state;
    state.TestTitle = QStringLiteral("Verb Conj.");
    if (state.BuilderMode == BuilderModeKind::Edit) {
        state.QuestionNumber = state.ConjCount;
        state.EntryCount = state.ConjCount;
        state.CategoryStart = static_cast<std::int16_t>(state.ConjStart);
        ctx_.platform.setBusy(true);
        const bool loaded = state.ConjCount <= MaxEntries && state.ConjStart <= 32767 &&
                            LoadConjugationEntriesForEdit(state, ctx_.platform.files());
        ctx_.platform.setBusy(false);
        if (!loaded) {
            ctx_.platform.messageBox(LoadErrorMessage, FileLoadErrorTitle, MsgIcon::Exclamation,
                                     MsgButtons::Ok);
            closeBuilder();
            return;
        }
    } else {
        state.EntryCount = 0;
    }
    // The meaning changes here: for the load it was the number of entries, for frmForm8 it is the
    // index of the entry shown, so editing starts at the first.
    state.QuestionNumber = 0;
    // Must come before frmForm8 is opened, since its constructor copies PersonLabels and
    // SpecialKeys from the state into its widgets.
    ctx_.shell.applyLanguageProfile();
    // Copied to locals so that opening the next window does not depend on members of the one being
    // closed.
    const AppContext ctx = ctx_;
    const int topic = helpTopic_;
    // Not closeBuilder: the builder goes on in frmForm8, so the menus stay disabled until that
    // window closes.
    closeWindow();
    frmForm8::open(ctx, topic);
}

// Hides the special keys while the English text is typed, because specialKey inserts into Text2
// only.
void frmForm5::text1GotFocus() {
    Frame3->hide();
    Label6->show();
    Label7->show();
}

// The keys stay visible when Text2 loses the focus to one of them, since only text1GotFocus hides
// them again.
void frmForm5::text2GotFocus() {
    Frame3->show();
}

// Keeps the caret and selection for specialKey, which runs after the click on a key has taken the
// focus from Text2.
void frmForm5::rememberCaret() {
    CaretOf(Text2, CaretPosition, SelectionLength);
}

// Reached by Enter in Text2. With QuestionNumber 3 the pair goes into Words[3], its foreign text
// into the list, and the count becomes 4. When the category is full or a text is refused, nothing
// is stored and both boxes keep their text.
void frmForm5::storeEntry() {
    AppState& state = ctx_.state;
    if (WordCategoryFull(disLib_->entryCount())) {
        ctx_.platform.messageBox(CategoryFullMessage, CategoryFullTitle, MsgIcon::Exclamation,
                                 MsgButtons::Ok);
    } else {
        // A text a library cannot hold is refused while it can be corrected.
        for (QLineEdit* box : {Text1, Text2}) {
            const QString message = UnstorableTextMessage(box->text());
            if (!message.isEmpty()) {
                ctx_.platform.messageBox(message, LibraryBuilderTitle, MsgIcon::Exclamation,
                                         MsgButtons::Ok);
                box->setFocus();
                // Only Text1 needs the switch: the entry is stored from Text2, so the special keys
                // are already showing.
                if (box == Text1)
                    text1GotFocus();
                return;
            }
        }
        WordPair& entry = state.Words[static_cast<size_t>(state.QuestionNumber)];
        entry.English = Text1->text();
        entry.Foreign = Text2->text();
        disLib_->addEntry(entry.Foreign);
        state.QuestionNumber += 1;
        Label4->setText(WordCountCaption(state.QuestionNumber));
        Text1->clear();
        Text2->clear();
    }
    Text1->setFocus();
    text1GotFocus();
}

// Builds the new text from the remembered caret and selection, then gives the focus back so that
// typing can go on behind the inserted character.
void frmForm5::specialKey(int key) {
    const EditedAnswer edited = InsertIntoAnswer(Text2->text(), CaretPosition, SelectionLength,
                                                 Keys[static_cast<size_t>(key)]->text());
    Text2->setText(edited.text);
    Text2->setFocus();
    // Must follow setText, which moves the cursor to the end of the text.
    Text2->setCursorPosition(edited.caret);
    text2GotFocus();
    // What Text2 would report when it next loses the focus.
    CaretPosition = edited.caret;
    SelectionLength = 0;
}

void frmForm5::setFontSize(double points, const QString& caption) {
    Text1->setFont(BoldFont(Text1->font(), points));
    Text2->setFont(BoldFont(Text2->font(), points));
    Label5->setText(QStringLiteral("Font Size=") + caption);
}

// This window is disabled so that no entry can be added while the list is being edited. The done
// signal enables it again through listEditorDone.
void frmForm5::openListEditor() {
    setEnabled(false);
    disLib_->showList();
}

// The count is also the next free index: if 2 of 10 entries were deleted, count is 8 and the next
// pair goes into Words[8].
void frmForm5::listEditorDone(int count) {
    Label4->setText(WordCountCaption(count));
    ctx_.state.QuestionNumber = count;
    setEnabled(true);
    // The boxes are hidden until a category is chosen, and Edit can be pressed before that; the
    // focus is then left alone.
    if (Text1->isVisible()) {
        Text1->setFocus();
        text1GotFocus();
    }
}

// Checks, writes and closes. With nothing typed and nothing loaded no file is written and the
// builder just closes; on a refused text or a failed write the window stays open.
void frmForm5::save() {
    AppState& state = ctx_.state;
    const int count = state.QuestionNumber;
    // Every entry of a category read from the file was deleted: the teacher
    // wants the category empty, so it is written empty.
    const bool emptied = categoryChosen_ && count == 0 && loadedCount_ > 0;
    if (count > 0 || emptied) {
        int entry = -1;
        const QString unstorable = FirstUnstorableWord(state, count, entry);
        if (!unstorable.isEmpty()) {
            ctx_.platform.messageBox(unstorable, LibraryBuilderTitle, MsgIcon::Exclamation,
                                     MsgButtons::Ok);
            return;
        }
        // SaveLibrary gets the index of the last entry: 5 entries give 4, and an emptied category
        // gives -1.
        state.QuestionNumber = count - 1;
        // SaveLibrary works on the shared state, so this count is kept and put back with
        // QuestionNumber if it fails. A second Save then starts from the same values.
        const int entryCount = state.EntryCount;
        ctx_.platform.setBusy(true);
        const QString error = SaveLibrary(state, ctx_.platform.files());
        ctx_.platform.setBusy(false);
        if (!error.isEmpty()) {
            // Nothing is lost: the entries stay here and the file as it was.
            state.QuestionNumber = count;
            state.EntryCount = entryCount;
            ctx_.platform.messageBox(error, LibrarySaveErrorTitle, MsgIcon::Exclamation,
                                     MsgButtons::Ok);
            return;
        }
    }
    closeBuilder();
}

// Any answer but Yes leaves the window as it was. Yes closes it without calling SaveLibrary.
void frmForm5::cancel() {
    if (ctx_.platform.messageBox(QuitWithoutSavingMessage, QuitWithoutSavingTitle,
                                 MsgIcon::Information, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    closeBuilder();
}

// Returning true keeps Enter from the box itself. Enter in a box that is empty or blank is not
// taken and goes on to the normal handling.
bool frmForm5::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1) {
        if (event->type() == QEvent::FocusIn)
            text1GotFocus();
        else if (IsEnterKey(event) && HoldsMoreThanBlanks(Text1->text())) {
            Text2->setFocus();
            text2GotFocus();
            return true;
        }
    } else if (watched == Text2) {
        switch (event->type()) {
        case QEvent::FocusIn:
            text2GotFocus();
            break;
        case QEvent::FocusOut:
        // On release the box has already handled the key, so the caret is the new one; on press it
        // would still be the old one. FocusOut covers a caret moved with the mouse.
        case QEvent::KeyRelease:
            rememberCaret();
            break;
        case QEvent::KeyPress:
            if (IsEnterKey(event) && HoldsMoreThanBlanks(Text2->text())) {
                storeEntry();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vb
