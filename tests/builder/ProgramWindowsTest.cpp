// Rules every window of the program keeps, checked in the whole program:
// F1 opens the manual at the window's topic, a window that takes the menus
// away goes only by its own way out, and leaving asks about unsaved work.

#include "BuilderFixture.h"
#include "app/MainWindow.h"
#include "base/HelpTopics.h"
#include "base/Startup.h"
#include "quiz/QuizResultsWindow.h"
#include "students/NamesFile.h"
#include "students/ScoresFile.h"

#include <QAction>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>

using namespace vb;
using namespace vb::test;

namespace {

// The whole program in a throw-away folder holding GERMAN.DAT and a student
// with one saved score.
struct Program {
    // The order of these members matters. The window is built last from state and platform and
    // destroyed before them, and the folder is removed after everything that may use it.
    QTemporaryDir dir;
    // Read while the members are set up, before the constructor body changes the current folder.
    QString previousFolder = QDir::currentPath();
    AppState state;
    ScriptedPlatform platform;
    MainWindow window{state, platform};

    // The library, the names and the score are written before the window starts, so the program
    // finds them in place. A failed check here leaves the constructor early and marks the test as
    // failed, but the test body still runs.
    Program() {
        QDir::setCurrent(dir.path());
        QVERIFY2(PrepareStartup(state, dir.path(), dir.path()), "start-up");
        LibraryBytes lib;
        lib.nouns = {{"the dog", "der Hund"},
                     {"the cat", "die Katze"},
                     {"the house", "das Haus"},
                     {"the tree", "der Baum"},
                     {"the car", "das Auto"}};
        lib.verbs = {{"to go", "gehen"}};
        lib.misc = {{"yes", "ja"}};
        lib.phrases = {{"good day", "guten Tag"}};
        lib.conjugations = {{"sein", {"bin", "bist", "ist", "sind", "seid", "sind"}}};
        QVERIFY(put(path("GERMAN.DAT"), lib.bytes()));
        RealFileSystem fs;
        QVERIFY(WriteStudentNames(fs, dir.path(), {"Ann"}).ok());
        QVERIFY(
            SaveScore(fs, dir.path(), MakeScoreRecord("Ann", platform.date, "GERMAN", "NMGE", 4, 1))
                .ok());
        window.start();
        window.activateWindow();
        // Key presses and focus checks depend on an active window, and activation takes a turn of
        // the event loop.
        QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == &window; }));
    }
    // An editor with unsaved work asks before it closes. The assignment drops any answers the test
    // did not use, and the queued No answers let the window close without saving. They have to be
    // in place before close() is called.
    ~Program() {
        // Whatever a test left open is not asked about.
        platform.answers = {MsgAnswer::No, MsgAnswer::No, MsgAnswer::No};
        window.close();
        // The process must be out of the folder before the members are destroyed, because Windows
        // does not remove a folder that is some process's current one. It also gives the next
        // Program the right folder to return to.
        QDir::setCurrent(previousFolder);
    }
    // The window is tied to the state and platform of this very object, so a copy would make no
    // sense.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    QString path(const QString& name) const { return dir.filePath(name); }
    QAction* item(const char* name) { return window.findChild<QAction*>(QLatin1String(name)); }
    // Triggering a disabled action does nothing in Qt, so a menu that is wrongly disabled has to
    // be reported here. The check returns from this method only; the calling test goes on.
    void trigger(const char* name) {
        QAction* a = item(name);
        QVERIFY2(a && a->isEnabled(), name);
        a->trigger();
    }
    // The name must exist, as item() gives null for an unknown one and no check is made here.
    bool enabled(const char* name) { return item(name)->isEnabled(); }
    QWidget* child(const QString& name) {
        // A window closed with deleteLater() lives on until its delete event is handled. Handling
        // those events first keeps a window that is already on its way out from being found.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.findChild<QWidget*>(name);
    }
    // Queues the script for a coming file dialog, so it has to be called before the menu that
    // opens the dialog. The name is captured by value because the script runs after this method
    // has returned.
    void chooseFile(const QString& fileName) {
        platform.dialogScripts.append([fileName](QDialog& dialog) {
            named<QLineEdit>(&dialog, QStringLiteral("txtFileName"))->setText(fileName);
            clickNamed(&dialog, QStringLiteral("cmdOK"));
            return dialog.result();
        });
    }
    // Row 0 is Ann, the single name written by the constructor. Like chooseFile, this must come
    // before the menu that asks for a student.
    void chooseAnn() {
        platform.dialogScripts.append([](QDialog& dialog) {
            named<QListWidget>(&dialog, QStringLiteral("List1"))->setCurrentRow(0);
            clickNamed(&dialog, QStringLiteral("cmdSelect"));
            return dialog.result();
        });
    }
    void load() {
        chooseFile("GERMAN.DAT");
        trigger("mnuLoad");
    }
    // Edit a Library on GERMAN.DAT, at the word editor's category choice.
    QWidget* editLibrary() {
        // Edit a Library asks a question before it shows the file dialog, so both the Yes and the
        // file name are queued before the trigger. The result is null if the word editor did not
        // open.
        platform.answers.append(MsgAnswer::Yes);
        chooseFile("GERMAN.DAT");
        trigger("mnuEdit");
        return child("frmForm5");
    }
    // The word editor on the nouns.
    QWidget* editNouns() {
        QWidget* form5 = editLibrary();
        if (form5)
            clickNamed(form5, "Option5");
        return form5;
    }
    // Covers the five top menus; one disabled menu is enough for false.
    bool allMenusEnabled() {
        for (const char* m : {"mnuFile", "mnuTest", "mnuBuild", "mnuSettings", "mnuLearn"})
            if (!enabled(m))
                return false;
        return true;
    }
};

