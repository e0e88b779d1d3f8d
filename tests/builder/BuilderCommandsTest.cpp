/*
 * Drives the builder's add and edit commands, and the Save buttons of the editors they open, and
 * checks the exact messages, menu states, windows and file bytes that follow. Every test makes its
 * own BuilderFixture, so the current folder, the library state and the recorded messages start
 * fresh. A test queues the user's answers and dialog scripts first and then makes the call,
 * because the questions are answered inside it. The recorded messages and the files on disk are
 * compared afterwards; messages[0] is the command's opening question unless the list was cleared
 * before a save.
 */
#include "builder/BuilderCommands.h"
#include "BuilderFixture.h"
#include "builder/BuilderRules.h"
#include "library/LibraryFile.h"
#include "library/Loaders.h"

#include <QGroupBox>
#include <QLabel>

using namespace vb;
using namespace vb::test;

namespace {

const QString Quote = QStringLiteral("\"");

// True for the menu state left when the builder gives up after taking over: Test and Learn off,
// File, Settings and Build on. The tests that use it call OpenForTests first, which switches every
// menu on, so a true result shows that the command itself turned Test and Learn off. Refusals that
// leave the open library usable are checked with allMenusEnabled() instead.
bool MenusAfterBuilder(const FakeShell& shell) {
    return shell.isMenuEnabled(MainMenu::File) && shell.isMenuEnabled(MainMenu::Settings) &&
           shell.isMenuEnabled(MainMenu::Build) && !shell.isMenuEnabled(MainMenu::Test) &&
           !shell.isMenuEnabled(MainMenu::Learn);
}

// An absolute name short enough to pass the length check, in a folder that
// does not exist: not even a broken name check can create a file there.
const QString AbsoluteName = QStringLiteral("/nx/X");

// As after a library was loaded for tests: every menu enabled.
void OpenForTests(BuilderFixture& f) {
    // The path has to be recognisable, not real: tests compare it afterwards to see whether a
    // command that stopped early left the open library's path alone.
    f.state.Library.LibraryPath = QStringLiteral("/elsewhere/OLD.DAT");
    EnableMainMenus(f.shell);
}

} // namespace

