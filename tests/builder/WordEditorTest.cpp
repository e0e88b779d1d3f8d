/*
 * Drives the word editor window of the library builder through its named buttons, boxes and
 * labels, and checks the draft, the shell's menus, the scripted messages and the library file. A
 * typical test writes a library file, opens the editor on it, chooses a category with an Option
 * button, and only then types entries or opens the list editor. Typed pairs go into the draft and
 * the list window together; the file changes at a save, so tests compare its bytes before and
 * after or load it again. Failures are provoked through the platform's file system or a damaged
 * header.
 */
#include "BuilderFixture.h"
#include "FaultFileSystem.h"
#include "base/HelpTopics.h"
#include "base/Startup.h"
#include "builder/BuilderCommands.h"
#include "builder/BuilderRules.h"
#include "library/LibraryFile.h"
#include "library/Loaders.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>

using namespace vb;
using namespace vb::test;

namespace {

// The word editor as the builder leaves it once the language is known: a
// library at LIB.DAT (its entries as given) and the category choice shown.
WordEditorWindow* OpenWordEditor(BuilderFixture& f, BuilderModeKind mode, LibraryBytes lib,
                                 const QString& language) {
    // The order matters: the file must exist before its header can be read, and the state must
    // hold path, mode and header before the window opens on it. Returns null when the library file
    // cannot be written.
    const QString path = f.path("LIB.DAT");
    lib.languageField = language.toUpper().toLatin1();
    if (!put(path, lib.bytes()))
        return nullptr;
    f.state.Library.LibraryPath = path;
    f.state.Library.Header.LanguageName = language;
    f.state.Builder.BuilderMode = mode;
    // The header comes from the file just written, so counts and start positions in the state
    // agree with the entries passed in lib.
    f.state.Library.Header = ReadLibraryHeader(f.platform.files(), path).value();
    WordEditorWindow* w = WordEditorWindow::open(f.ctx, EditLibraryHelpTopic);
    w->showCategoryChoice();
    return w;
}

// Gives the rows of the list window in order. A row shows the foreign half of a pair only, so {"to
// be", "sein"} appears here as "sein"; the English half has to be checked in the draft.
QStringList ListItems(WordListEditorWindow* list) {
    QStringList items;
    auto* l = named<QListWidget>(list, "List1");
    for (int i = 0; i < l->count(); ++i)
        items << l->item(i)->text();
    return items;
}

// Fills both boxes directly and presses Enter in Text2 alone, because that is the key press that
// stores a pair. Enter in Text1, which refuses a blank box, is bypassed, so a pair with an empty
// English side can be entered this way.
void TypeEntry(QWidget* w, const QString& english, const QString& foreign) {
    auto* t1 = Box(w, "Text1");
    auto* t2 = Box(w, "Text2");
    t1->setText(english);
    t2->setText(foreign);
    t2->setFocus();
    QTest::keyClick(t2, Qt::Key_Return);
}

// Reads a word category of the file back through the loader.
QList<WordPair> StoredWords(BuilderFixture& f, const QString& title) {
    // A fresh state, given only the path, makes the result depend on what is on disk and not on
    // the header or draft the window has left in f.state.
    AppState s;
    s.Library.LibraryPath = f.state.Library.LibraryPath;
    const HeaderResult h = ReadLibraryHeader(f.platform.files(), s.Library.LibraryPath);
    s.Library.Header = h.value();
    const CategoryPlace place = CategoryCountAndStart(s, title).value_or(CategoryPlace{});
    // The start position is narrowed to 16 signed bits for the loader, so positions up to 32767
    // survive the cast.
    const auto read = LoadWordEntriesForEdit(s.Library.LibraryPath,
                                             {place.count, static_cast<std::int16_t>(place.start)},
                                             f.platform.files());
    // A marker pair stands for a failed read. An empty list would look the same as a category that
    // was emptied properly, and a test expecting no entries would then pass by mistake.
    if (!read)
        return {{"unreadable", "unreadable"}};
    return QList<WordPair>(read->begin(), read->end());
}

} // namespace

