/*
 * Drives the main window through its menu items and checks captions, enabled and checked items,
 * the application state and the requests that reached the platform. Most tests build a Program,
 * which runs start-up on a temporary folder with a scripted platform. Library files are written to
 * that folder and opened by queueing a dialog script and then triggering the menu item, in that
 * order, since the script answers the modal dialog. The tests of remembered options build the
 * window by hand, because they need settings in place beforehand or the program's own platform.
 */
#include "app/MainWindow.h"
#include "FaultFileSystem.h"
#include "LibraryBytes.h"
#include "ScriptedPlatform.h"
#include "WidgetTest.h"
#include "app/QtPlatform.h"
#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/LanguageProfile.h"
#include "base/Startup.h"
#include "quiz/FillInTheBlankWindow.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

// The program as start-up leaves it, with its libraries in a folder of their own.
struct Program {
    // Members are built from top to bottom and destroyed in reverse. The window works on the state
    // and platform given to it, so both must stand above it, and the folder, standing first, is
    // removed last.
    QTemporaryDir dir;
    AppState state;
    ScriptedPlatform platform;
    MainWindow window{state, platform};

    Program() {
        // The state must be prepared before start(). A failed check returns from this constructor,
        // so the window is then not started and the failure counts against the running test.
        QVERIFY2(PrepareStartup(state, dir.path()), "start-up");
        window.start();
    }

    // Gives null for a name no menu item has. checked() and caption() use the result at once, so
    // they need names that exist.
    QAction* item(const char* name) { return window.findChild<QAction*>(QLatin1String(name)); }
    bool checked(const char* name) { return item(name)->isChecked(); }
    QString caption(const char* name) { return item(name)->text(); }

    // Everything but the language and the counts keeps the defaults of LibraryLayout. The counts
    // stand in the order of the header: nouns, verbs, miscellaneous, conjugations, phrases.
    QString addLibrary(const QString& fileName, const QByteArray& language,
                       std::array<int, 5> counts = {3, 2, 4, 1, 5}) {
        LibraryLayout layout;
        layout.language = language;
        layout.counts = counts;
        WriteLibrary(dir.filePath(fileName), layout);
        return fileName;
    }

    // Load a Library, choosing `fileName` in the file dialog by clicking it.
    void load(const QString& fileName) {
        // Queued before the menu item is triggered, because the dialog is answered while trigger()
        // is still running. The name is captured by value, so the script does not depend on the
        // caller's string.
        platform.dialogScripts.append([fileName](QDialog& dialog) {
            auto* files = named<QListWidget>(&dialog, "filFiles");
            const auto found = files->findItems(fileName, Qt::MatchExactly);
            // A file the list does not show is typed into the name box instead, so one script
            // serves both cases.
            if (found.isEmpty())
                named<QLineEdit>(&dialog, "txtFileName")->setText(fileName);
            else
                files->setCurrentItem(found.first());
            clickNamed(&dialog, "cmdOK");
            // If OK did not close the dialog as accepted, Cancel is clicked so that the modal
            // dialog ends and the test cannot hang in it.
            if (dialog.isVisible() || dialog.result() != QDialog::Accepted)
                clickNamed(&dialog, "cmdCancel");
            return dialog.result();
        });
        item("mnuLoad")->trigger();
    }

    void cancelLoad() {
        platform.dialogScripts.append([](QDialog& dialog) {
            clickNamed(&dialog, "cmdCancel");
            return dialog.result();
        });
        item("mnuLoad")->trigger();
    }
};

