/*
 * Leads the teacher from a language or a category to typing word pairs, and saves that category to
 * the open library. Choosing a word category fills draft_ from the file in edit mode, hands the
 * foreign texts to the list editor and shows the two entry boxes; Enter in the second box appends
 * the pair. draft_.wordCount has to agree with the list editor's list, so storeEntry() changes
 * both and listEditorDone() takes over the list's count. Choosing the conjugations instead closes
 * this window and passes the draft to the conjugation editor. A refused save leaves the builder
 * open, and closed_ tells saveUnsavedWork() which way it went.
 */
#include "builder/WordEditorWindow.h"

#include "base/AnswerEditing.h"
#include "base/AppState.h"
#include "base/Platform.h"
#include "base/Shell.h"
#include "builder/BuilderCommands.h"
#include "builder/BuilderRules.h"
#include "builder/ConjugationEditorWindow.h"
#include "builder/WordListEditorWindow.h"
#include "library/LibraryFile.h"
#include "library/LibraryWriter.h"
#include "library/Loaders.h"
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
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace vb {

namespace {

// Agrees with the Font Size=18 that Label5_ shows before a font button is used.
constexpr double DefaultBoxPoints = 18;

// The caption is what the teacher reads, points what the font gets: button 10 sets 9.75 and button
// 14 sets 13.5.
struct FontButton {
    const char* caption;
    double points;
};
// Command12 to Command17.
constexpr FontButton FontButtons[] = {{"8", 8.25},  {"10", 9.75}, {"12", 12},
                                      {"14", 13.5}, {"18", 18},   {"24", 24}};

// The characters of an entry an entry box shows whole.
constexpr int EntryCharacters = 16;

// An entry box never narrower than an entry of its font, empty or not, so
// that the window's layout gives it that room from the first keystroke on
// and fitting the window shrinks the font rather than the box.
class EntryBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    // Widens the usual minimum to 16 letters plus frame. If x is 10 wide and the plain hint 178,
    // the frame takes 178 - 170 = 8 and the minimum is 160 + 8 = 168. The base class's sizeHint()
    // is named outright, because this class's own calls minimumSizeHint() and the two would never
    // end.
    QSize minimumSizeHint() const override {
        QSize size = QLineEdit::minimumSizeHint();
        const int x = fontMetrics().horizontalAdvance(QLatin1Char('x'));
        // QLineEdit's own hint is 17 of them and its frame and margins.
        const int frame = QLineEdit::sizeHint().width() - 17 * x;
        size.setWidth(std::max(size.width(), EntryCharacters * x + frame));
        return size;
    }
    QSize sizeHint() const override { return QLineEdit::sizeHint().expandedTo(minimumSizeHint()); }
};

} // namespace

WordEditorWindow* WordEditorWindow::open(AppContext ctx, int helpTopic) {
    auto* window = new WordEditorWindow(ctx, helpTopic);
    OpenChildWindow(ctx.shell, window);
    return window;
}