// Qt Test runs the private slots as tests, and a slot whose name ends in _data supplies the rows
// for the slot of the same name without it. Each test builds its own BuilderFixture, so no test
// depends on another having run.
class WordEditorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Covers the state before a category is chosen: the count label is blank rather than "Word
    // Count=0", the entry boxes are hidden, and no option is preselected. The menus are already
    // disabled at this point.
    void opensEmptyWithMenusDisabled() {
        BuilderFixture f;
        WordEditorWindow* w = OpenWordEditor(f, BuilderModeKind::New, {}, "Spanish");
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Library Builder"));
        QCOMPARE(named<QLabel>(w, "Label1")->text(), QString("Settings:"));
        QCOMPARE(named<QLabel>(w, "Label2")->text(), QString("Language=Spanish"));
        QCOMPARE(named<QLabel>(w, "Label4")->text(), QString());
        QCOMPARE(named<QLabel>(w, "Label5")->text(), QString("Font Size=18"));
        for (const char* hidden : {"Label6", "Label7"})
            QVERIFY(!named<QLabel>(w, hidden)->isVisible());
        for (const char* hidden : {"Frame1", "Frame3", "Frame4"})
            QVERIFY(!named<QGroupBox>(w, hidden)->isVisible());
        QVERIFY(!Box(w, "Text1")->isVisible());
        QCOMPARE(Box(w, "Text1")->font().pointSizeF(), 18.0);
        for (int i = 1; i <= 9; ++i)
            QVERIFY(!named<QRadioButton>(w, QString("Option%1").arg(i))->isChecked());
        QVERIFY(f.shell.allMenusDisabled());
    }

    // Choosing a category swaps the choice in Frame2 for the entry area in Frame4 and puts the
    // focus in Text1, so typing can start at once. The count label now reads 0 instead of being
    // blank.
    void choosingAWordCategoryShowsTheEntryBoxes() {
        BuilderFixture f;
        WordEditorWindow* w = OpenWordEditor(f, BuilderModeKind::New, {}, "Spanish");
        QVERIFY(clickNamed(w, "Option9"));
        QCOMPARE(w->draft().title, QString("Phrases"));
        QCOMPARE(named<QLabel>(w, "Label3")->text(), QString("Type=Phrases"));
        QCOMPARE(named<QLabel>(w, "Label4")->text(), QString("Word Count=0"));
        QVERIFY(!named<QGroupBox>(w, "Frame2")->isVisible());
        QVERIFY(named<QGroupBox>(w, "Frame4")->isVisible());
        QVERIFY(Box(w, "Text1")->isVisible());
        QVERIFY(Box(w, "Text1")->hasFocus());
        QVERIFY(named<QLabel>(w, "Label6")->isVisible());
        QVERIFY(named<QLabel>(w, "Label7")->isVisible());
        QCOMPARE(f.shell.profileApplications, 1);
        const QStringList keys{"á", "é", "í", "ñ", "ó", "ú", "¿", "¡"};
        // The eight character keys sit on Command4 to Command11, so key i is on button i + 4: "ñ"
        // at index 3 is Command7 and "¿" at index 6 is Command10. Later tests press them by these
        // names.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(named<QPushButton>(w, QString("Command%1").arg(i + 4))->text(), keys[i]);
        QCOMPARE(w->draft().wordCount, 0);
    }

    // German fills only the first six keys. Its last one, "ß", is on Command9 (index 5 + 4), and
    // the two buttons after it stay without a caption.
    void germanHasNoSeventhAndEighthKey() {
        BuilderFixture f;
        WordEditorWindow* w = OpenWordEditor(f, BuilderModeKind::New, {}, "German");
        QVERIFY(clickNamed(w, "Option5"));
        QCOMPARE(named<QPushButton>(w, "Command9")->text(), QString("ß"));
        QCOMPARE(named<QPushButton>(w, "Command10")->text(), QString());
        QCOMPARE(named<QPushButton>(w, "Command11")->text(), QString());
    }

    // Blanks at either end are kept in the draft and in the list. They are gone only once the
    // entries have been saved and read back, as aNewLibraryFromLanguageToSave shows.
    void enterStoresEntriesExactlyAsTyped() {
        BuilderFixture f;
        WordEditorWindow* w = OpenWordEditor(f, BuilderModeKind::New, {}, "Spanish");
        QVERIFY(clickNamed(w, "Option5"));
        TypeEntry(w, " the house ", "la casa ");
        TypeEntry(w, "", "el perro"); // Text1 empty: stored all the same
        QCOMPARE(w->draft().wordCount, 2);
        QCOMPARE(w->draft().words[0], (WordPair{" the house ", "la casa "}));
        QCOMPARE(w->draft().words[1], (WordPair{"", "el perro"}));
        QCOMPARE(ListItems(f.disLib()), (QStringList{"la casa ", "el perro"}));
        QCOMPARE(named<QLabel>(w, "Label4")->text(), QString("Word Count=2"));
        // After a stored entry both boxes are cleared and the focus returns to Text1, ready for
        // the next pair. Frame3, which appears while the foreign text is being typed, is hidden
        // again.
        QCOMPARE(Box(w, "Text1")->text(), QString());
        QCOMPARE(Box(w, "Text2")->text(), QString());
        QVERIFY(Box(w, "Text1")->hasFocus());
        QVERIFY(!named<QGroupBox>(w, "Frame3")->isVisible());
    }

    // Enter moves on only from a box holding more than blanks.
    void enterInTheBoxes_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("movesOn");
        QTest::newRow("Text1 empty") << "Text1"
                                     << "" << false;
        QTest::newRow("Text1 all blank") << "Text1"
                                         << "   " << false;
        QTest::newRow("Text1 a word") << "Text1"
                                      << "dog" << true;
        QTest::newRow("Text2 all blank") << "Text2"
                                         << "  " << false;
    }
    void enterInTheBoxes() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(bool, movesOn);
        BuilderFixture f;
        WordEditorWindow* w = OpenWordEditor(f, BuilderModeKind::New, {}, "Spanish");
        QVERIFY(clickNamed(w, "Option6"));
        QLineEdit* edit = Box(w, qPrintable(box));
        edit->setFocus();
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
        // No row stores anything: even the row that moves on has filled only the English box, so
        // draft and list must both stay empty.
        QCOMPARE(w->draft().wordCount, 0);
        QCOMPARE(f.disLib()->entryCount(), 0);
        if (movesOn) {
            QVERIFY(Box(w, "Text2")->hasFocus());
            QVERIFY(named<QGroupBox>(w, "Frame3")->isVisible());
        } else {
            // A refused Enter leaves the focus and the text alone, blanks included; the box is not
            // trimmed or cleared.
            QVERIFY(edit->hasFocus());
            QCOMPARE(edit->text(), text);
        }
    }

    // Checks both sides of the limit. The loop stops at 101 so that entry 102, the last one
    // allowed, can be seen to go in without a message before entry 103 is refused.
    void theCategoryHoldsAtMost102Entries() {
        BuilderFixture f;
        WordEditorWindow* w = OpenWordEditor(f, BuilderModeKind::New, {}, "Spanish");
        QVERIFY(clickNamed(w, "Option7"));
        for (int i = 1; i <= 101; ++i)
            TypeEntry(w, QString("e%1").arg(i), QString("f%1").arg(i));
        QCOMPARE(w->draft().wordCount, 101);
        TypeEntry(w, "e102", "f102");
        QVERIFY(f.platform.messages.isEmpty());
        QCOMPARE(w->draft().wordCount, 102);
        // Entries are counted from 0, so the 102nd is words[101].
        QCOMPARE(w->draft().words[101], (WordPair{"e102", "f102"}));
        QCOMPARE(named<QLabel>(w, "Label4")->text(), QString("Word Count=102"));

        TypeEntry(w, "e103", "f103");
        QCOMPARE(f.platform.messages.size(), 1);
        QCOMPARE(f.platform.messages[0].text,
                 QString("Sorry, but the maximum number of entries per category is 102 words.  "
                         "You should probably create a new library."));
        QCOMPARE(f.platform.messages[0].title, QString("Library Category is Full"));
        QCOMPARE(f.platform.messages[0].icon, MsgIcon::Exclamation);
        // The refused pair must reach neither the draft nor the list, and the slot after the last
        // entry, words[102], must still be blank.
        QCOMPARE(w->draft().wordCount, 102);
        QCOMPARE(f.disLib()->entryCount(), 102);
        QCOMPARE(w->draft().words[102], WordPair{});
        // The refused text stays in both boxes so that it is not lost, with the focus back in
        // Text1.
        QCOMPARE(Box(w, "Text1")->text(), QString("e103"));
        QCOMPARE(Box(w, "Text2")->text(), QString("f103"));
        QVERIFY(Box(w, "Text1")->hasFocus());
    }

    void specialKeysWriteIntoTheForeignBoxAtItsCaret() {
        BuilderFixture f;
        WordEditorWindow* w = OpenWordEditor(f, BuilderModeKind::New, {}, "Spanish");
        QVERIFY(clickNamed(w, "Option5"));
        QLineEdit* t1 = Box(w, "Text1");
        QLineEdit* t2 = Box(w, "Text2");
        t2->setFocus();
        QTest::keyClicks(t2, "manana");
        // Counting from 0, "manana" has its first "n" at position 2. Replacing that one selected
        // character gives "mañana" and leaves the caret behind it, at 3.
        t2->setSelection(2, 1); // the first "n"
        t1->setFocus();         // Text2 remembers its selection as it loses the focus
        QTest::keyClicks(t1, "tomorrow");
        QVERIFY(clickNamed(w, "Command7")); // ñ
        QCOMPARE(t2->text(), QString("mañana"));
        // The character goes to Text2 although Text1 had the focus when the button was pressed,
        // and the focus moves to Text2 with it.
        QCOMPARE(t1->text(), QString("tomorrow"));
        QVERIFY(t2->hasFocus());
        QCOMPARE(t2->cursorPosition(), 3);
        // The next key follows the one before.
        QVERIFY(clickNamed(w, "Command4")); // á
        // The caret was at 3, so "á" goes between "mañ" and "ana" and the caret moves on to 4.
        // Nothing is selected any more, so nothing is replaced.
        QCOMPARE(t2->text(), QString("mañáana"));
        QCOMPARE(t2->cursorPosition(), 4);
        // A caret set with the keyboard counts as soon as the key is released.
        QTest::keyClick(t2, Qt::Key_Home);
        QVERIFY(clickNamed(w, "Command10")); // ¿
        QCOMPARE(t2->text(), QString("¿mañáana"));
    }

    // The caption gives a rounded nominal size while the font gets the exact one: "Font Size=14"
    // means 13.5 points and "Font Size=8" means 8.25. At 96 dots per inch these sizes are whole
    // pixels, for example 13.5 × 96 / 72 = 18.
    void fontSizeButtons_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("caption");
        QTest::newRow("8") << "Command12" << 8.25 << "Font Size=8";
        QTest::newRow("10") << "Command13" << 9.75 << "Font Size=10";
        QTest::newRow("12") << "Command14" << 12.0 << "Font Size=12";
        QTest::newRow("14") << "Command15" << 13.5 << "Font Size=14";
        QTest::newRow("18") << "Command16" << 18.0 << "Font Size=18";
        QTest::newRow("24") << "Command17" << 24.0 << "Font Size=24";
    }
    void fontSizeButtons() {
        QFETCH(QString, button);
        QFETCH(double, points);
        QFETCH(QString, caption);
        BuilderFixture f;
        WordEditorWindow* w = OpenWordEditor(f, BuilderModeKind::New, {}, "French");
        QVERIFY(clickNamed(w, "Option5"));
        // The window opens at 18 points, so without this step the row for 18 would pass even if
        // its button did nothing.
        QVERIFY(clickNamed(w, "Command12")); // first somewhere else
        QVERIFY(clickNamed(w, button));
        QCOMPARE(Box(w, "Text1")->font().pointSizeF(), points);
        QCOMPARE(Box(w, "Text2")->font().pointSizeF(), points);
        QVERIFY(Box(w, "Text2")->font().bold());
        QCOMPARE(named<QLabel>(w, "Label5")->text(), caption);
    }

    // In Edit mode the stored pairs are loaded into draft and list when the category is chosen.
    // New pairs are added behind them: with two verbs on file, the typed one lands in words[2].
    void anExistingCategoryIsReadFirst() {
        BuilderFixture f;
        LibraryBytes lib;
        lib.verbs = {{"to be", "sein"}, {"to have", "haben"}};
        WordEditorWindow* w = OpenWordEditor(f, BuilderModeKind::Edit, lib, "German");
        QVERIFY(clickNamed(w, "Option6"));
        QCOMPARE(named<QLabel>(w, "Label4")->text(), QString("Word Count=2"));
        QCOMPARE(ListItems(f.disLib()), (QStringList{"sein", "haben"}));
        TypeEntry(w, "to go", "gehen");
        QCOMPARE(w->draft().words[2], (WordPair{"to go", "gehen"}));
        QCOMPARE(named<QLabel>(w, "Label4")->text(), QString("Word Count=3"));
    }

    void anUnreadableCategoryEndsTheBuilder() {
        BuilderFixture f;
        LibraryBytes lib;
        lib.nouns = {{"house", "Haus"}};
        WordEditorWindow* w = OpenWordEditor(f, BuilderModeKind::Edit, lib, "German");
        // Only the header in memory is changed, and the file remains intact. 40000 is above 32767,
        // the largest signed 16-bit position, so loading the nouns has to fail.
        f.state.Library.Header.NounStart = 40000; // beyond what a category position can be
        const QByteArray before = slurp(f.state.Library.LibraryPath);
        QVERIFY(clickNamed(w, "Option5"));
        QCOMPARE(f.platform.lastMessage(), QString("There was error loading this library!"));
        QCOMPARE(f.platform.messages.last().title, QString("File Load Error"));
        // The window is gone after the failed load, so the fixture is asked for it instead of
        // using w again. The file must not have been touched on the way out.
        QVERIFY(!f.form5());
        QCOMPARE(slurp(f.state.Library.LibraryPath), before);
    }

    // Word editor and list editor work in turns: Command3 on the word editor disables it and shows
    // the list, and Command3 on the list hides the list and enables the editor again. Command2 on
    // the list deletes the current row.
    void theListEditorTakesOverUntilDone() {
        BuilderFixture f;
        WordEditorWindow* w = OpenWordEditor(f, BuilderModeKind::New, {}, "Spanish");
        QVERIFY(clickNamed(w, "Option5"));
        TypeEntry(w, "house", "casa");
        TypeEntry(w, "dog", "perro");
        QVERIFY(clickNamed(w, "Command3"));
        QVERIFY(!w->isEnabled());
        WordListEditorWindow* list = f.disLib();
        QVERIFY(list->isVisible());
        named<QListWidget>(list, "List1")->setCurrentRow(0);
        QVERIFY(clickNamed(list, "Command2"));
        QVERIFY(clickNamed(list, "Command3"));
        QVERIFY(!list->isVisible());
        QVERIFY(w->isEnabled());
        // Coming back, the draft takes over what is left in the list. With "casa" deleted, the
        // pair for "perro" moves from words[1] to words[0], and the next entry typed goes to
        // words[1].
        QCOMPARE(named<QLabel>(w, "Label4")->text(), QString("Word Count=1"));
        QCOMPARE(w->draft().wordCount, 1);
        QCOMPARE(w->draft().words[0], (WordPair{"dog", "perro"}));
        QVERIFY(Box(w, "Text1")->hasFocus());
        // New entries follow the remaining ones.
        TypeEntry(w, "cat", "gato");
        QCOMPARE(w->draft().words[1], (WordPair{"cat", "gato"}));
    }

    // The list can be opened with no category chosen. It is then empty, and closing it sets the
    // count label, blank until now, to "Word Count=0".
    void theListEditorBeforeACategoryIsChosen() {
        BuilderFixture f;
        WordEditorWindow* w = OpenWordEditor(f, BuilderModeKind::New, {}, "Spanish");
        QVERIFY(clickNamed(w, "Command3"));
        QCOMPARE(f.disLib()->entryCount(), 0);
        QVERIFY(clickNamed(f.disLib(), "Command3"));
        QCOMPARE(named<QLabel>(w, "Label4")->text(), QString("Word Count=0"));
        QVERIFY(w->isEnabled());
    }

    void cancelAsksFirst() {
        BuilderFixture f;
        WordEditorWindow* w = OpenWordEditor(f, BuilderModeKind::New, {}, "Spanish");
        QVERIFY(clickNamed(w, "Option5"));
        TypeEntry(w, "house", "casa");
        // Taken after an entry was stored in the draft, so comparing it again at the end shows
        // that quitting wrote nothing.
        const QByteArray before = slurp(f.state.Library.LibraryPath);
        f.platform.answers = {MsgAnswer::No};
        QVERIFY(clickNamed(w, "Command1"));
        QCOMPARE(f.platform.messages.size(), 1);
        QCOMPARE(f.platform.messages[0].text,
                 QString("Are you sure you want to quit without saving your changes to disk?"));
        QCOMPARE(f.platform.messages[0].title, QString("Quit Without Saving Changes"));
        QCOMPARE(f.platform.messages[0].icon, MsgIcon::Information);
        QCOMPARE(f.platform.messages[0].buttons, MsgButtons::YesNo);
        // Answering No leaves the editor open and the menus disabled, exactly as before the
        // question.
        QVERIFY(f.form5());
        QVERIFY(f.shell.allMenusDisabled());

        f.platform.answers = {MsgAnswer::Yes};
        QVERIFY(clickNamed(w, "Command1"));
        // Answering Yes closes the editor together with its list window. File, Settings and Build
        // come back, while Test and Learn stay disabled.
        QVERIFY(!f.form5());
        QVERIFY(!f.disLib());
        QVERIFY(f.shell.isMenuEnabled(MainMenu::File));
        QVERIFY(f.shell.isMenuEnabled(MainMenu::Settings));
        QVERIFY(f.shell.isMenuEnabled(MainMenu::Build));
        QVERIFY(!f.shell.isMenuEnabled(MainMenu::Test));
        QVERIFY(!f.shell.isMenuEnabled(MainMenu::Learn));
        QCOMPARE(slurp(f.state.Library.LibraryPath), before);
    }

    // Save writes nothing when nothing was typed, or before a category.
    void saveWithoutEntriesWritesNothing_data() {
        QTest::addColumn<QString>("category"); // empty: none chosen
        QTest::newRow("no category") << "";
        QTest::newRow("no entry typed") << "Option5";
    }
    void saveWithoutEntriesWritesNothing() {
        QFETCH(QString, category);
        BuilderFixture f;
        WordEditorWindow* w = OpenWordEditor(f, BuilderModeKind::New, {}, "Spanish");
        if (!category.isEmpty()) {
            QVERIFY(clickNamed(w, category));
            // Text that was never confirmed with Enter is not an entry. Saving ignores it, asks
            // nothing and closes the window with the file unchanged.
            Box(w, "Text1")->setText("typed but not stored");
        }
        const QByteArray before = slurp(f.state.Library.LibraryPath);
        QVERIFY(clickNamed(w, "Command2"));
        QVERIFY(f.platform.messages.isEmpty());
        QVERIFY(!f.form5());
        QCOMPARE(slurp(f.state.Library.LibraryPath), before);
        QVERIFY(!f.shell.isMenuEnabled(MainMenu::Test));
        QVERIFY(f.shell.isMenuEnabled(MainMenu::Build));
    }

    // Add a New Library, a language, then words typed and saved.
    void aNewLibraryFromLanguageToSave() {
        BuilderFixture f;
        // Both answers must be in place before AddNewLibrary runs, because it asks its question
        // and the library name while it is being called.
        f.platform.answers = {MsgAnswer::Yes};
        f.platform.inputAnswers = {"WEEK7"};
        AddNewLibrary(f.ctx);
        WordEditorWindow* w = f.form5();
        QVERIFY(w);
        // Choosing a language creates the file and updates the header in the state, then replaces
        // the language choice in Frame1 with the category choice in Frame2.
        QVERIFY(clickNamed(w, "Option1"));
        QCOMPARE(f.state.Library.Header.LanguageName, QString("French"));
        QCOMPARE(named<QLabel>(w, "Label2")->text(), QString("Language=French"));
        QCOMPARE(named<QLabel>(w, "Label7")->text(), QString("French:"));
        QVERIFY(!named<QGroupBox>(w, "Frame1")->isVisible());
        QVERIFY(named<QGroupBox>(w, "Frame2")->isVisible());
        // The empty library is on disk from here on.
        QCOMPARE(QFileInfo(f.path("WEEK7.DAT")).size(), 256);
        QCOMPARE(f.state.Library.Header.NounStart, 245);
        QCOMPARE(f.state.Library.Header.PhraseStart, 254);
        QVERIFY(!f.platform.busy);

        QVERIFY(clickNamed(w, "Option5"));
        TypeEntry(w, "  the house ", " la maison");
        TypeEntry(w, "the tree", "l'arbre");
        QVERIFY(clickNamed(w, "Command2"));
        QVERIFY(f.platform.messages.size() == 1); // the question only
        QVERIFY(!f.form5());
        // The count is read from the file again, so it proves what the save wrote and not what the
        // window remembered. The blanks typed around the entries are no longer there.
        QCOMPARE(ReadLibraryHeader(f.platform.files(), f.state.Library.LibraryPath)->NounCount, 2);
        QCOMPARE(StoredWords(f, "Nouns"),
                 (QList<WordPair>{{"the house", "la maison"}, {"the tree", "l'arbre"}}));
        QVERIFY(!f.shell.isMenuEnabled(MainMenu::Test));
        QVERIFY(!f.shell.isMenuEnabled(MainMenu::Learn));
        QVERIFY(f.shell.isMenuEnabled(MainMenu::File));
    }

    void aLanguageThatCannotBeWrittenCanBeChosenAgain() {
        BuilderFixture f;
        f.platform.answers = {MsgAnswer::Yes};
        f.platform.inputAnswers = {"WEEK7"};
        AddNewLibrary(f.ctx);
        WordEditorWindow* w = f.form5();
        RealFileSystem real;
        FaultFileSystem faulty(real);
        faulty.failAt = 1;
        faulty.sticky = true;
        // Put in place only after the new library has been named, so the failure falls on the
        // writing that follows the choice of a language.
        f.platform.fileSystem = &faulty;
        QVERIFY(clickNamed(w, "Option3"));
        // The first message is the question from adding the library and the second is the error.
        QCOMPARE(f.platform.messages.size(), 2);
        QCOMPARE(f.platform.messages[1].title, QString("File Creation Error"));
        QVERIFY(named<QGroupBox>(w, "Frame1")->isVisible());
        QVERIFY(!named<QGroupBox>(w, "Frame2")->isVisible());
        // The option has to be cleared as well, since clicking a radio button that is still
        // checked does not toggle it and the second attempt could go unnoticed.
        QVERIFY(!named<QRadioButton>(w, "Option3")->isChecked());
        // Takes the faulty file system out again so that the same choice can succeed. It also
        // drops the pointer to a local object that is destroyed before the fixture.
        f.platform.fileSystem = nullptr;
        QVERIFY(clickNamed(w, "Option3"));
        QCOMPARE(QFileInfo(f.path("WEEK7.DAT")).size(), 295);
        QVERIFY(named<QGroupBox>(w, "Frame2")->isVisible());
    }

    // Deleting everything is a change that must be saved, unlike a category in which nothing was
    // entered. The phrases are there to show that another category can still be found and read
    // after the nouns are removed.
    void saveAfterEveryEntryWasDeletedEmptiesTheCategory() {
        BuilderFixture f;
        LibraryBytes lib;
        lib.nouns = {{"house", "Haus"}, {"tree", "Baum"}};
        lib.phrases = {{"good day", "guten Tag"}};
        WordEditorWindow* w = OpenWordEditor(f, BuilderModeKind::Edit, lib, "German");
        QVERIFY(clickNamed(w, "Option5"));
        QVERIFY(clickNamed(w, "Command3"));
        auto* list = named<QListWidget>(f.disLib(), "List1");
        for (int i = 0; i < 2; ++i) {
            // Row 0 both times: once "Haus" is deleted, "Baum" moves up into its place.
            list->setCurrentRow(0);
            QVERIFY(clickNamed(f.disLib(), "Command2"));
        }
        QVERIFY(clickNamed(f.disLib(), "Command3"));
        QCOMPARE(named<QLabel>(w, "Label4")->text(), QString("Word Count=0"));
        QVERIFY(clickNamed(w, "Command2"));
        QVERIFY(!f.form5());
        QCOMPARE(StoredWords(f, "Nouns"), QList<WordPair>{});
        QCOMPARE(StoredWords(f, "Phrases"), (QList<WordPair>{{"good day", "guten Tag"}}));
        const HeaderResult h = ReadLibraryHeader(f.platform.files(), f.state.Library.LibraryPath);
        QCOMPARE(h->NounCount, 0);
        // The total drops from 3 to 1: no nouns and the one phrase.
        QCOMPARE(h->TotalCount, 1);
    }

    // Whatever step of the save fails, the file stays as it was and the
    // entries stay in the window until a save succeeds.
    void aFailedSaveLosesNothing() {
        BuilderFixture f;
        LibraryBytes lib;
        lib.misc = {{"yes", "ja"}};
        WordEditorWindow* w = OpenWordEditor(f, BuilderModeKind::Edit, lib, "German");
        QVERIFY(clickNamed(w, "Option7"));
        TypeEntry(w, "no", "nein");
        // The checks in the lambda describe the window after a failed save: still open, not busy,
        // and with both entries, the loaded "ja" and the typed "nein", in draft and list.
        // Afterwards the window is closed and the file holds both, so the last save has succeeded.
        SaveFailingEachStep(f, w, "Command2", [&] {
            QCOMPARE(f.platform.messages.last().icon, MsgIcon::Exclamation);
            QVERIFY(f.form5());
            QCOMPARE(w->draft().wordCount, 2);
            QCOMPARE(f.disLib()->entryCount(), 2);
            QVERIFY(!f.platform.busy);
        });
        // A failed QVERIFY or QCOMPARE inside the lambda leaves only the lambda. Without this test
        // the function would carry on with a window in an unknown state.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!f.form5());
        QCOMPARE(StoredWords(f, "Misc."), (QList<WordPair>{{"yes", "ja"}, {"no", "nein"}}));
    }

    // Neither "平和" nor "☮" exists in Latin-1. Each row puts such a character on one side only, and
    // the focus must go to the box that holds it.
    void aCharacterALibraryCannotHoldIsRefusedAtEnter_data() {
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("foreign");
        QTest::addColumn<QString>("focused");
        QTest::newRow("in the foreign text") << "peace"
                                             << "平和"
                                             << "Text2";
        QTest::newRow("in the English text") << "peace ☮"
                                             << "paz"
                                             << "Text1";
    }
    void aCharacterALibraryCannotHoldIsRefusedAtEnter() {
        QFETCH(QString, english);
        QFETCH(QString, foreign);
        QFETCH(QString, focused);
        BuilderFixture f;
        WordEditorWindow* w = OpenWordEditor(f, BuilderModeKind::New, {}, "Spanish");
        QVERIFY(clickNamed(w, "Option5"));
        TypeEntry(w, english, foreign);
        QCOMPARE(f.platform.messages.size(), 1);
        QVERIFY(f.platform.messages[0].text.contains("cannot store"));
        QCOMPARE(f.platform.messages[0].title, QString("Library Builder"));
        // The pair is refused as a whole: nothing is stored even though one half is acceptable,
        // and both texts stay in their boxes to be corrected.
        QCOMPARE(w->draft().wordCount, 0);
        QCOMPARE(f.disLib()->entryCount(), 0);
        QCOMPARE(Box(w, "Text1")->text(), english);
        QCOMPARE(Box(w, "Text2")->text(), foreign);
        QVERIFY(Box(w, qPrintable(focused))->hasFocus());
        // The Spanish keys themselves are all storable.
        Box(w, "Text1")->setText("hello");
        Box(w, "Text2")->setText("¡hola! ¿qué tal? áéíñóú");
        QTest::keyClick(Box(w, "Text2"), Qt::Key_Return);
        QCOMPARE(w->draft().wordCount, 1);
    }

    // Conjugations are the one category here that does not use the word boxes. The word editor and
    // its list close, the conjugation editor opens with the draft titled for it, and the menus
    // stay disabled because building goes on.
    void conjugationsHandOverToTheirEditor() {
        BuilderFixture f;
        WordEditorWindow* w = OpenWordEditor(f, BuilderModeKind::New, {}, "French");
        QVERIFY(clickNamed(w, "Option8"));
        QVERIFY(!f.form5());
        QVERIFY(!f.disLib());
        ConjugationEditorWindow* c = f.form8();
        QVERIFY(c);
        QCOMPARE(c->draft().title, QString("Verb Conj."));
        QCOMPARE(named<QLabel>(c, "Label7")->text(), QString("Verb Conjugation (1 of 1)"));
        QVERIFY(f.shell.allMenusDisabled());
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output has to be included here,
// after the class.
QTEST_MAIN(WordEditorTest)
#include "WordEditorTest.moc"