// Qt Test runs the private slots as tests; a slot named after a test plus _data runs before it and
// fills the table whose rows QFETCH reads. The helpers at the end sit in a plain private section,
// so they are not run as tests themselves.
class BuilderCommandsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addAsksFirstAndStopsOnNo() {
        BuilderFixture f;
        f.platform.answers = {MsgAnswer::No};
        AddNewLibrary(f.ctx);
        QCOMPARE(f.platform.messages.size(), 1);
        const RecordedMessage& m = f.platform.messages[0];
        QCOMPARE(m.text,
                 QString("This is the Verbanto Library Builder.  If you choose " + Quote + "Yes" +
                         Quote +
                         " below, you can create a new library file consisting of your own "
                         "choice of words and phrases.  If you wish instead to edit an existing "
                         "library file, select " +
                         Quote + "No" + Quote + " below and choose " + Quote + "Edit a Library" +
                         Quote + " from the " + Quote + "Build" + Quote +
                         " menu.\r\n\r\nDo you wish to add a new library file?"));
        QCOMPARE(m.title, QString("Library Builder--Add New Library"));
        QCOMPARE(m.icon, MsgIcon::Question);
        QCOMPARE(m.buttons, MsgButtons::YesNo);
        // No must end the command at the first question, so neither the name prompt nor an editor
        // window may have appeared.
        QVERIFY(f.platform.inputs.isEmpty());
        QVERIFY(!f.form5());
    }

    // A new library's name: what is refused, and how. The working folder is
    // work/ inside the test's own folder, so that a relative name escaping
    // it lands in that own folder, never in one that other tests or runs
    // share; the absolute name points into a folder that does not exist.
    void addName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file"); // empty: nothing may be created
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        // Two kinds of refusal are told apart. An empty or too long name ends with the quitting
        // message, which does not quote it; a name of acceptable length that could lead somewhere
        // else gets the creation error, which does.
        const QString none = "No library file was created!";
        const QString quitting = "Quitting Library Build Utility";
        const QString invalid = " is not a valid file name!";
        const QString creation = "File Creation Error";
        // These two rows pin the limit from both sides: SPANISH1 has eight characters and passes,
        // SPANISH12 has nine and is refused.
        QTest::newRow("eight characters") << "SPANISH1"
                                          << "SPANISH1.DAT"
                                          << ""
                                          << "";
        QTest::newRow("nine characters") << "SPANISH12"
                                         << "" << none << quitting;
        // Blanks at either end are dropped before the file is named, so the result is WEEK7.DAT
        // without a space in it.
        QTest::newRow("blanks around") << "  WEEK7 "
                                       << "WEEK7.DAT"
                                       << ""
                                       << "";
        // The extension counts towards the length: WEEK7.DAT is nine characters, so it fails
        // although WEEK7 alone would pass. The command adds .DAT itself.
        QTest::newRow("five letters and .DAT") << "WEEK7.DAT"
                                               << "" << none << quitting;
        QTest::newRow("cancelled") << ""
                                   << "" << none << quitting;
        QTest::newRow("parent folder") << "../X"
                                       << ""
                                       << "../X" + invalid << creation;
        // The test creates work/sub beforehand, so this name could really be opened. The refusal
        // therefore has to come from the name check and not from a missing folder.
        QTest::newRow("folder") << "sub/X"
                                << ""
                                << "sub/X" + invalid << creation;
        QTest::newRow("absolute") << AbsoluteName << "" << AbsoluteName + invalid << creation;
        // A backslash is an ordinary file name character on Unix-like systems, so there the file
        // system would not object. The row demands the refusal whatever the platform.
        QTest::newRow("backslash") << "..\\X"
                                   << ""
                                   << "..\\X" + invalid << creation;
        // On Windows, C:X without a slash means X in the current folder of drive C, so a colon can
        // lead out of the working folder without any separator.
        QTest::newRow("drive") << "C:X"
                               << ""
                               << "C:X" + invalid << creation;
        QTest::newRow("wildcard") << "W*"
                                  << ""
                                  << "W*" + invalid << creation;
        // CON is a reserved device name on Windows, even with an extension added. The blanks show
        // that trimming comes before the device check: the message quotes CON, not the text as
        // typed.
        QTest::newRow("device") << " CON "
                                << ""
                                << "CON" + invalid << creation;
    }
    void addName() {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QFETCH(QString, message);
        QFETCH(QString, title);
        BuilderFixture f;
        const QString work = f.path("work");
        QVERIFY(QDir(f.dir.path()).mkpath("work/sub"));
        // Accepted names are used relative to the current folder. The fixture's destructor returns
        // to the earlier folder, also when a failed check leaves this function early, so nothing
        // has to be undone here.
        QVERIFY(QDir::setCurrent(work));
        OpenForTests(f);
        f.platform.answers = {MsgAnswer::Yes};
        f.platform.inputAnswers = {typed};
        AddNewLibrary(f.ctx);

        QCOMPARE(f.platform.inputs.size(), 1);
        QCOMPARE(f.platform.inputs[0].title, QString("Enter Library File Name"));
        QCOMPARE(f.platform.inputs[0].prompt,
                 QString("Enter the name of the library file you wish to create.  The name you "
                         "use must be eight or fewer characters.\r\n\r\nExamples:\r\n\r\n"
                         "SPANISH1\r\nFRENCH3\r\nWEEK7"));
        QCOMPARE(f.platform.inputs[0].defaultText, QString());
        // Files in work and in work/sub are gathered into one list, so a file made through "sub/X"
        // is noticed as well as one made directly in the working folder.
        QStringList created = QDir(work).entryList(QDir::Files);
        created += QDir(work + "/sub").entryList(QDir::Files);
        if (file.isEmpty()) {
            QCOMPARE(f.platform.messages.size(), 2);
            QCOMPARE(f.platform.messages[1].text, message);
            QCOMPARE(f.platform.messages[1].title, title);
            // The icon follows the kind of refusal: the creation error warns with an exclamation
            // mark, while quitting over an empty or too long name keeps the question mark.
            QCOMPARE(f.platform.messages[1].icon,
                     title == "File Creation Error" ? MsgIcon::Exclamation : MsgIcon::Question);
            QCOMPARE(f.platform.messages[1].buttons, MsgButtons::Ok);
            QVERIFY2(created.isEmpty(), qPrintable(created.join(' ')));
            // Nothing beside the working folder either ("../X" would have made
            // the own folder's X.DAT), nor at the absolute name; a file made
            // there is removed before the test fails, so no later run trips
            // over it.
            QVERIFY(QDir(f.dir.path()).entryList(QDir::Files).isEmpty());
            const bool madeAbsolute = QFile::exists(AbsoluteName + ".DAT");
            QFile::remove(AbsoluteName + ".DAT");
            QVERIFY(!madeAbsolute);
            // The library that was open stays usable.
            QCOMPARE(f.state.Library.LibraryPath, QString("/elsewhere/OLD.DAT"));
            QVERIFY(f.shell.allMenusEnabled());
            QVERIFY(!f.form5());
            return;
        }
        QCOMPARE(f.platform.messages.size(), 1);
        QCOMPARE(created, QStringList{file});
        // At this stage an accepted name has produced an empty file, and the library path is the
        // bare name. For "  WEEK7 " both checks see WEEK7.DAT, a path that resolves only while the
        // working folder stays current.
        QCOMPARE(QFileInfo(QDir(work).filePath(file)).size(), 0);
        QCOMPARE(f.state.Library.LibraryPath, file);
        QVERIFY(f.form5());
    }

    void addOverASmallFileOpensTheLanguageChoice() {
        BuilderFixture f;
        OpenForTests(f);
        // Counts left over from an earlier library. They must be back at zero once the new one is
        // started; without these sevens the zero checks below would pass even if nothing were
        // reset.
        f.state.Library.Header.NounCount = 7;
        f.state.Library.Header.TotalCount = 7;
        // Ten bytes are far fewer than the 196 of a library header, so this existing file does not
        // stop the command, unlike the complete library in the next test.
        QVERIFY(put(f.path("WEEK7.DAT"), "0123456789"));
        f.platform.answers = {MsgAnswer::Yes};
        f.platform.inputAnswers = {"WEEK7"};
        AddNewLibrary(f.ctx);

        QCOMPARE(f.platform.messages.size(), 1);
        WordEditorWindow* w = f.form5();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        // Frame1 shown and Frame2 hidden marks a new library whose language is still to be chosen.
        // Editing an existing library expects the reverse, because its header already names the
        // language.
        QVERIFY(named<QGroupBox>(w, "Frame1")->isVisible());
        QVERIFY(!named<QGroupBox>(w, "Frame2")->isVisible());
        QCOMPARE(w->property(HelpTopicProperty).toInt(), 41001);
        QCOMPARE(f.disLib()->property(HelpTopicProperty).toInt(), 41001);
        QVERIFY(!f.disLib()->isVisible());
        QCOMPARE(f.state.Library.LibraryPath, QString("WEEK7.DAT"));
        QCOMPARE(f.state.Builder.BuilderMode, BuilderModeKind::New);
        QCOMPARE(f.state.Library.Header.TotalCount, 0);
        QCOMPARE(f.state.Library.Header.NounCount, 0);
        QCOMPARE(w->draft().wordCount, 0);
        QVERIFY(f.shell.allMenusDisabled());
        QVERIFY(!f.platform.busy);
        // Untouched until a language is chosen.
        QCOMPARE(slurp(f.path("WEEK7.DAT")), QByteArray("0123456789"));
    }

    void addOverAnExistingLibraryIsRefused() {
        BuilderFixture f;
        OpenForTests(f);
        // Even without a single entry this is a complete library: 196 bytes of header, 38 of
        // language block and 11 of section endings, 245 in all. Having no words must not make it
        // replaceable.
        const QByteArray library = LibraryBytes{}.bytes();
        QVERIFY(put(f.path("SPANISH.DAT"), library));
        f.platform.answers = {MsgAnswer::Yes};
        f.platform.inputAnswers = {"SPANISH"};
        AddNewLibrary(f.ctx);

        QCOMPARE(f.platform.messages.size(), 2);
        QCOMPARE(f.platform.messages[1].text,
                 QString("That file already exists!\r\n\r\nChoose " + Quote + "Edit a Library" +
                         Quote + " from the " + Quote + "Build" + Quote +
                         " menu to edit an existing library file."));
        QCOMPARE(f.platform.messages[1].title, QString("File Creation Error"));
        QCOMPARE(f.platform.messages[1].icon, MsgIcon::Exclamation);
        QCOMPARE(slurp(f.path("SPANISH.DAT")), library);
        // This refusal does not give the old library back for testing: Test and Learn end up off,
        // whereas a refused name or a failed creation leaves every menu enabled.
        QVERIFY(MenusAfterBuilder(f.shell));
        QVERIFY(!f.form5());
    }

    void addWhereTheFileCannotBeCreated() {
        BuilderFixture f;
        OpenForTests(f);
        // A folder that already has the wanted name makes creating the file fail on any platform,
        // without depending on access rights. The name itself is valid, so the command gets past
        // the name check to the real attempt.
        QVERIFY(QDir(f.dir.path()).mkdir("BUSY.DAT"));
        f.platform.answers = {MsgAnswer::Yes};
        f.platform.inputAnswers = {"BUSY"};
        AddNewLibrary(f.ctx);
        QCOMPARE(f.platform.messages.size(), 2);
        QVERIFY(f.platform.messages[1].text.startsWith("BUSY.DAT could not be created: "));
        QCOMPARE(f.platform.messages[1].title, QString("File Creation Error"));
        QCOMPARE(f.state.Library.LibraryPath, QString("/elsewhere/OLD.DAT"));
        QVERIFY(f.shell.allMenusEnabled());
        QVERIFY(!f.form5());
    }

    void editAsksFirstAndStopsOnNo() {
        BuilderFixture f;
        f.platform.answers = {MsgAnswer::No};
        EditLibrary(f.ctx);
        QCOMPARE(f.platform.messages.size(), 1);
        const RecordedMessage& m = f.platform.messages[0];
        QCOMPARE(m.text, QString("This is the Verbanto Library Builder.  If you choose " + Quote +
                                 "Yes" + Quote +
                                 " below, you can edit an existing library file.   If you wish "
                                 "instead to create a new library file, select " +
                                 Quote + "No" + Quote + " below and choose " + Quote +
                                 "Add a New Library" + Quote + " from the " + Quote + "Build" +
                                 Quote + " menu.\r\n\r\nDo you wish to edit a library file?"));
        QCOMPARE(m.title, QString("Library Builder--Edit a Library"));
        QCOMPARE(m.icon, MsgIcon::Question);
        QCOMPARE(m.buttons, MsgButtons::YesNo);
        QVERIFY(f.platform.modalDialogs.isEmpty());
        QVERIFY(!f.form5());
    }

    void editCancelledInTheFileDialog() {
        BuilderFixture f;
        OpenForTests(f);
        f.platform.answers = {MsgAnswer::Yes};
        // The script stands in for the user while the modal dialog is open, so it has to be queued
        // before EditLibrary is called. It presses Cancel and hands back the result the dialog
        // then holds.
        f.platform.dialogScripts.append([](QDialog& dialog) {
            clickNamed(&dialog, QStringLiteral("cmdCancel"));
            return dialog.result();
        });
        EditLibrary(f.ctx);
        QCOMPARE(f.platform.messages.size(), 2);
        QCOMPARE(f.platform.messages[1].text,
                 QString("You did not select a valid file to edit.  Quitting to main menu."));
        QCOMPARE(f.platform.messages[1].title, QString("Library File Not Selected"));
        QCOMPARE(f.platform.messages[1].icon, MsgIcon::Question);
        QVERIFY(MenusAfterBuilder(f.shell));
        QVERIFY(!f.form5());
        QVERIFY(!f.disLib());
    }

    // The header decides whether a file is a library the builder takes.
    void editChecksTheHeader_data() {
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("languageField");
        QTest::addColumn<QString>("language"); // empty: refused
        // The language is recognised whatever its case and stored with one capital: SPANISH
        // becomes Spanish and gErMaN becomes German. LibraryBytes pads the field to 84 bytes, so
        // the padding has to be ignored too.
        QTest::newRow("upper case")
            << QByteArray("Verbanto Language Teacher") << QByteArray("SPANISH") << "Spanish";
        QTest::newRow("mixed case")
            << QByteArray("Verbanto Language Teacher") << QByteArray("gErMaN") << "German";
        QTest::newRow("unknown language")
            << QByteArray("Verbanto Language Teacher") << QByteArray("KLINGON") << "";
        // The altered signature loses an e but gains a blank, so it is still 25 bytes and every
        // later field stays at its usual offset. The language is a known one, which leaves the
        // signature as the sole reason to refuse.
        QTest::newRow("wrong signature")
            << QByteArray("Verbanto Language Teachr ") << QByteArray("ITALIAN") << "";
    }
    void editChecksTheHeader() {
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, languageField);
        QFETCH(QString, language);
        BuilderFixture f;
        OpenForTests(f);
        // A language that no accepted row uses. A refused file must leave it as it is, and an
        // accepted one must replace it.
        f.state.Library.Header.LanguageName = "Italian";
        LibraryBytes lib;
        lib.signature = signature;
        lib.languageField = languageField;
        lib.nouns = {{"house", "Haus"}, {"tree", "Baum"}};
        lib.conjugations = {
            ConjugationEntry{"sein", {"bin", "bist", "ist", "sind", "seid", "sind"}}};
        QVERIFY(put(f.path("LIB.DAT"), lib.bytes()));
        f.platform.answers = {MsgAnswer::Yes};
        f.chooseFile("LIB.DAT");
        EditLibrary(f.ctx);

        QCOMPARE(f.platform.modalDialogs.size(), 1);
        // Canonical paths are compared because the dialog may spell the same file differently, for
        // example where the temporary folder is reached through a symbolic link. This and the mode
        // check stand before the branch: path and mode are set for refused files as well.
        QCOMPARE(QFileInfo(f.state.Library.LibraryPath).canonicalFilePath(),
                 QFileInfo(f.path("LIB.DAT")).canonicalFilePath());
        QCOMPARE(f.state.Builder.BuilderMode, BuilderModeKind::Edit);
        if (language.isEmpty()) {
            QCOMPARE(f.platform.messages.size(), 2);
            QCOMPARE(f.platform.messages[1].text,
                     QString("Not an Verbanto Language Tutor Library File!"));
            QCOMPARE(f.platform.messages[1].title, QString("File Load Error"));
            QCOMPARE(f.platform.messages[1].icon, MsgIcon::Exclamation);
            QVERIFY(MenusAfterBuilder(f.shell));
            QVERIFY(!f.form5());
            QCOMPARE(f.state.Library.Header.LanguageName, QString("Italian"));
            return;
        }
        QCOMPARE(f.platform.messages.size(), 1);
        QCOMPARE(f.state.Library.Header.LanguageName, language);
        QCOMPARE(f.shell.windowTitle(), "Verbanto " + language + " for Windows 95");
        QCOMPARE(f.shell.profileApplications, 1);
        // The total covers all sections: two nouns and one conjugated verb make 3.
        QCOMPARE(f.state.Library.Header.TotalCount, 3);
        QCOMPARE(f.state.Library.Header.NounCount, 2);
        QCOMPARE(f.state.Library.Header.ConjCount, 1);
        // The nouns come first after the header and the language block: 196 + 38 = 234.
        QCOMPARE(f.state.Library.Header.NounStart, 234);
        WordEditorWindow* w = f.form5();
        QVERIFY(w);
        // The file holds two nouns, yet the draft is still empty: opening a library reads its
        // header, and the entries come in when a category is chosen.
        QCOMPARE(w->draft().wordCount, 0);
        QVERIFY(!named<QGroupBox>(w, "Frame1")->isVisible());
        QVERIFY(named<QGroupBox>(w, "Frame2")->isVisible());
        QCOMPARE(named<QLabel>(w, "Label2")->text(), "Language=" + language);
        QCOMPARE(w->property(HelpTopicProperty).toInt(), 41004);
        QCOMPARE(f.disLib()->property(HelpTopicProperty).toInt(), 41004);
        QVERIFY(f.shell.allMenusDisabled());
        QVERIFY(!f.platform.busy);
    }

    // Another teacher saved the library after this builder read it: Save
    // asks first. No keeps the builder open with its entries and their
    // file; Yes saves, as it would have (their other categories kept).
    void libraryChangedBySomeoneElse_data() {
        QTest::addColumn<bool>("conjugations");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<bool>("replace");
        for (bool conjugations : {false, true}) {
            const char* editor = conjugations ? "conjugations" : "words";
            QTest::addRow("%s, unchanged", editor) << conjugations << false << false;
            QTest::addRow("%s, changed, No", editor) << conjugations << true << false;
            QTest::addRow("%s, changed, Yes", editor) << conjugations << true << true;
        }
    }
    void libraryChangedBySomeoneElse() {
        QFETCH(bool, conjugations);
        QFETCH(bool, changed);
        QFETCH(bool, replace);
        BuilderFixture f;
        QWidget* editor = openEditorWithAnEntry(f, conjugations);
        QVERIFY(editor);
        // Meanwhile another teacher adds a verb and saves.
        const LibraryBytes theirs = theirLibraryWithAVerb();
        if (changed)
            QVERIFY(put(f.path("LIB.DAT"), theirs.bytes()));
        // Taken after the other teacher's save, so in the changed rows it holds their version.
        // Answering No must leave exactly these bytes.
        const QByteArray before = slurp(f.path("LIB.DAT"));

        // Opening the library already recorded its own question. Clearing the list makes
        // messages[0] the first one that Save asks.
        f.platform.messages.clear();
        // In the unchanged rows this queued No must stay unused: the save has to go through
        // without a question, which the empty message list and the altered file then show.
        f.platform.answers = {replace ? MsgAnswer::Yes : MsgAnswer::No};
        QVERIFY(clickSave(editor, conjugations));
        Settle();
        if (!changed) {
            QVERIFY(f.platform.messages.isEmpty());
            QVERIFY(slurp(f.path("LIB.DAT")) != before);
            return;
        }
        QCOMPARE(f.platform.messages.size(), 1);
        QCOMPARE(f.platform.messages[0].text, ChangedQuestion);
        QCOMPARE(f.platform.messages[0].title, QString("Library Builder"));
        QCOMPARE(f.platform.messages[0].icon, MsgIcon::Question);
        QCOMPARE(f.platform.messages[0].buttons, MsgButtons::YesNo);
        if (!replace) {
            QCOMPARE(slurp(f.path("LIB.DAT")), before);
            checkEntryKept(f, conjugations);
            return;
        }
        QVERIFY(!f.form5() && !f.form8());
        AppState s;
        s.Library.LibraryPath = f.path("LIB.DAT");
        const HeaderResult h = ReadLibraryHeader(f.platform.files(), s.Library.LibraryPath);
        QVERIFY(h);
        // The verb exists only in the other teacher's version, so one verb means their work was
        // kept. The edited category has two entries: the one already in the library and the one
        // typed here.
        QCOMPARE(h->VerbCount, 1);
        QCOMPARE(conjugations ? h->ConjCount : h->NounCount, 2);
        // The category goes where their version has it: every section
        // reads back as theirs, with this editor's entry added.
        FileSystem& files = f.platform.files();
        const QString& path = s.Library.LibraryPath;
        // Every section is read through the start the saved header gives, so an offset that was
        // not moved along with the data would show up as wrong entries even where the counts are
        // right.
        const auto nouns = LoadWordEntries(path, {h->NounCount, LoaderStart(h->NounStart)}, files);
        const auto verbs = LoadWordEntries(path, {h->VerbCount, LoaderStart(h->VerbStart)}, files);
        const auto conj =
            LoadConjugationEntries(path, {h->ConjCount, LoaderStart(h->ConjStart)}, files);
        QVERIFY(nouns && verbs && conj);
        QCOMPARE(QList<WordPair>(verbs->begin(), verbs->end()), theirs.verbs);
        QList<WordPair> nounsExpected = theirs.nouns;
        QList<ConjugationEntry> conjExpected = theirs.conjugations;
        // The helper types the infinitive and the first form only; the other five forms are saved
        // empty rather than the entry being dropped.
        if (conjugations)
            conjExpected.append(ConjugationEntry{"haben", {"habe", "", "", "", "", ""}});
        else
            nounsExpected.append(WordPair{"tree", "Baum"});
        QCOMPARE(QList<WordPair>(nouns->begin(), nouns->end()), nounsExpected);
        QCOMPARE(QList<ConjugationEntry>(conj->begin(), conj->end()), conjExpected);
    }

    // The library changes again while the question is open: the save asks
    // again about the newest version, and Yes replaces only that one; No
    // leaves it as the other teacher saved it.
    void libraryChangedAgainWhileAsked_data() {
        editorRows("replace", "No the second time", "Yes the second time");
    }
    void libraryChangedAgainWhileAsked() {
        QFETCH(bool, conjugations);
        QFETCH(bool, replace);
        BuilderFixture f;
        QWidget* editor = openEditorWithAnEntry(f, conjugations);
        QVERIFY(editor);
        // Another teacher saves once before Save, and again while the first
        // question is open: the phrases come with the second save.
        const LibraryBytes theirs = theirLibraryWithAVerb();
        QVERIFY(put(f.path("LIB.DAT"), theirs.bytes()));
        LibraryBytes newest = theirs;
        newest.phrases = {{"Good morning!", "Guten Morgen!"}};
        int asked = 0;
        // Runs while a question is open, before its answer takes effect. The file changes during
        // the first question only; a change during each one would make every Yes lead to another
        // question. QVERIFY in here leaves just the lambda, so the test itself carries on after a
        // failure.
        f.platform.onMessage = [&](const RecordedMessage&) {
            if (++asked == 1)
                QVERIFY(put(f.path("LIB.DAT"), newest.bytes()));
        };
        f.platform.messages.clear();
        f.platform.answers = {MsgAnswer::Yes, replace ? MsgAnswer::Yes : MsgAnswer::No};
        QVERIFY(clickSave(editor, conjugations));
        Settle();
        QCOMPARE(f.platform.messages.size(), 2);
        QCOMPARE(f.platform.messages[0].text, ChangedQuestion);
        QCOMPARE(f.platform.messages[1].text, ChangedQuestion);
        if (!replace) {
            QCOMPARE(slurp(f.path("LIB.DAT")), newest.bytes());
            checkEntryKept(f, conjugations);
            return;
        }
        QVERIFY(!f.form5() && !f.form8());
        const HeaderResult h = ReadLibraryHeader(f.platform.files(), f.path("LIB.DAT"));
        QVERIFY(h);
        // The verb came with the first outside save and the phrase with the second. Finding both
        // proves that the replacement was built on the newest file, not on the version the first
        // question was about.
        QCOMPARE(h->VerbCount, 1);
        QCOMPARE(h->PhraseCount, 1);
        QCOMPARE(conjugations ? h->ConjCount : h->NounCount, 2);
    }

    // Another computer is saving the library when Save is clicked: the
    // editor waits, then offers Retry and Cancel. Retry once it is free
    // saves; Cancel leaves the file alone, says so, and keeps the entries.
    void libraryInUseOnSave_data() { editorRows("retry", "Cancel", "Retry"); }
    void libraryInUseOnSave() {
        QFETCH(bool, conjugations);
        QFETCH(bool, retry);
        BuilderFixture f;
        RealFileSystem files;
        // Shortens the wait for a lock to a tenth of a second, so that the test soon reaches the
        // Retry question.
        files.setLockWait(std::chrono::milliseconds(100));
        f.platform.fileSystem = &files;
        QWidget* editor = openEditorWithAnEntry(f, conjugations);
        QVERIFY(editor);
        const QByteArray before = slurp(f.path("LIB.DAT"));
        // Another file system object locks as another computer would.
        RealFileSystem other;
        Result<LockOutcome> held = other.lock(f.path("LIB.DAT"), LockMode::Exclusive);
        QVERIFY(held && held->kind == LockOutcome::Locked);
        // Frees the file while the Retry question is still open, so that Retry finds it unlocked.
        // The Cancel rows free it too: there the unchanged file shows that Cancel gave up the
        // save, not that the lock was still in the way.
        f.platform.onMessage = [&](const RecordedMessage& m) {
            if (m.buttons == MsgButtons::RetryCancel)
                held->lock.reset();
        };
        f.platform.messages.clear();
        f.platform.answers = {retry ? MsgAnswer::Retry : MsgAnswer::Cancel};
        QVERIFY(clickSave(editor, conjugations));
        Settle();
        QVERIFY(!f.platform.busy);
        QVERIFY(!f.platform.messages.isEmpty());
        QCOMPARE(f.platform.messages[0].text,
                 QString("LIB.DAT is in use on another computer. Try again in a moment."));
        QCOMPARE(f.platform.messages[0].title, QString("Library Builder"));
        QCOMPARE(f.platform.messages[0].buttons, MsgButtons::RetryCancel);
        if (retry) {
            // One message in all means the first Retry succeeded; a second lock failure would have
            // asked again.
            QCOMPARE(f.platform.messages.size(), 1);
            QVERIFY(!f.form5() && !f.form8());
            const HeaderResult h = ReadLibraryHeader(files, f.path("LIB.DAT"));
            QVERIFY(h);
            QCOMPARE(conjugations ? h->ConjCount : h->NounCount, 2);
            return;
        }
        QCOMPARE(f.platform.messages.size(), 2);
        QCOMPARE(f.platform.messages[1].text,
                 QString("LIB.DAT was not saved. Your entries are still here: Save again in a "
                         "moment."));
        QCOMPARE(f.platform.messages[1].title, QString("Library Save Error"));
        QCOMPARE(slurp(f.path("LIB.DAT")), before);
        checkEntryKept(f, conjugations);
    }