WordEditorWindow::WordEditorWindow(AppContext ctx, int helpTopic)
    : ctx_(ctx), helpTopic_(helpTopic) {
    setObjectName(QStringLiteral("frmForm5"));
    setWindowTitle(QStringLiteral("Library Builder"));
    setFont(BoldFont(8.25, font()));
    setProperty(HelpTopicProperty, helpTopic);

    auto label = [this](const char* name, const QString& caption) {
        auto* l = new QLabel(caption, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    Label1_ = label("Label1", QStringLiteral("Settings:"));
    Label1_->setFont(BoldFont(12, font()));
    SetTextColour(Label1_, Qt::blue);
    Label2_ = label("Label2", QStringLiteral("Language="));
    Label3_ = label("Label3", QStringLiteral("Type="));
    Label4_ = label("Label4", QStringLiteral("Word Count="));
    Label5_ = label("Label5", QStringLiteral("Font Size=18"));

    auto option = [this](int number, const QString& caption, QWidget* frame) {
        auto* o = new QRadioButton(caption, frame);
        o->setObjectName(QStringLiteral("Option%1").arg(number));
        // Buttons are numbered from 1 but stored from 0: Option1 to Option4 are the languages,
        // Option5 to Option9 the categories.
        Option_[static_cast<size_t>(number - 1)] = o;
        return o;
    };
    Frame1_ = new QGroupBox(QStringLiteral("Set Language"), this);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    auto* frame1Layout = new QVBoxLayout(Frame1_);
    const QString languages[] = {QStringLiteral("French"), QStringLiteral("German"),
                                 QStringLiteral("Italian"), QStringLiteral("Spanish")};
    for (int i = 0; i < 4; ++i) {
        QRadioButton* o = option(i + 1, languages[i], Frame1_);
        connect(o, &QRadioButton::clicked, this, [this, i] { chooseLanguage(i + 1); });
        frame1Layout->addWidget(o);
    }

    Frame2_ = new QGroupBox(QStringLiteral("Type"), this);
    Frame2_->setObjectName(QStringLiteral("Frame2"));
    auto* frame2Layout = new QVBoxLayout(Frame2_);
    // Top to bottom as the teacher sees them; Verb Conj. is Option8.
    const struct {
        int number;
        const char* caption;
    } categories[] = {{5, "Nouns"}, {6, "Verbs"}, {8, "Verb Conj."}, {7, "Misc."}, {9, "Phrases"}};
    for (const auto& c : categories) {
        const QString title = QString::fromLatin1(c.caption);
        QRadioButton* o = option(c.number, title, Frame2_);
        if (c.number == 8)
            connect(o, &QRadioButton::clicked, this, &WordEditorWindow::chooseConjugations);
        else
            connect(o, &QRadioButton::clicked, this, [this, title] { chooseWordCategory(title); });
        frame2Layout->addWidget(o);
    }

    Frame4_ = new QGroupBox(QStringLiteral("Font Size"), this);
    Frame4_->setObjectName(QStringLiteral("Frame4"));
    auto* frame4Layout = new QHBoxLayout(Frame4_);
    int number = 12;
    for (const FontButton& f : FontButtons) {
        const QString caption = QString::fromLatin1(f.caption);
        auto* b = MakeKey(Frame4_, QStringLiteral("Command%1").arg(number++), caption);
        const double points = f.points;
        connect(b, &QPushButton::clicked, this,
                [this, points, caption] { setFontSize(points, caption); });
        frame4Layout->addWidget(b);
    }

    Frame3_ = new QGroupBox(QStringLiteral("Special Keys"), this);
    Frame3_->setObjectName(QStringLiteral("Frame3"));
    // The keys come and go with the focus: their room stays, so that the
    // boxes below them keep their width.
    KeepRoomWhenHidden(Frame3_);
    auto* frame3Layout = new QHBoxLayout(Frame3_);
    for (int i = 0; i < 8; ++i) {
        // These are Command4 to Command11; their captions stay empty until chooseWordCategory()
        // fills them in.
        auto* key = MakeKey(Frame3_, QStringLiteral("Command%1").arg(i + 4), QString());
        key->setFont(BoldFont(13.5, font()));
        connect(key, &QPushButton::clicked, this, [this, i] { specialKey(i); });
        frame3Layout->addWidget(key);
        Keys_[static_cast<size_t>(i)] = key;
    }

    Label6_ = label("Label6", QStringLiteral("English:"));
    Label7_ = label("Label7", QStringLiteral("Foreign:"));
    Text1_ = new EntryBox(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text2_ = new EntryBox(this);
    Text2_->setObjectName(QStringLiteral("Text2"));
    for (QLineEdit* box : {Text1_, Text2_}) {
        box->setFont(BoldFont(DefaultBoxPoints, font()));
        QPalette p = box->palette();
        p.setColor(QPalette::Base, Qt::white);
        box->setPalette(p);
        box->installEventFilter(this);
    }

    Command3_ = MakeButton(this, QStringLiteral("Command3"), QStringLiteral("&Edit"));
    Command1_ = MakeButton(this, QStringLiteral("Command1"), QStringLiteral("&Cancel"));
    Command2_ = MakeButton(this, QStringLiteral("Command2"), QStringLiteral("&Save"));
    connect(Command3_, &QPushButton::clicked, this, &WordEditorWindow::openListEditor);
    connect(Command1_, &QPushButton::clicked, this, &WordEditorWindow::cancel);
    connect(Command2_, &QPushButton::clicked, this, &WordEditorWindow::save);
    // Says the foreign text as it is typed.
    speak_ = new SpeakButton(ctx_, this, [this] { return Text2_->text().trimmed(); });
    // textChanged covers setText() and clear() too, so the button is updated after a special key
    // or a stored entry.
    connect(Text2_, &QLineEdit::textChanged, speak_, &SpeakButton::update);

    auto* settings = new QVBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(Label1_), static_cast<QWidget*>(Label2_),
                       static_cast<QWidget*>(Label3_), static_cast<QWidget*>(Label4_),
                       static_cast<QWidget*>(Label5_)})
        settings->addWidget(w);
    settings->addStretch();
    auto* choices = new QVBoxLayout;
    choices->addWidget(Frame1_);
    choices->addWidget(Frame2_);
    choices->addWidget(Frame4_);
    choices->addStretch();
    auto* entry = new QGridLayout;
    entry->addWidget(Frame3_, 0, 0, 1, 2);
    entry->addWidget(Label6_, 1, 0);
    entry->addWidget(Text1_, 1, 1);
    entry->addWidget(Label7_, 2, 0);
    entry->addWidget(Text2_, 2, 1);
    // Below the foreign box, not beside it: the boxes take the width.
    entry->addWidget(speak_->button(), 3, 1, Qt::AlignLeft);
    entry->setColumnStretch(1, 1);
    entry->setRowStretch(4, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command3_);
    buttons->addWidget(Command1_);
    buttons->addWidget(Command2_);
    auto* top = new QHBoxLayout;
    top->addLayout(settings);
    top->addLayout(choices);
    top->addLayout(entry, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    // The list editor is loaded, hidden, with the window.
    disLib_ = new WordListEditorWindow(ctx_, draft_, helpTopic_, ctx_.shell.mainWindow());
    connect(disLib_, &WordListEditorWindow::done, this, &WordEditorWindow::listEditorDone);

    // The counterpart is SetMenusAfterBuilder(), called from closeBuilder() here or in the
    // conjugation editor.
    DisableMainMenus(ctx_.shell);

    for (QRadioButton* o : Option_) {
        // An exclusive radio button cannot be unchecked while it is the checked one, so
        // exclusiveness is lifted for the moment it takes to clear it.
        o->setAutoExclusive(false);
        o->setChecked(false);
        o->setAutoExclusive(true);
    }
    Label4_->setText(QString());
    Label5_->setText(QStringLiteral("Font Size=18"));
    Label6_->hide();
    Label7_->hide();
    Frame3_->hide();
    Frame4_->hide();
    Text1_->clear();
    Text2_->clear();
    Text1_->hide();
    Text2_->hide();
    speak_->button()->hide();
    Frame2_->hide();
}

WordEditorWindow::~WordEditorWindow() {
    // The list editor was created on the main window, not on this one, so it is deleted here;
    // deleting a null pointer does nothing.
    delete disLib_.data();
}

void WordEditorWindow::showLanguageChoice() {
    Frame1_->show();
    Frame2_->hide();
}

void WordEditorWindow::showCategoryChoice() {
    Frame1_->hide();
    Frame2_->show();
    Label2_->setText(QStringLiteral("Language=") + ctx_.state.Library.Header.LanguageName);
}

// Looks in turn for text left in the boxes, an edit open in the list editor, a changed number of
// entries, and a pair that differs from readEntries_. Before a category is chosen and after
// closing there is nothing to lose.
bool WordEditorWindow::hasUnsavedWork() const {
    if (!categoryChosen_ || closed_)
        return false;
    if (HoldsMoreThanBlanks(Text1_->text()) || HoldsMoreThanBlanks(Text2_->text()))
        return true;
    if (disLib_ && disLib_->hasUnsavedEdit())
        return true;
    // The list editor's list holds the category's entries as they stand.
    const int count = disLib_ ? disLib_->entryCount() : draft_.wordCount;
    // For a new library readEntries_ is empty, so the first stored entry already counts as
    // unsaved.
    if (count != readEntries_.size())
        return true;
    for (int i = 0; i < count; ++i)
        if (draft_.words[static_cast<size_t>(i)] != readEntries_[i])
            return true;
    return false;
}

QString WordEditorWindow::unsavedWorkName() const {
    return QFileInfo(ctx_.state.Library.LibraryPath).fileName();
}

// Gathers what is still being typed before saving: first the list editor's open edit, then the
// pair in the boxes. Returns true only when save() got as far as closing the builder.
bool WordEditorWindow::saveUnsavedWork() {
    if (disLib_ && !disLib_->finishForSave())
        return false;
    const bool english = HoldsMoreThanBlanks(Text1_->text());
    const bool foreign = HoldsMoreThanBlanks(Text2_->text());
    // Half a pair is not stored; the empty box gets the focus and the caller hears that nothing
    // was saved.
    if (english != foreign) {
        QLineEdit* empty = english ? Text2_ : Text1_;
        empty->setFocus();
        return false;
    }
    if (english) {
        // storeEntry() clears both boxes only on success, so text still standing there is the sign
        // of a refusal.
        storeEntry();
        if (HoldsMoreThanBlanks(Text1_->text()) || HoldsMoreThanBlanks(Text2_->text()))
            return false; // refused, or the category is full
    }
    save();
    return closed_;
}

// Takes down this window and its list editor but leaves the menus alone, since
// chooseConjugations() goes on to another builder window. closed_ is set first so that
// hasUnsavedWork() answers false from then on.
void WordEditorWindow::closeWindow() {
    closed_ = true;
    if (disLib_) {
        disLib_->clearEntries();
        disLib_->hide();
    }
    if (!CloseChildWindow(this))
        deleteLater();
}

void WordEditorWindow::closeBuilder() {
    closeWindow();
    SetMenusAfterBuilder(ctx_.shell);
}

void WordEditorWindow::chooseLanguage(int option) {
    AppState& state = ctx_.state;
    // The button's caption is the language name that goes into the header, so changing a caption
    // changes what CreateLibraryFile() is given.
    state.Library.Header.LanguageName = Option_[static_cast<size_t>(option - 1)]->text();
    Label2_->setText(QStringLiteral("Language=") + state.Library.Header.LanguageName);
    Label7_->setText(state.Library.Header.LanguageName + QStringLiteral(":"));
    Frame1_->hide();
    ctx_.platform.setBusy(true);
    const Status created = CreateLibraryFile(state, ctx_.platform.files(), ctx_.platform.today());
    // Only a file that was created gets its fingerprint noted, for the comparison before a later
    // save.
    if (created)
        NoteOpenedLibrary(state, ctx_.platform.files());
    ctx_.platform.setBusy(false);
    if (!created) {
        // The file is as it was: let the teacher choose again or cancel.
        ctx_.platform.messageBox(created.error(), FileCreationErrorTitle, MsgIcon::Exclamation,
                                 MsgButtons::Ok);
        // Clears the mark the same way as the constructor, so that no language appears chosen when
        // the frame comes back.
        Option_[static_cast<size_t>(option - 1)]->setAutoExclusive(false);
        Option_[static_cast<size_t>(option - 1)]->setChecked(false);
        Option_[static_cast<size_t>(option - 1)]->setAutoExclusive(true);
        Frame1_->show();
        return;
    }
    Frame2_->show();
}

// In edit mode reads the category from the file, otherwise starts from an empty draft. The boxes,
// the word count and categoryChosen_ come last, so a failed read does not get that far.
void WordEditorWindow::chooseWordCategory(const QString& title) {
    AppState& state = ctx_.state;
    Frame2_->hide();
    draft_.title = title;
    Label3_->setText(QStringLiteral("Type=") + title);
    if (state.Builder.BuilderMode == BuilderModeKind::Edit) {
        // A title without a place in the header counts as an empty category at start 0.
        const CategoryPlace place = CategoryCountAndStart(state, title).value_or(CategoryPlace{});
        draft_.wordCount = place.count;
        // Narrowed to 16 bits before the range check, but passed to the loader only if place.start
        // is within MaxStartPosition.
        const auto start = static_cast<std::int16_t>(place.start);
        Result<std::vector<WordPair>> read = std::vector<WordPair>{};
        ctx_.platform.setBusy(true);
        if (place.count > MaxEntries || place.start > MaxStartPosition)
            read = Failure{LoadErrorMessage};
        else
            read = LoadWordEntriesForEdit(state.Library.LibraryPath, {place.count, start},
                                          ctx_.platform.files());
        ctx_.platform.setBusy(false);
        Result<QStringList> foreignTexts =
            read ? Result<QStringList>(ForeignTexts(*read)) : Failure{read.error()};
        if (read)
            std::copy(read->begin(), read->end(), draft_.words.begin());
        if (!foreignTexts) {
            // Saving a category that could not be read would lose it: the
            // builder ends and the library stays as it is.
            ctx_.platform.messageBox(LoadErrorMessage, FileLoadErrorTitle, MsgIcon::Exclamation,
                                     MsgButtons::Ok);
            closeBuilder();
            return;
        }
        disLib_->setEntries(*foreignTexts);
        // The number of texts read replaces the header's count: a header count of 40 with 37 texts
        // read leaves 37.
        if (place.count > 0)
            draft_.wordCount = static_cast<int>(foreignTexts->size());
        // save() needs this to tell a category that was emptied from one that had no entries to
        // begin with.
        loadedCount_ = draft_.wordCount;
        for (int i = 0; i < loadedCount_; ++i)
            readEntries_.append(draft_.words[static_cast<size_t>(i)]);
    }
    categoryChosen_ = true;
    Label4_->setText(WordCountCaption(draft_.wordCount));
    Frame4_->show();
    Text1_->show();
    Text2_->show();
    speak_->button()->show();
    speak_->update();
    ctx_.shell.applyLanguageProfile();
    for (size_t i = 0; i < Keys_.size(); ++i)
        Keys_[i]->setText(state.Library.SpecialKeys[i]);
    Text1_->setFocus();
    // Called directly because FocusIn may not arrive, as in an inactive window; a second call just
    // shows and hides the same widgets again.
    text1GotFocus();
}

// Loads the verbs in edit mode, or none for a new library, then replaces this window with the
// conjugation editor. A failed load closes the builder before anything can be saved.
void WordEditorWindow::chooseConjugations() {
    AppState& state = ctx_.state;
    draft_.title = QStringLiteral("Verb Conj.");
    if (state.Builder.BuilderMode == BuilderModeKind::Edit) {
        draft_.verbCount = state.Library.Header.ConjCount;
        const auto start = static_cast<std::int16_t>(state.Library.Header.ConjStart);
        ctx_.platform.setBusy(true);
        const LibraryHeader& header = state.Library.Header;
        // Starts out as a failure, so header values beyond the limits need no branch of their own.
        Result<std::vector<ConjugationEntry>> verbs = Failure{LoadErrorMessage};
        if (header.ConjCount <= MaxEntries && header.ConjStart <= MaxStartPosition)
            verbs = LoadConjugationEntriesForEdit(state.Library.LibraryPath,
                                                  {header.ConjCount, start}, ctx_.platform.files());
        const bool loaded = verbs.ok();
        if (verbs) {
            // The editor shows the header's count of verbs; those the file
            // no longer holds are empty.
            for (size_t i = 0; i < draft_.conjugations.size(); ++i)
                draft_.conjugations[i] = i < verbs->size() ? (*verbs)[i] : ConjugationEntry{};
        }
        ctx_.platform.setBusy(false);
        if (!loaded) {
            ctx_.platform.messageBox(LoadErrorMessage, FileLoadErrorTitle, MsgIcon::Exclamation,
                                     MsgButtons::Ok);
            closeBuilder();
            return;
        }
    } else {
        // The conjugation editor turns an empty table into one blank verb.
        draft_.verbCount = 0;
    }
    draft_.shown = 0;
    ctx_.shell.applyLanguageProfile();
    // Copied to locals for the same reason as the draft below: after closeWindow() no member may
    // be read.
    const AppContext ctx = ctx_;
    const int topic = helpTopic_;
    // The conjugation editor takes the draft over; this window may be gone
    // once closed.
    const auto draft = std::make_unique<LibraryDraft>(draft_);
    closeWindow();
    ConjugationEditorWindow::open(ctx, topic, *draft);
}

// Hides the special keys, since they type into Text2_ only, and brings up the box labels.
void WordEditorWindow::text1GotFocus() {
    Frame3_->hide();
    Label6_->show();
    Label7_->show();
}

void WordEditorWindow::text2GotFocus() {
    Frame3_->show();
}

// Runs when Text2_ loses the focus and after each key release in it, so specialKey() knows the
// place even while the focus is elsewhere.
void WordEditorWindow::rememberCaret() {
    caret_ = CaretOf(Text2_);
}

// Appends the pair in the boxes to draft_ and to the list editor. The text checks come before the
// first write, so a refused pair leaves both untouched. A refusal or a full category keeps the
// typed texts in the boxes.
void WordEditorWindow::storeEntry() {
    if (WordCategoryFull(disLib_->entryCount())) {
        ctx_.platform.messageBox(CategoryFullMessage, CategoryFullTitle, MsgIcon::Exclamation,
                                 MsgButtons::Ok);
    } else {
        // A text a library cannot hold is refused while it can be corrected.
        for (QLineEdit* box : {Text1_, Text2_}) {
            const Status storable = CheckStorableText(box->text());
            if (!storable) {
                ctx_.platform.messageBox(storable.error(), LibraryBuilderTitle,
                                         MsgIcon::Exclamation, MsgButtons::Ok);
                box->setFocus();
                if (box == Text1_)
                    text1GotFocus();
                return;
            }
        }
        // With 7 words the pair goes to slot 7, the list gets its foreign text and the caption
        // becomes Word Count=8.
        WordPair& entry = draft_.words[static_cast<size_t>(draft_.wordCount)];
        entry.English = Text1_->text();
        entry.Foreign = Text2_->text();
        disLib_->addEntry(entry.Foreign);
        draft_.wordCount += 1;
        Label4_->setText(WordCountCaption(draft_.wordCount));
        Text1_->clear();
        Text2_->clear();
    }
    Text1_->setFocus();
    text1GotFocus();
}

void WordEditorWindow::specialKey(int key) {
    const EditedAnswer edited =
        InsertIntoAnswer(Text2_->text(), caret_.position, caret_.selectionLength,
                         Keys_[static_cast<size_t>(key)]->text());
    // setText() puts the cursor at the end, so the position InsertIntoAnswer() returned is set
    // after it.
    Text2_->setText(edited.text);
    Text2_->setFocus();
    Text2_->setCursorPosition(edited.caret);
    text2GotFocus();
    // What Text2 would report when it next loses the focus.
    caret_.position = edited.caret;
    caret_.selectionLength = 0;
}

void WordEditorWindow::setFontSize(double points, const QString& caption) {
    // A new font changes the minimum width of EntryBox as well, which is measured in its letters.
    Text1_->setFont(BoldFont(points, Text1_->font()));
    Text2_->setFont(BoldFont(points, Text2_->font()));
    Label5_->setText(QStringLiteral("Font Size=") + caption);
}

void WordEditorWindow::openListEditor() {
    // Disabled until listEditorDone() runs, so no pair can be typed here while the list is being
    // changed.
    setEnabled(false);
    disLib_->showList();
}

void WordEditorWindow::listEditorDone(int count) {
    Label4_->setText(WordCountCaption(count));
    // The list editor may return a different number of entries; its count decides which slot
    // storeEntry() fills next.
    draft_.wordCount = count;
    setEnabled(true);
    if (Text1_->isVisible()) {
        Text1_->setFocus();
        text1GotFocus();
    }
}

// Three cases: entries are checked and written; 0 left of 12 that were read writes an empty
// category; 0 with none read writes nothing, and the builder just closes.
void WordEditorWindow::save() {
    const int count = draft_.wordCount;
    // Every entry of a category read from the file was deleted: the teacher
    // wants the category empty, so it is written empty.
    const bool emptied = categoryChosen_ && count == 0 && loadedCount_ > 0;
    if (count > 0 || emptied) {
        if (const auto storable = CheckStorableWords(draft_, count); !storable) {
            ctx_.platform.messageBox(storable.error().message, LibraryBuilderTitle,
                                     MsgIcon::Exclamation, MsgButtons::Ok);
            return;
        }
        // On a failure nothing is lost: the entries stay here and the file
        // as it was.
        if (!SaveOpenedLibrary(ctx_, DraftEntries(draft_, count)))
            return;
    }
    closeBuilder();
}

void WordEditorWindow::cancel() {
    if (ctx_.platform.messageBox(QuitWithoutSavingMessage, QuitWithoutSavingTitle,
                                 MsgIcon::Information, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    closeBuilder();
}

// Enter in Text1_ moves on to Text2_, and Enter in Text2_ stores the pair, each only when the box
// holds more than blanks. Those two are swallowed; other events, and Enter in a blank box, go on
// to the box.
bool WordEditorWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1_) {
        if (event->type() == QEvent::FocusIn)
            text1GotFocus();
        else if (IsEnterKey(event) && HoldsMoreThanBlanks(Text1_->text())) {
            Text2_->setFocus();
            text2GotFocus();
            return true;
        }
    } else if (watched == Text2_) {
        switch (event->type()) {
        case QEvent::FocusIn:
            text2GotFocus();
            break;
        case QEvent::FocusOut:
        case QEvent::KeyRelease:
            rememberCaret();
            break;
        case QEvent::KeyPress:
            if (IsEnterKey(event) && HoldsMoreThanBlanks(Text2_->text())) {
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