// Makes `window` the active window and presses F1 in it.
void PressF1(QWidget* window) {
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
    // The key goes to the widget that holds the window's focus, as a real key press would, so it
    // has to find its way up from there. A window without such a widget gets the key itself.
    QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(focus, Qt::Key_F1);
}

// A dialog script that presses F1 in the dialog, then closes it.
std::function<int(QDialog&)> F1InDialog() {
    // The script rejects the dialog itself, because the trigger that opened it does not return
    // until the dialog ends. F1 alone is not expected to close it.
    return [](QDialog& dialog) {
        PressF1(&dialog);
        dialog.reject();
        return int(QDialog::Rejected);
    };
}

} // namespace

class ProgramWindowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void f1InEveryWindow_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("topic");
        // These three share the general topic, while the windows below have topics of their own.
        for (const char* w : {"main window", "file dialog", "About"})
            QTest::newRow(w) << QString::fromLatin1(w) << 41003;
        // Every other window opens its own section.
        const struct {
            const char* window;
            int topic;
        } own[] = {{"top ten", TopTenHelpTopic},
                   {"student choice", NamesHelpTopic},
                   {"names dialog", NamesHelpTopic},
                   {"test sheet", TestSheetHelpTopic},
                   {"progress chart", ProgressHelpTopic},
                   {"scores window", ScoresHelpTopic},
                   {"results", ResultsHelpTopic},
                   {"multiple choice", TestHelpTopic},
                   {"fill in the blank", WhatToTypeHelpTopic},
                   {"conjugation test", ConjugationTestHelpTopic},
                   {"word cards", FlashcardsHelpTopic},
                   {"conjugation cards", FlashcardsHelpTopic}};
        for (const auto& w : own)
            QTest::newRow(w.window) << QString::fromLatin1(w.window) << w.topic;
        // The editors are opened on an existing library here, which gives 41004. The list editor
        // of a new library answers with 41001.
        QTest::newRow("word editor") << "word editor" << 41004;
        QTest::newRow("list editor") << "list editor" << 41004;
        QTest::newRow("conjugation editor") << "conjugation editor" << 41004;
        // The value "builder file dialog" picks the branch in the test; the longer text is just
        // the row's name. The topic is that of the ordinary file dialog, not that of the builder.
        QTest::newRow("file dialog of the builder") << "builder file dialog" << 41003;
    }
    void f1InEveryWindow() {
        QFETCH(QString, window);
        QFETCH(int, topic);
        Program p;
        // Windows inside the workspace are children of the main window and cannot become the
        // active window themselves. The form gets the focus and F1 is pressed through the main
        // window. A failed check leaves the lambda only, and the count of help requests below then
        // fails too.
        const auto inWorkspace = [&p](const char* name) {
            QWidget* form = p.child(QString::fromLatin1(name));
            QVERIFY2(form, name);
            form->setFocus();
            PressF1(&p.window);
        };
        if (window == "main window") {
            PressF1(&p.window);
        } else if (window == "file dialog") {
            // A dialog opened by a menu blocks until it ends, so its F1 script is queued before
            // the trigger. Windows that do not block are opened first and then looked up by name.
            p.platform.dialogScripts.append(F1InDialog());
            p.trigger("mnuLoad");
        } else if (window == "About") {
            p.platform.dialogScripts.append(F1InDialog());
            p.trigger("mnuAbout");
        } else if (window == "top ten") {
            p.platform.dialogScripts.append(F1InDialog());
            p.trigger("mnuTopTen");
        } else if (window == "student choice") {
            // mnuScores first asks for a student. Here F1 is pressed in that choice, while the
            // "scores window" case answers it with Ann and goes on.
            p.platform.dialogScripts.append(F1InDialog());
            p.trigger("mnuScores");
        } else if (window == "names dialog") {
            p.trigger("mnuNames");
            QWidget* names = p.child("frmAddName");
            QVERIFY(names);
            PressF1(names);
        } else if (window == "test sheet") {
            p.load();
            p.platform.dialogScripts.append(F1InDialog());
            p.trigger("mnuPrintTest");
        } else if (window == "progress chart") {
            p.chooseAnn();
            p.trigger("mnuProgress");
            QWidget* chart = p.child("frmProgress");
            QVERIFY(chart);
            PressF1(chart);
        } else if (window == "scores window") {
            p.chooseAnn();
            p.trigger("mnuScores");
            inWorkspace("frmForm4");
        } else if (window == "results") {
            p.load();
            // A result made by hand opens the window without playing through a quiz.
            SessionResult result;
            result.right = 1;
            result.answered = 1;
            PressF1(QuizResultsWindow::open(p.window.context(), result));
        } else if (window == "multiple choice") {
            p.load();
            // The first item selects the kind of test and mnuNoun starts it. With mnuFillBlank in
            // its place the same mnuNoun leads to frmForm1.
            p.trigger("mnuMultiple");
            p.trigger("mnuNoun");
            inWorkspace("frmForm2");
        } else if (window == "fill in the blank") {
            p.load();
            p.trigger("mnuFillBlank");
            p.trigger("mnuNoun");
            inWorkspace("frmForm1");
        } else if (window == "conjugation test") {
            p.load();
            p.trigger("mnuVerbConj");
            inWorkspace("frmForm6");
        } else if (window == "word cards") {
            p.load();
            p.trigger("mnuFNouns");
            inWorkspace("frmForm3");
        } else if (window == "conjugation cards") {
            p.load();
            p.trigger("mnuFConj");
            inWorkspace("frmForm7");
        } else if (window == "word editor") {
            QVERIFY(p.editNouns());
            inWorkspace("frmForm5");
        } else if (window == "list editor") {
            QWidget* form5 = p.editNouns();
            QVERIFY(form5);
            QVERIFY(clickNamed(form5, "Command3"));
            QWidget* list = p.child("frmDisLib");
            QVERIFY(list && list->isVisible());
            // The list editor is a window of its own, so it is activated directly and not through
            // inWorkspace.
            PressF1(list);
        } else if (window == "conjugation editor") {
            QWidget* form5 = p.editLibrary();
            QVERIFY(form5);
            QVERIFY(clickNamed(form5, "Option8"));
            inWorkspace("frmForm8");
        } else if (window == "builder file dialog") {
            p.platform.answers.append(MsgAnswer::Yes);
            p.platform.dialogScripts.append(F1InDialog());
            p.trigger("mnuEdit");
        }
        // Shows that no dialog opened without a script waiting for it. Exactly one help request
        // then rules out both an F1 that was lost and one answered twice, say by the window and
        // again by the main window.
        QCOMPARE(p.platform.unscriptedDialogs, 0);
        QCOMPARE(p.platform.helpRequests.size(), 1);
        QCOMPARE(p.platform.helpRequests[0].first, p.state.Program.HelpFile);
        QCOMPARE(p.platform.helpRequests[0].second, topic);
    }

    // Each window that takes the main menus away: Ctrl+F4 and a close of
    // its frame (a close button or a system menu's Close) never leave the
    // menus disabled; the window's own way out gives them back.
    void menusComeBack_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("ownWayOut");
        const struct {
            const char* window;
            const char* ownWayOut;
        } windows[] = {
            {"frmForm2", "cmdQuit"},  {"frmForm1", "cmdQuit"},   {"frmForm6", "cmdQuit"},
            {"frmForm3", "cmdQuit"},  {"frmForm7", "cmdQuit"},   {"frmForm4", "cmdQuit"},
            {"frmForm5", "Command1"}, {"frmDisLib", "Command3"}, {"frmForm8", "cmdCancel"}};
        // Nine windows and two ways of closing give 18 rows.
        for (const auto& w : windows)
            for (const char* way : {"close", "Ctrl+F4"})
                QTest::addRow("%s, %s", w.window, way)
                    << QString::fromLatin1(w.window) << QString::fromLatin1(way)
                    << QString::fromLatin1(w.ownWayOut);
    }
    // Opens the window, checks that the menus are gone and tries to close it from outside. The
    // window may then either close or refuse; if it refuses, its own button must still work. Both
    // paths end in the same checks of the menus.
    void menusComeBack() {
        QFETCH(QString, window);
        QFETCH(QString, way);
        QFETCH(QString, ownWayOut);
        Program p;
        if (window == "frmForm2" || window == "frmForm1") {
            p.load();
            p.trigger(window == "frmForm2" ? "mnuMultiple" : "mnuFillBlank");
            p.trigger("mnuNoun");
        } else if (window == "frmForm6") {
            p.load();
            p.trigger("mnuVerbConj");
        } else if (window == "frmForm3") {
            p.load();
            p.trigger("mnuFNouns");
        } else if (window == "frmForm7") {
            p.load();
            p.trigger("mnuFConj");
        } else if (window == "frmForm4") {
            p.chooseAnn();
            p.trigger("mnuScores");
        } else if (window == "frmForm5") {
            QVERIFY(p.editNouns());
        } else if (window == "frmDisLib") {
            QWidget* form5 = p.editNouns();
            QVERIFY(form5);
            QVERIFY(clickNamed(form5, "Command3"));
        } else if (window == "frmForm8") {
            QWidget* form5 = p.editLibrary();
            QVERIFY(form5);
            QVERIFY(clickNamed(form5, "Option8"));
        }
        QWidget* form = p.child(window);
        QVERIFY(form && form->isVisible());
        // Without this check the test would pass for a window that never took the menus away.
        QVERIFY(!p.enabled("mnuFile"));
        QVERIFY(!p.enabled("mnuBuild"));

        // A form in the workspace sits in a frame, and the frame is what a user closes. For a
        // window of its own the cast gives null, and the form is closed or activated directly.
        auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
        if (way == "close") {
            if (sub)
                sub->close();
            else
                form->close();
        } else {
            (sub ? static_cast<QWidget*>(sub) : form)->activateWindow();
            // Ctrl+F4 is meant for the active frame, so this one is made active before the key is
            // sent.
            if (sub)
                p.window.workspace()->setActiveSubWindow(sub);
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : form;
            QTest::keyClick(focus, Qt::Key_F4, Qt::ControlModifier);
        }
        // The old pointer may be dangling if the close succeeded. child() first handles pending
        // deletions and then looks the window up again.
        form = p.child(window);
        if (form) {
            // Refused: the window stays, its own way out still works.
            QVERIFY(form->isVisible());
            QVERIFY(!p.enabled("mnuFile"));
            // The builder's Cancel asks whether to quit without saving.
            const bool builder = ownWayOut != "cmdQuit";
            p.platform.answers = {builder ? MsgAnswer::Yes : MsgAnswer::No};
            QVERIFY(clickNamed(form, ownWayOut));
            if (window == "frmDisLib") // Done leads back to the word editor
                QVERIFY(clickNamed(p.child("frmForm5"), "Command1"));
            // The window may be deleted or merely hidden; both count as gone.
            QVERIFY(!p.child(window) || !p.child(window)->isVisible());
        }
        QVERIFY(p.enabled("mnuFile"));
        QVERIFY(p.enabled("mnuBuild"));
        QVERIFY(p.enabled("mnuSettings"));
        // The quiz and card windows ran on a library opened with mnuLoad, so all five menus must
        // be back. The scores window was opened without one, so for it the three checks above have
        // to do.
        if (window == "frmForm5" || window == "frmDisLib" || window == "frmForm8")
            QVERIFY(!p.enabled("mnuTest")); // as after the builder
        else if (window != "frmForm4")
            QVERIFY(p.allMenusEnabled());
    }

    // Leaving the program (Exit Program or the close box of the main window)
    // asks about each window with unsaved work, and only then.
    void leavingAsksAboutUnsavedWork_data() {
        QTest::addColumn<QString>("work");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer"); // -1: no question expected
        QTest::addColumn<bool>("leaves");
        // Adds each case twice, once for each way of leaving, so the 18 calls below make 36 rows.
        // The answer is part of the row name, which keeps the three "entry stored" cases apart.
        const auto rows = [](const char* work, int answer, bool leaves) {
            for (const char* how : {"Exit Program", "close box"})
                QTest::addRow("%s, %s, %d", work, how, answer)
                    << QString::fromLatin1(work) << QString::fromLatin1(how) << answer << leaves;
        };
        const int yes = int(MsgAnswer::Yes), no = int(MsgAnswer::No),
                  cancel = int(MsgAnswer::Cancel);
        rows("nothing open", -1, true);
        // An editor that is merely open does not count as unsaved work.
        rows("word editor, nothing typed", -1, true);
        rows("scores window open", -1, true);
        rows("word editor, entry stored", yes, true);
        rows("word editor, entry stored", no, true);
        // Cancel keeps the program open with the entry still in the editor.
        rows("word editor, entry stored", cancel, false);
        // Text typed but not yet confirmed with Enter counts as work too, and Yes must save it.
        rows("word editor, entry in the boxes", yes, true);
        // Yes alone is not enough to leave: half an entry cannot be stored, and in the next case
        // the save itself fails. Either way the program stays open, so that nothing is lost.
        rows("word editor, half an entry", yes, false);
        rows("word editor, save fails", yes, false);
        rows("list editor, entry deleted", yes, true);
        rows("list editor, entry being edited", yes, true);
        rows("conjugation editor, form typed", yes, true);
        rows("conjugation editor, form typed", no, true);
        rows("conjugation editor, opened only", -1, true);
        rows("names dialog, name added", yes, true);
        rows("names dialog, name added", no, true);
        rows("names dialog, name typed", yes, true);
        rows("names dialog, opened only", -1, true);
    }
    // Puts the named work into a window, leaves the program in the given way, and checks three
    // things: the question, whether the program ended, and what is in the file on disk.
    void leavingAsksAboutUnsavedWork() {
        QFETCH(QString, work);
        QFETCH(QString, how);
        QFETCH(int, answer);
        QFETCH(bool, leaves);
        Program p;
        // Both files are read before any window is opened, so that an unwanted write shows up as a
        // difference in bytes.
        const QByteArray library = slurp(p.path("GERMAN.DAT"));
        const QByteArray names = slurp(p.path("NAMES.VBT"));
        // These suit the two library editors. The names dialog replaces both texts, and the title
        // later decides which file is compared.
        QString title = "Library Builder";
        QString question = "Save the changes to GERMAN.DAT before you leave?";
        QWidget* form = nullptr;
        QByteArray saved; // a piece the saved file must hold
        RealFileSystem real;
        // Both file systems are declared after the Program and so are destroyed before it. The
        // platform must not point to them any longer when the Program closes its window.
        FaultFileSystem faulty(real);

        if (work.startsWith("word editor") || work.startsWith("list editor")) {
            form = p.editNouns();
            QVERIFY(form);
            // The failing save needs something to save, so it starts with the same stored entry.
            if (work.endsWith("entry stored") || work.endsWith("save fails")) {
                TypeAndEnter(form, "Text1", "the mouse");
                TypeAndEnter(form, "Text2", "die Maus");
                saved = "die Maus";
            } else if (work.endsWith("entry in the boxes")) {
                // The boxes are filled without Enter, so the entry is complete but not yet in the
                // draft.
                Box(form, "Text1")->setText("the mouse");
                Box(form, "Text2")->setText("die Maus");
                saved = "die Maus";
            } else if (work.endsWith("half an entry")) {
                Box(form, "Text1")->setText("the mouse");
            } else if (work.startsWith("list editor")) {
                QVERIFY(clickNamed(form, "Command3"));
                QWidget* list = p.child("frmDisLib");
                // Row 0 is "der Hund", the first noun of GERMAN.DAT. No marker is set for the
                // deletion, which is checked by the absence of this text.
                named<QListWidget>(list, "List1")->setCurrentRow(0);
                if (work.endsWith("deleted")) {
                    QVERIFY(clickNamed(list, "Command2"));
                } else {
                    QVERIFY(clickNamed(list, "cmdEdit"));
                    // The exclamation mark sets the new text apart from the old one. A search for
                    // "der Hund" would succeed in the unchanged file as well.
                    Box(list, "Text2")->setText("der Hund!");
                    saved = "der Hund!";
                }
            }
            if (work.endsWith("save fails")) {
                // Every call from the first on fails: the save's own, after
                // the look at whether someone else changed the library.
                faulty.failAt = 1;
                faulty.sticky = true;
                p.platform.fileSystem = &faulty;
            }
        } else if (work.startsWith("conjugation editor")) {
            QWidget* form5 = p.editLibrary();
            QVERIFY(form5);
            QVERIFY(clickNamed(form5, "Option8"));
            form = p.child("frmForm8");
            QVERIFY(form);
            if (work.endsWith("form typed")) {
                Box(form, "Text1")->setText("war");
                saved = "war";
            }
        } else if (work.startsWith("names dialog")) {
            title = "Add or Edit User Names";
            question = "Save the changes to the student names before you leave?";
            p.trigger("mnuNames");
            form = p.child("frmAddName");
            QVERIFY(form);
            if (work.endsWith("name added")) {
                QVERIFY(clickNamed(form, "cmdAdd"));
                TypeAndEnter(form, "txtAdd", "Bea");
                saved = "Bea";
            } else if (work.endsWith("name typed")) {
                QVERIFY(clickNamed(form, "cmdAdd"));
                // Left without Enter, unlike the case above; Yes must save this name as well.
                Box(form, "txtAdd")->setText("Bea");
                saved = "Bea";
            }
        } else if (work.startsWith("scores window")) {
            p.chooseAnn();
            p.trigger("mnuScores");
            QVERIFY(p.child("frmForm4"));
        }
        // Opening an editor through Edit a Library has already asked a question. Messages up to
        // this point are left out, so that only those from leaving are judged.
        const qsizetype before = p.platform.messages.size();
        // Set after the windows are open, since opening them uses up answers of its own.
        if (answer >= 0)
            p.platform.answers = {MsgAnswer(answer)};
        // The spy must be connected before the program is left, or the signal would be missed.
        QSignalSpy ended(&p.window, &MainWindow::programEnded);
        if (how == "Exit Program")
            p.trigger("mnuExit");
        else
            p.window.close();
        // Back to the default before the destructor of Program closes the window, by which time
        // the faulty file system is gone.
        p.platform.fileSystem = nullptr;

        const QList<RecordedMessage> asked = p.platform.messages.mid(before);
        if (answer < 0) {
            QVERIFY(asked.isEmpty());
        } else {
            // Only the first message is compared. A save that is refused or fails may add a
            // message of its own after the question.
            QVERIFY(!asked.isEmpty());
            QCOMPARE(asked[0].text, question);
            QCOMPARE(asked[0].title, title);
            QCOMPARE(asked[0].icon, MsgIcon::Question);
            QCOMPARE(asked[0].buttons, MsgButtons::YesNoCancel);
        }
        QCOMPARE(ended.size(), leaves ? 1 : 0);
        QCOMPARE(p.window.isVisible(), !leaves);
        if (!leaves) // the work is still there
            QVERIFY(form && form->isVisible());

        const QString file = title == "Library Builder" ? "GERMAN.DAT" : "NAMES.VBT";
        const QByteArray now = slurp(p.path(file));
        // The marker is searched for in the raw bytes of the file. It is empty for the deleted
        // entry, where the old text must be missing instead.
        if (answer == int(MsgAnswer::Yes) && leaves) {
            QVERIFY2(saved.isEmpty() || now.contains(saved), now.constData());
            if (work.endsWith("deleted"))
                QVERIFY(!now.contains("der Hund"));
        } else {
            // After No, Cancel, no question at all or a Yes that did not succeed, the file must
            // match the first copy byte for byte. This also shows that a failed save leaves no
            // half-written library behind.
            QCOMPARE(now, file == "NAMES.VBT" ? names : library);
        }
        // The English box was filled, so the focus must be in the foreign box, where the missing
        // half belongs.
        if (work.endsWith("half an entry"))
            QCOMPARE(QApplication::focusWidget(), Box(form, "Text2"));
    }
};

// This macro defines main(), so each of the two test files has to be built as a program of its
// own.
QTEST_MAIN(ProgramWindowsTest)
#include "ProgramWindowsTest.moc"