private:
    // The question when another teacher saved LIB.DAT after it was opened.
    inline static const QString ChangedQuestion =
        QStringLiteral("LIB.DAT was changed by someone else since you opened it. Replace their "
                       "version with yours?");
    // Clicks Save in the word (or conjugation) editor.
    static bool clickSave(QWidget* editor, bool conjugations) {
        // The two editors name their save buttons differently. The result is false when the button
        // is missing, which callers check so that a save that never started is not taken for a
        // quiet one.
        return clickNamed(editor, conjugations ? "cmdSave" : "Command2");
    }
    // Rows for the word and the conjugation editor, with a bool column
    // `column` false (`no`) and true (`yes`).
    static void editorRows(const char* column, const char* no, const char* yes) {
        // Makes four rows, one per editor and value. For example, editorRows("retry", "Cancel",
        // "Retry") gives "words, Cancel" with false and "words, Retry" with true, then the same
        // pair for conjugations. The column name must match the variable the test fetches.
        QTest::addColumn<bool>("conjugations");
        QTest::addColumn<bool>(column);
        for (bool conjugations : {false, true}) {
            const char* editor = conjugations ? "conjugations" : "words";
            QTest::addRow("%s, %s", editor, no) << conjugations << false;
            QTest::addRow("%s, %s", editor, yes) << conjugations << true;
        }
    }
    // The editor of openEditorWithAnEntry is still open with its entry.
    static void checkEntryKept(BuilderFixture& f, bool conjugations) {
        // The cast gives both branches of the conditional a common type, since the two window
        // classes are unrelated pointers otherwise. A failed check returns from this helper only,
        // so callers make it their last step.
        QVERIFY(conjugations ? static_cast<QWidget*>(f.form8()) : f.form5());
        if (conjugations) {
            QCOMPARE(f.form8()->draft().verbCount, 2);
        } else {
            QCOMPARE(f.form5()->draft().wordCount, 2);
            // Index 0 is the noun that was already in the library, so the typed one is at 1. The
            // extra parentheses keep the macro from splitting the pair at its comma.
            QCOMPARE(f.form5()->draft().words[1], (WordPair{"tree", "Baum"}));
        }
    }
    // A German library with a noun and a conjugated verb.
    static LibraryBytes theirLibrary() {
        LibraryBytes lib;
        lib.languageField = "GERMAN";
        lib.nouns = {{"house", "Haus"}};
        lib.conjugations = {
            ConjugationEntry{"sein", {"bin", "bist", "ist", "sind", "seid", "sind"}}};
        return lib;
    }
    // theirLibrary() as another teacher saved it, a verb added.
    static LibraryBytes theirLibraryWithAVerb() {
        LibraryBytes lib = theirLibrary();
        // The added verb takes 12 bytes, "to go" and "gehen" with an end mark each, so the
        // sections behind it move: conjugations start at 263 instead of 251. A save that relied on
        // the offsets read at opening would write to the wrong place.
        lib.verbs = {{"to go", "gehen"}};
        return lib;
    }
    // Opens theirLibrary() as LIB.DAT in the builder and types one more noun
    // (or verb) into the word (or conjugation) editor, not yet saved.
    static QWidget* openEditorWithAnEntry(BuilderFixture& f, bool conjugations) {
        if (!put(f.path("LIB.DAT"), theirLibrary().bytes()))
            return nullptr;
        // The answer and the file choice are queued before EditLibrary, which asks the question
        // and runs the file dialog before it returns.
        f.platform.answers = {MsgAnswer::Yes};
        f.chooseFile("LIB.DAT");
        EditLibrary(f.ctx);
        QWidget* editor = f.form5();
        if (!editor)
            return nullptr;
        if (conjugations) {
            // Choosing conjugations opens a different window, so the pointer is fetched anew; the
            // boxes and the Save button used from here on belong to that window. Callers get the
            // window actually being edited, or null if it did not open.
            clickNamed(editor, "Option8");
            editor = f.form8();
            if (!editor)
                return nullptr;
            clickNamed(editor, "cmdAdd");
            TypeAndEnter(editor, "Infinitive", "haben");
            TypeAndEnter(editor, "Text1", "habe");
        } else {
            // Choosing the category loads its entries, so the pair typed next becomes the second
            // noun. Enter in the second box completes it, but nothing is written to the file until
            // Save.
            clickNamed(editor, "Option5");
            TypeAndEnter(editor, "Text1", "tree");
            TypeAndEnter(editor, "Text2", "Baum");
        }
        return editor;
    }
};

// Supplies main() with an application object and runs the class's tests. The moc file has to be
// included after it because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(BuilderCommandsTest)
#include "BuilderCommandsTest.moc"