// Writes a menu as one line, each item as its object name and caption, for example "mnuAbout=About
// | sp=- | mnuContext=Manual". A separator has "-" in place of a caption, so its name and position
// are compared as well.
QString describe(QMenu* menu) {
    QStringList items;
    for (QAction* a : menu->actions())
        items.append(a->isSeparator() ? a->objectName() + "=-" : a->objectName() + "=" + a->text());
    return items.join(" | ");
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
    QString startDir_;
private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function and each data row, also when
    // one fails, so a change of the current folder does not reach the next test.
    void init() { startDir_ = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(startDir_); }

    void startUpState() {
        Program p;
        QCOMPARE(p.window.objectName(), QString("MDIForm1"));
        QCOMPARE(p.window.windowTitle(), QString("Verbanto Language Tutor for Windows 95"));
        QVERIFY(p.window.isVisible());
        const QRect screen = p.window.screen()->geometry();
        // QRect rounds a centre to whole pixels, so the two centres may differ slightly on each
        // axis even when the window is centred. A sum of 2 pixels is allowed for that.
        QVERIFY((p.window.frameGeometry().center() - screen.center()).manhattanLength() <= 2);
        // The same number must come back in the help requests when no child window is open, as
        // manualOpensAtTheMainWindowsTopic checks.
        QCOMPARE(p.window.property("helpTopic").toInt(), 41003);
        QVERIFY(p.window.isMenuEnabled(MainMenu::File));
        QVERIFY(p.window.isMenuEnabled(MainMenu::Build));
        QVERIFY(!p.window.isMenuEnabled(MainMenu::Test));
        QVERIFY(!p.window.isMenuEnabled(MainMenu::Settings));
        QVERIFY(!p.window.isMenuEnabled(MainMenu::Learn));
        QVERIFY(p.window.findChild<QMenu*>("mnuHelp")->menuAction()->isEnabled());
        QVERIFY(p.checked("mnuMultiple") && !p.checked("mnuFillBlank"));
        QVERIFY(p.checked("mnuFrench") && !p.checked("mnuEnglish"));
        QVERIFY(p.checked("mnuNormal") && !p.checked("mnuRandom"));
        QVERIFY(p.state.Settings.MultipleChoice && p.state.Settings.ForeignToEnglish &&
                p.state.Settings.NormalOrder);
        QVERIFY(p.window.workspace());
        QVERIFY(p.platform.modalDialogs.isEmpty());
        QVERIFY(p.platform.messages.isEmpty());
    }

    // The options below the three pairs start unchecked with nothing
    // remembered, take what the last run remembered once the window shows,
    // and remember every change.
    void rememberedOptions_data() {
        QTest::addColumn<QVariantMap>("remembered");
        QTest::addColumn<QStringList>("checked");
        QTest::newRow("nothing remembered") << QVariantMap{} << QStringList{};
        // Three cases in one row: options stored as true, one stored as false, and others not
        // stored. The last two must both end up unchecked.
        QTest::newRow("accents and speech") << QVariantMap{{"answers/ignoreAccents", true},
                                                           {"speech/speakForeignWords", true},
                                                           {"answers/ignoreCapitals", false}}
                                            << QStringList{"mnuIgnoreAccents", "mnuSpeakForeign"};
    }
    void rememberedOptions() {
        QFETCH(QVariantMap, remembered);
        QFETCH(QStringList, checked);
        QTemporaryDir dir;
        AppState state;
        ScriptedPlatform platform;
        // Filled before the window is built, so the values are there whenever it reads them.
        for (auto i = remembered.cbegin(); i != remembered.cend(); ++i)
            platform.settings.insert(i.key(), i.value());
        MainWindow window{state, platform};
        QVERIFY(PrepareStartup(state, dir.path()));
        window.start();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The remembered options arrive while events are processed, after start() has returned.
        // Looking at the items before Loaded is set could still find the defaults.
        QTRY_VERIFY(state.Options.Loaded);
        const QStringList all{"mnuIgnoreCapitals", "mnuIgnoreAccents", "mnuIgnorePunctuation",
                              "mnuAnyMeaning", "mnuSpeakForeign"};
        for (const QString& name : all) {
            auto* item = window.findChild<QAction*>(name);
            QVERIFY(item->isCheckable());
            QCOMPARE(item->isChecked(), checked.contains(name));
        }
        QCOMPARE(state.Options.IgnoreAccents, checked.contains("mnuIgnoreAccents"));
        QCOMPARE(state.Options.SpeakForeignWords, checked.contains("mnuSpeakForeign"));
        // The three pairs stay as start-up sets them whatever was remembered.
        QVERIFY(state.Settings.MultipleChoice && state.Settings.ForeignToEnglish &&
                state.Settings.NormalOrder);

        window.findChild<QAction*>("mnuIgnorePunctuation")->trigger();
        QVERIFY(state.Options.IgnorePunctuation);
        QCOMPARE(platform.settings.value("answers/ignorePunctuation").toBool(), true);
        // Changing one option must not alter what is stored for another. A missing key reads as
        // false through toBool(), so this also holds in the row with nothing remembered.
        QCOMPARE(platform.settings.value("answers/ignoreAccents").toBool(),
                 checked.contains("mnuIgnoreAccents"));
    }

    // Through the program's own platform on a settings file of the test: what
    // one run checks in the Settings menu the next run finds checked, and its
    // fill-in test judges by it.
    void optionsSurviveARestart() {
        QTemporaryDir dir;
        const QString settingsFile = dir.filePath("verbanto.ini");
        {
            // The first run has a block of its own, so its window, platform and state are gone
            // before the second run opens the same settings file.
            AppState state;
            QtPlatform platform;
            platform.setSettingsFile(settingsFile);
            MainWindow window{state, platform};
            QVERIFY(PrepareStartup(state, dir.path()));
            window.start();
            QTRY_VERIFY(state.Options.Loaded);
            window.findChild<QAction*>("mnuIgnoreAccents")->trigger();
            window.findChild<QAction*>("mnuAnyMeaning")->trigger();
            window.findChild<QAction*>("mnuAnyMeaning")->trigger(); // and off again
        }
        AppState state;
        QtPlatform platform;
        platform.setSettingsFile(settingsFile);
        MainWindow window{state, platform};
        QVERIFY(PrepareStartup(state, dir.path()));
        window.start();
        QTRY_VERIFY(state.Options.Loaded);
        // Accept Any One Meaning was triggered twice and must come back unchecked, which leaves
        // mnuIgnoreAccents as the only one of these four expected to be checked.
        for (const char* name :
             {"mnuIgnoreCapitals", "mnuIgnoreAccents", "mnuIgnorePunctuation", "mnuAnyMeaning"})
            QCOMPARE(window.findChild<QAction*>(name)->isChecked(),
                     QByteArray(name) == "mnuIgnoreAccents");
        QVERIFY(state.Options.IgnoreAccents && !state.Options.AcceptAnyMeaning);

        // The language is set directly in the state in place of opening a library file. The
        // direction is then given twice, in the settings and in the session, and the two must
        // agree: an English prompt with a Spanish answer.
        state.Library.Header.LanguageName = QStringLiteral("Spanish");
        ApplyLanguageProfile(state);
        state.Settings.ForeignToEnglish = false;
        SessionInfo info;
        info.language = state.Library.Header.LanguageName;
        info.direction = Direction::EnglishToForeign;
        info.mode = SessionMode::FillInTheBlank;
        Session session(info,
                        WordItems({{QStringLiteral("the tree"), QStringLiteral("el árbol")},
                                   {QStringLiteral("two"), QStringLiteral("dos")}},
                                  info.language, info.category, info.direction),
                        {});
        AppContext ctx{state, platform, window};
        FillInTheBlankWindow* form = FillInTheBlankWindow::open(ctx, std::move(session));
        // Typed without the accent on purpose. The answer "el arbol" can count as right for "el
        // árbol" only because the option restored from the settings file is on, and the window
        // must then show the exact spelling.
        named<QLineEdit>(form, "txtAnswer")->setText(QStringLiteral("el arbol"));
        QVERIFY(clickNamed(form, "cmdOK"));
        // The session was moved into the window, so the count has to be read from the form and not
        // from the local object.
        QCOMPARE(form->session().rightCount(), 1);
        QVERIFY(!named<QLabel>(form, "lblExactly")->isHidden());
        QCOMPARE(named<QLabel>(form, "lblExactly")->text(),
                 QStringLiteral("Last answer, exactly: el árbol"));
    }

    void iconComesOnceTheWindowIsShown() {
        Program p;
        QVERIFY(QTest::qWaitForWindowExposed(&p.window));
        // The icon is not set by the time start() returns, so the test polls for it while events
        // run.
        QTRY_VERIFY(!p.window.windowIcon().isNull());
        // pixmap() may return a smaller picture than asked for, so it alone would not prove that
        // the icon holds a 32 by 32 one. availableSizes() lists the sizes really present.
        QVERIFY(p.window.windowIcon().availableSizes().contains(QSize(32, 32)));
        QVERIFY(!p.window.windowIcon().pixmap(32, 32).isNull());
    }

    void menuBar_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("items");
        QTest::newRow("File") << "mnuFile"
                              << "&File"
                              << "mnuLoad=Load a Library | mnuPrintTest=Print a &Test Sheet... | "
                                 "mnuNames=Add/Edit Names | "
                                 "mnuScores=View Test Scores | mnuProgress=Progress &Chart... | "
                                 "mnuTopTen=Top Ten Students | mnuExportScores=E&xport Scores... | "
                                 "mnuKeepHistories=Keep Word &Histories... | "
                                 "mnuHardestWords=Hardest &Words... | "
                                 "mnuSp1=- | mnuExit=Exit Program";
        // These are the captions before a library is open. Loading one changes them, for example
        // from "Conjugation" to "Verb Conjugation (7)", as loadingALibraryShowsItsCounts checks.
        QTest::newRow("Test") << "mnuTest"
                              << "&Test"
                              << "mnuNoun=Nouns | mnuVerb=Verbs | mnuVerbConj=Conjugation | "
                                 "mnuMisc=Misc. | mnuPhrases=Phrases | mnuSp5=- | "
                                 "mnuReviewDue=Review &Due Words...";
        QTest::newRow("Build") << "mnuBuild"
                               << "&Build"
                               << "mnuAdd=Add a New Library | mnuEdit=Edit a Library";
        QTest::newRow("Settings")
            << "mnuSettings"
            << "&Settings"
            << "mnuMultiple=Multiple Choice | mnuFillBlank=Fill in the Blank | mnuSp2=- | "
               "mnuFrench=French to English | mnuEnglish=English to French | mnuSp3=- | "
               "mnuNormal=Normal Order | mnuRandom=Random Order | mnuSp4=- | "
               "mnuIgnoreCapitals=Ignore &Capitals | mnuIgnoreAccents=Ignore &Accents | "
               "mnuIgnorePunctuation=Ignore &Punctuation | mnuAnyMeaning=Accept &Any One Meaning | "
               "mnuSpeakForeign=Speak &Foreign Words";
        QTest::newRow("Learn") << "mnuLearn"
                               << "&Learn"
                               << "mnuFNouns=Nouns | mnuFVerbs=Verbs | mnuFConj=Conjugation | "
                                  "mnuFMisc=Misc. Vocabulary | mnuFPhrases=Phrases";
        QTest::newRow("Help") << "mnuHelp"
                              << "&Help"
                              << "mnuAbout=About | sp=- | mnuContext=Manual";
    }
    void menuBar() {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QString, items);
        Program p;
        auto* m = p.window.findChild<QMenu*>(menu);
        QVERIFY(m);
        // Ampersands are part of the compared text, here and in the items, so a lost or moved
        // keyboard mnemonic fails the test.
        QCOMPARE(m->title(), caption);
        QCOMPARE(describe(m), items);
    }

    void menuBarOrder() {
        Program p;
        QStringList order;
        for (QAction* a : p.window.menuBar()->actions())
            order.append(a->menu()->objectName());
        QCOMPARE(order, QStringList({"mnuFile", "mnuTest", "mnuBuild", "mnuSettings", "mnuLearn",
                                     "mnuHelp"}));
    }

    // Each row lists the clicks in order and the state they must leave, with one checked item from
    // each of the three pairs. Clicking an item that is already checked must act as a choice and
    // not as a toggle: mnuRandom clicked twice leaves Random Order on until mnuNormal is clicked.
    void settingsPairs_data() {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QStringList>("checkedItems");
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<bool>("foreignToEnglish");
        QTest::addColumn<bool>("normal");
        QTest::newRow("checked items clicked stay checked")
            << QStringList{"mnuMultiple", "mnuFrench", "mnuNormal"}
            << QStringList{"mnuMultiple", "mnuFrench", "mnuNormal"} << true << true << true;
        QTest::newRow("fill in the blank")
            << QStringList{"mnuFillBlank"} << QStringList{"mnuFillBlank", "mnuFrench", "mnuNormal"}
            << false << true << true;
        QTest::newRow("English to foreign")
            << QStringList{"mnuEnglish"} << QStringList{"mnuMultiple", "mnuEnglish", "mnuNormal"}
            << true << false << true;
        QTest::newRow("random order")
            << QStringList{"mnuRandom"} << QStringList{"mnuMultiple", "mnuFrench", "mnuRandom"}
            << true << true << false;
        QTest::newRow("all moved and back")
            << QStringList{"mnuFillBlank", "mnuEnglish", "mnuRandom", "mnuRandom",
                           "mnuMultiple",  "mnuFrench",  "mnuNormal"}
            << QStringList{"mnuMultiple", "mnuFrench", "mnuNormal"} << true << true << true;
        QTest::newRow("all moved")
            << QStringList{"mnuFillBlank", "mnuFillBlank", "mnuEnglish", "mnuRandom"}
            << QStringList{"mnuFillBlank", "mnuEnglish", "mnuRandom"} << false << false << false;
    }
    void settingsPairs() {
        QFETCH(QStringList, clicks);
        QFETCH(QStringList, checkedItems);
        QFETCH(bool, multiple);
        QFETCH(bool, foreignToEnglish);
        QFETCH(bool, normal);
        Program p;
        // Start-up leaves this menu disabled because no library is open. The test enables it
        // directly, so the captions and settings are still those of start-up.
        p.window.setMenuEnabled(MainMenu::Settings, true);
        for (const QString& name : clicks)
            p.item(qPrintable(name))->trigger();
        // Goes through both items of each pair, not only those expected to be checked, so an item
        // left checked beside its partner is caught too.
        for (const char* name :
             {"mnuMultiple", "mnuFillBlank", "mnuFrench", "mnuEnglish", "mnuNormal", "mnuRandom"})
            QCOMPARE(p.checked(name), checkedItems.contains(QLatin1String(name)));
        QCOMPARE(p.state.Settings.MultipleChoice, multiple);
        QCOMPARE(p.state.Settings.ForeignToEnglish, foreignToEnglish);
        QCOMPARE(p.state.Settings.NormalOrder, normal);
    }

    // Speak Foreign Words stays usable while a voice of the open library's
    // language exists (or the service is still being asked); without one it
    // is disabled and says why. Start-up asks the speech service nothing.
    void speakForeignWordsFollowsTheVoices() {
        Program p;
        p.platform.voices = {"Spanish"};
        // Keeps the question to the speech service open until answerSpeech() is called below, so
        // the item can be examined both before and after the answer.
        p.platform.speechAsking = true;
        QVERIFY(p.platform.speechQuestions.isEmpty());
        p.addLibrary("SPANISH.DAT", "SPANISH");
        p.addLibrary("GERMAN.DAT", "GERMAN");
        p.load("GERMAN.DAT");
        QAction* item = p.item("mnuSpeakForeign");
        QMenu* settings = p.window.findChild<QMenu*>("mnuSettings");
        QVERIFY(settings->toolTipsVisible());
        // Stands for the user opening the menu, without showing it. Speak Foreign Words is off, so
        // loading GERMAN.DAT asked nothing, and the one recorded question comes from here.
        Q_EMIT settings->aboutToShow();
        QCOMPARE(p.platform.speechQuestions, QStringList{"German"});
        QVERIFY(item->isEnabled());
        // When no tooltip is set, QAction derives one from its text, the same text iconText()
        // gives. Either value therefore means that no reason is being shown yet.
        QVERIFY(item->toolTip().isEmpty() || item->toolTip() == item->iconText());

        p.platform.answerSpeech();
        // aboutToShow is not emitted again before this check, so the item has to change on the
        // answer itself, even if the menu is already open.
        QVERIFY(!item->isEnabled());
        QCOMPARE(item->toolTip(),
                 QString("No German voice is installed (Debian: speech-dispatcher-espeak-ng)"));

        p.load("SPANISH.DAT");
        Q_EMIT settings->aboutToShow();
        // Spanish is among the voices, so the item disabled for German must become usable again.
        QVERIFY(item->isEnabled());
        item->trigger();
        QVERIFY(p.state.Options.SpeakForeignWords);
    }

    // With Speak Foreign Words on, opening a library asks the speech service
    // for a voice of its language at once, before any window needs one.
    void openingALibraryAsksForItsVoice_data() {
        QTest::addColumn<bool>("speakForeignWords");
        QTest::addColumn<QStringList>("asked");
        // The questions are expected in the order of loading, so German stands first although its
        // file is written second.
        QTest::newRow("option on") << true << QStringList{"German", "Spanish"};
        QTest::newRow("option off") << false << QStringList{};
    }
    void openingALibraryAsksForItsVoice() {
        QFETCH(bool, speakForeignWords);
        QFETCH(QStringList, asked);
        Program p;
        p.platform.speechAsking = true;
        p.addLibrary("SPANISH.DAT", "SPANISH");
        p.addLibrary("GERMAN.DAT", "GERMAN");
        p.state.Options.SpeakForeignWords = speakForeignWords;
        p.load("GERMAN.DAT");
        p.load("SPANISH.DAT");
        QCOMPARE(p.platform.speechQuestions, asked);
    }

    void loadingALibraryShowsItsCounts() {
        Program p;
        // In header order: 12 nouns, 0 verbs, 102 miscellaneous, 7 conjugations, 1 phrase. All
        // five differ, so a caption that takes the wrong field is noticed, while 0 tries an empty
        // category and 102 fills the three-character field.
        p.addLibrary("SPANISH.DAT", "SPANISH", {12, 0, 102, 7, 1});
        p.load("SPANISH.DAT");

        QCOMPARE(p.platform.modalDialogs, QStringList{"frmGetFile"});
        QVERIFY(p.platform.messages.isEmpty());
        QCOMPARE(p.window.windowTitle(), QString("Verbanto Spanish for Windows 95"));
        QCOMPARE(p.caption("mnuNoun"), QString("Nouns (12)"));
        QCOMPARE(p.caption("mnuVerb"), QString("Verbs (0)"));
        QCOMPARE(p.caption("mnuVerbConj"), QString("Verb Conjugation (7)"));
        QCOMPARE(p.caption("mnuMisc"), QString("Misc. Vocabulary (102)"));
        QCOMPARE(p.caption("mnuPhrases"), QString("Phrases (1)"));
        // The Learn menu keeps its captions.
        QCOMPARE(p.caption("mnuFNouns"), QString("Nouns"));
        QCOMPARE(p.caption("mnuFMisc"), QString("Misc. Vocabulary"));
        QCOMPARE(p.caption("mnuFrench"), QString("Spanish to English"));
        QCOMPARE(p.caption("mnuEnglish"), QString("English to Spanish"));
        QVERIFY(p.window.isMenuEnabled(MainMenu::Test));
        QVERIFY(p.window.isMenuEnabled(MainMenu::Settings));
        QVERIFY(p.window.isMenuEnabled(MainMenu::Learn));
        QCOMPARE(p.state.Library.LibraryPath,
                 QDir::toNativeSeparators(p.dir.filePath("SPANISH.DAT")));
        QCOMPARE(p.state.Library.LibraryName, QString("SPANISH"));
        // The special keys and person labels come from the language profile, not from the file,
        // whose body is only filler.
        QCOMPARE(p.state.Library.SpecialKeys[6], QString("¿"));
        QCOMPARE(p.state.Library.PersonLabels[0], QString("yo"));
        // The hourglass came back to the arrow.
        QVERIFY(p.platform.busyCalls > 0);
        // busy would also be false if the hourglass had never been shown, which is why the number
        // of calls is checked as well.
        QVERIFY(!p.platform.busy);
    }

    void italianLibrarySetsCaptions() {
        Program p;
        p.addLibrary("italian.dat", "ITALIAN");
        p.load("italian.dat");
        QCOMPARE(p.window.windowTitle(), QString("Verbanto Italian for Windows 95"));
        QCOMPARE(p.caption("mnuFrench"), QString("Italian to English"));
        QCOMPARE(p.caption("mnuEnglish"), QString("English to Italian"));
        // The name is the file name without its extension, in the case the file has. The title
        // instead takes the language from the header, where ITALIAN becomes "Italian".
        QCOMPARE(p.state.Library.LibraryName, QString("italian"));
    }

    void cancelWithoutLibrary() {
        Program p;
        p.cancelLoad();
        QCOMPARE(p.platform.modalDialogs, QStringList{"frmGetFile"});
        QVERIFY(p.platform.messages.isEmpty());
        QVERIFY(!p.window.isMenuEnabled(MainMenu::Test));
        QVERIFY(!p.window.isMenuEnabled(MainMenu::Settings));
        QVERIFY(!p.window.isMenuEnabled(MainMenu::Learn));
        QVERIFY(p.window.isMenuEnabled(MainMenu::File));
        QCOMPARE(p.window.windowTitle(), QString("Verbanto Language Tutor for Windows 95"));
        QCOMPARE(p.state.Library.LibraryPath, QString());
    }

    // Cancelling after a load leaves a mixed state: the path is emptied and the Test menu
    // disabled, while the title, the counts and the Settings and Learn menus stay as the loaded
    // library set them.
    void cancelWithLibraryDisablesOnlyTest() {
        Program p;
        p.addLibrary("SPANISH.DAT", "SPANISH");
        p.load("SPANISH.DAT");
        p.cancelLoad();
        QVERIFY(p.platform.messages.isEmpty());
        QVERIFY(!p.window.isMenuEnabled(MainMenu::Test));
        QVERIFY(p.window.isMenuEnabled(MainMenu::Settings));
        QVERIFY(p.window.isMenuEnabled(MainMenu::Learn));
        QCOMPARE(p.window.windowTitle(), QString("Verbanto Spanish for Windows 95"));
        QCOMPARE(p.caption("mnuNoun"), QString("Nouns (3)"));
        QCOMPARE(p.state.Library.LibraryPath, QString());
    }

    // Print a Test Sheet and Hardest Words are there while a library is
    // open: they follow the Test menu, so the builder's end and a cancelled
    // load disable them too.
    void printTestFollowsTheOpenLibrary() {
        Program p;
        QAction* print = p.item("mnuPrintTest");
        QAction* hardest = p.item("mnuHardestWords");
        QVERIFY(print && !print->isEnabled());
        QVERIFY(hardest && !hardest->isEnabled());
        // Stands in the same File menu but does not depend on an open library, so it is enabled
        // from the start.
        QVERIFY(p.item("mnuKeepHistories")->isEnabled());
        p.addLibrary("SPANISH.DAT", "SPANISH");
        p.load("SPANISH.DAT");
        QVERIFY(print->isEnabled() && hardest->isEnabled());
        // Disabling and enabling the main menus is a round trip: both items go off and come back,
        // as the library is still open. SetMenusAfterBuilder is different, and the test has to
        // load a library again to get the items back.
        DisableMainMenus(p.window);
        QVERIFY(!p.window.isMenuEnabled(MainMenu::File) && !print->isEnabled());
        QVERIFY(!hardest->isEnabled());
        EnableMainMenus(p.window);
        QVERIFY(print->isEnabled() && hardest->isEnabled());
        SetMenusAfterBuilder(p.window);
        QVERIFY(!print->isEnabled() && !hardest->isEnabled());
        p.load("SPANISH.DAT");
        QVERIFY(print->isEnabled() && hardest->isEnabled());
        p.cancelLoad();
        QVERIFY(!print->isEnabled() && !hardest->isEnabled());
        p.load("SPANISH.DAT");
        p.platform.dialogScripts.append([](QDialog& dialog) {
            clickNamed(&dialog, "cmdCancel");
            return dialog.result();
        });
        print->trigger();
        // The loads above have recorded their own dialogs, so only the last entry belongs to this
        // item. The script cancels that dialog, and nothing may be printed then.
        QCOMPARE(p.platform.modalDialogs.last(), QString("frmTestSheet"));
        QVERIFY(p.platform.printJobs.isEmpty());
    }

    void refusedFileKeepsTheOpenLibrary_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("text file named .DAT") << QByteArray("el perro = the dog\r\n");
        // Keeps 120 of 426 bytes, which ends inside the language field of the 196-byte header. The
        // signature and file kind in front of it are intact, so the file has to be refused for its
        // length.
        QTest::newRow("shorter than the header") << LibraryBytes({}).left(120);
    }
    void refusedFileKeepsTheOpenLibrary() {
        QFETCH(QByteArray, bytes);
        Program p;
        p.addLibrary("SPANISH.DAT", "SPANISH");
        p.load("SPANISH.DAT");
        QVERIFY(put(p.dir.filePath("WORDS.DAT"), bytes));
        p.load("WORDS.DAT");

        QCOMPARE(p.platform.messages.size(), 1);
        const RecordedMessage& m = p.platform.messages.first();
        QCOMPARE(m.text, QString("Not an Verbanto Language Tutor Library File!"));
        QCOMPARE(m.title, QString("File Load Error"));
        QCOMPARE(m.icon, MsgIcon::Exclamation);
        QCOMPARE(m.buttons, MsgButtons::Ok);
        // Nothing of the refused file may show: title, captions, path and name are still those of
        // SPANISH.DAT. The loader must therefore not replace the open library before the new file
        // has passed its checks.
        QCOMPARE(p.window.windowTitle(), QString("Verbanto Spanish for Windows 95"));
        QCOMPARE(p.caption("mnuNoun"), QString("Nouns (3)"));
        QCOMPARE(p.caption("mnuFrench"), QString("Spanish to English"));
        // Unlike a cancelled dialog, a refused file leaves the Test menu enabled and the library
        // path in place.
        QVERIFY(p.window.isMenuEnabled(MainMenu::Test));
        QCOMPARE(p.state.Library.LibraryPath,
                 QDir::toNativeSeparators(p.dir.filePath("SPANISH.DAT")));
        QCOMPARE(p.state.Library.LibraryName, QString("SPANISH"));
        QVERIFY(!p.platform.busy);
    }

    void refusedFileWithoutLibraryLeavesMenusDisabled() {
        Program p;
        QVERIFY(put(p.dir.filePath("WORDS.DAT"), "hello"));
        p.load("WORDS.DAT");
        QCOMPARE(p.platform.lastMessage(), QString("Not an Verbanto Language Tutor Library File!"));
        // There is no earlier library to keep, so the menus and the title must stay as start-up
        // left them.
        QVERIFY(!p.window.isMenuEnabled(MainMenu::Test));
        QVERIFY(!p.window.isMenuEnabled(MainMenu::Settings));
        QCOMPARE(p.window.windowTitle(), QString("Verbanto Language Tutor for Windows 95"));
    }

    void unreadableFileKeepsTheOpenLibrary() {
        Program p;
        p.addLibrary("SPANISH.DAT", "SPANISH");
        p.addLibrary("FRENCH.DAT", "FRENCH");
        p.load("SPANISH.DAT");
        RealFileSystem real;
        FaultFileSystem faulty(real);
        faulty.failAt = 1;
        faulty.sticky = true;
        // Put in place only after SPANISH.DAT has been opened through the normal file system, so
        // the failure strikes the second load alone.
        p.platform.fileSystem = &faulty;
        p.load("FRENCH.DAT");

        QCOMPARE(p.platform.messages.size(), 1);
        const RecordedMessage& m = p.platform.messages.first();
        // Only the beginning of the text is fixed. It must name the file that failed, FRENCH.DAT,
        // and not the one that is still open.
        QVERIFY2(m.text.startsWith("The library " +
                                   QDir::toNativeSeparators(p.dir.filePath("FRENCH.DAT")) +
                                   " could not be"),
                 qPrintable(m.text));
        QCOMPARE(m.title, QString("File Load Error"));
        QCOMPARE(m.icon, MsgIcon::Exclamation);
        QCOMPARE(p.window.windowTitle(), QString("Verbanto Spanish for Windows 95"));
        QCOMPARE(p.state.Library.Header.LanguageName, QString("Spanish"));
        QCOMPARE(p.state.Library.LibraryName, QString("SPANISH"));
        QVERIFY(p.window.isMenuEnabled(MainMenu::Test));
        QVERIFY(!p.platform.busy);
    }

    void unknownLanguageKeepsTheProfile() {
        Program p;
        p.addLibrary("SPANISH.DAT", "SPANISH");
        p.addLibrary("DUTCH.DAT", "DUTCH", {1, 1, 1, 1, 1});
        p.load("SPANISH.DAT");
        p.load("DUTCH.DAT");
        QVERIFY(p.platform.messages.isEmpty());
        QCOMPARE(p.window.windowTitle(), QString("Verbanto Dutch for Windows 95"));
        QCOMPARE(p.caption("mnuNoun"), QString("Nouns (1)"));
        // No profile is applied for DUTCH, so the direction captions, special keys and person
        // labels remain those of the Spanish library, while the title and counts already follow
        // the new file.
        QCOMPARE(p.caption("mnuFrench"), QString("Spanish to English"));
        QCOMPARE(p.caption("mnuEnglish"), QString("English to Spanish"));
        QCOMPARE(p.state.Library.SpecialKeys[7], QString("¡"));
        QCOMPARE(p.state.Library.PersonLabels[1], QString("tú"));
    }

    void germanAfterSpanish() {
        Program p;
        p.addLibrary("SPANISH.DAT", "SPANISH");
        p.addLibrary("GERMAN.DAT", "GERMAN");
        p.load("SPANISH.DAT");
        p.item("mnuEnglish")->trigger();
        p.load("GERMAN.DAT");
        QCOMPARE(p.state.Library.SpecialKeys[5], QString("ß"));
        // Spanish had filled these two entries with "¿" and "¡". Applying the German profile must
        // empty them, or keys of the previous language would stay behind.
        QCOMPARE(p.state.Library.SpecialKeys[6], QString());
        QCOMPARE(p.state.Library.SpecialKeys[7], QString());
        QCOMPARE(p.state.Library.PersonLabels[5], QString("sie"));
        QCOMPARE(p.caption("mnuFrench"), QString("German to English"));
        QCOMPARE(p.caption("mnuEnglish"), QString("English to German"));
        // The checked direction stays checked; only the captions change.
        QVERIFY(p.checked("mnuEnglish"));
        QVERIFY(!p.checked("mnuFrench"));
        QVERIFY(!p.state.Settings.ForeignToEnglish);
    }

    void exitProgramEndsTheProgram() {
        Program p;
        // An open child window must not hold up the exit or raise a question. The workspace takes
        // ownership of the widget.
        p.window.workspace()->addSubWindow(new QWidget)->show();
        // Created before the trigger, because the signal comes while the menu item is being
        // handled. Exactly one is expected, so closing the window as part of the exit must not
        // send it again.
        QSignalSpy ended(&p.window, &MainWindow::programEnded);
        p.item("mnuExit")->trigger();
        QCOMPARE(ended.size(), 1);
        QVERIFY(!p.window.isVisible());
        QVERIFY(p.platform.messages.isEmpty());
    }

    void manualOpensAtTheMainWindowsTopic() {
        Program p;
        p.item("mnuContext")->trigger();
        QCOMPARE(p.platform.helpRequests.size(), 1);
        QCOMPARE(p.platform.helpRequests.first().first,
                 QDir::toNativeSeparators(p.dir.path() + "/verblang.hlp"));
        QCOMPARE(p.platform.helpRequests.first().second, 41003);
    }

    void helpKeyOpensTheActiveWindowsTopic_data() {
        QTest::addColumn<int>("childTopic");
        QTest::addColumn<int>("expected");
        // A topic of 0 means that no child window is opened, and the main window's own topic is
        // then expected.
        QTest::newRow("no child window") << 0 << 41003;
        QTest::newRow("new library builder") << 41001 << 41001;
        QTest::newRow("editing a library") << 41004 << 41004;
    }
    void helpKeyOpensTheActiveWindowsTopic() {
        QFETCH(int, childTopic);
        QFETCH(int, expected);
        Program p;
        if (childTopic) {
            auto* child = new QWidget;
            // The child is a plain QWidget, so its topic can be found only through this property
            // and not through its class.
            child->setProperty("helpTopic", childTopic);
            auto* box = new QLineEdit(child);
            p.window.workspace()->addSubWindow(child)->showMaximized();
            box->setFocus();
        }
        p.window.activateWindow();
        // Focus settles only once the window is active, and the key press below is sent to the
        // widget that has it.
        QVERIFY(QTest::qWaitForWindowActive(&p.window));
        // With a child open, the key press starts in the line edit, and the topic must still be
        // found from the child window around it. Without a focused widget the key goes to the main
        // window.
        QTest::keyClick(p.window.focusWidget() ? p.window.focusWidget() : &p.window, Qt::Key_F1);
        QCOMPARE(p.platform.helpRequests.size(), 1);
        QCOMPARE(p.platform.helpRequests.first().second, expected);
        // Help > Manual asks for the same topic.
        p.item("mnuContext")->trigger();
        // The request made by F1 is still in the list, so the new one is the last.
        QCOMPARE(p.platform.helpRequests.last().second, expected);
    }

    void aboutOpensTheAboutBox() {
        Program p;
        p.item("mnuAbout")->trigger();
        // Compares the whole list, so a second dialog fails the test just as a missing one does.
        QCOMPARE(p.platform.modalDialogs, QStringList{"About"});
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
