/*
 * Drives the whole program through its menus and windows in a temporary folder, with scripted
 * replies in place of message boxes and file dialogs. What one step saves, the next reads back:
 * nouns are built into a library, a conjugation is added to the same file, and the loaded file
 * supplies the quiz. Replies have to be queued before the action that asks for them, because the
 * question comes up while that action runs. A second test follows the help topic from window to
 * window.
 */
#include "ScriptedPlatform.h"
#include "WidgetTest.h"
#include "app/MainWindow.h"
#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/Startup.h"
#include "builder/ConjugationEditorWindow.h"
#include "builder/WordEditorWindow.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

// The whole program in a throw-away folder, made current for the test.
struct Program {
    // Members are destroyed in reverse order, so the window goes before the state and platform it
    // was built on, and the folder is removed last.
    QTemporaryDir dir;
    // Read before the constructor body runs, so it holds the folder that was current before
    // start-up.
    QString previousFolder = QDir::currentPath();
    AppState state;
    ScriptedPlatform platform;
    MainWindow window{state, platform};
    bool active = false;

    Program() {
        QVERIFY2(PrepareStartup(state, dir.path(), dir.path()), "start-up");
        window.start();
        window.activateWindow();
        active = QTest::qWaitFor([this] { return QApplication::activeWindow() == &window; });
    }
    ~Program() {
        window.close();
        // Leaves the temporary folder before its removal, since some systems refuse to delete the
        // current folder.
        QDir::setCurrent(previousFolder);
    }

    void trigger(const char* name) {
        QAction* a = window.findChild<QAction*>(QLatin1String(name));
        QVERIFY2(a, name);
        // Triggering a disabled action does nothing, so without this check a greyed menu item
        // would show up only as a puzzling failure further on.
        QVERIFY2(a->isEnabled(), name);
        a->trigger();
    }
    bool enabled(const char* name) {
        return window.findChild<QAction*>(QLatin1String(name))->isEnabled();
    }
    QWidget* child(const char* name) {
        // A window that deletes itself later can still be found after closing. Delivering the
        // pending deletions first makes a null result mean that it is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.findChild<QWidget*>(QLatin1String(name));
    }
};

// Enters a text as a user would and confirms it with Return. The whole text travels in a single
// key event with no particular key, so letters such as ñ need no key code.
void Type(QWidget* form, const char* box, const QString& text) {
    auto* edit = named<QLineEdit>(form, QLatin1String(box));
    QVERIFY2(edit, box);
    edit->setFocus();
    QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class BuildAndTestTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A teacher builds a Spanish library; a learner loads it and takes a
    // fill-in-the-blank test on its nouns and the conjugation test.
    void buildLoadAndTest() {
        Program p;
        QVERIFY(p.enabled("mnuAdd"));

        // Add a New Library: nouns.
        p.platform.answers = {MsgAnswer::Yes};
        // The spaces around the name test its trimming: the library is opened further down as
        // TRIP.DAT.
        p.platform.inputAnswers = {" TRIP "};
        p.trigger("mnuAdd");
        QWidget* form5 = p.child("frmForm5");
        QVERIFY(form5);
        QVERIFY(!p.enabled("mnuFile"));
        QVERIFY(clickNamed(form5, "Option4")); // Spanish
        QVERIFY(clickNamed(form5, "Option5")); // Nouns
        Type(form5, "Text1", "the child");
        Type(form5, "Text2", "el niño");
        Type(form5, "Text1", "the dog");
        Type(form5, "Text2", "el perro");
        // A pair counts once both of its boxes are confirmed, so four entries give two words.
        QCOMPARE(named<QLabel>(form5, "Label4")->text(), QString("Word Count=2"));
        QVERIFY(clickNamed(form5, "Command2"));
        QVERIFY(!p.child("frmForm5"));
        QVERIFY(p.enabled("mnuFile"));
        QVERIFY(p.enabled("mnuBuild"));
        // Saving a library does not load it, so testing and learning stay off until Load has run.
        QVERIFY(!p.enabled("mnuTest"));
        QVERIFY(!p.enabled("mnuLearn"));

        // Edit a Library: the same file, its conjugations.
        p.platform.answers = {MsgAnswer::Yes};
        p.platform.dialogScripts.append([](QDialog& dialog) {
            named<QLineEdit>(&dialog, "txtFileName")->setText("TRIP.DAT");
            clickNamed(&dialog, "cmdOK");
            return dialog.result();
        });
        p.trigger("mnuEdit");
        form5 = p.child("frmForm5");
        QVERIFY(form5);
        // The language was not chosen again here, so it must have come from the saved file.
        QCOMPARE(named<QLabel>(form5, "Label2")->text(), QString("Language=Spanish"));
        QVERIFY(clickNamed(form5, "Option8"));
        QWidget* form8 = p.child("frmForm8");
        QVERIFY(form8);
        Type(form8, "Infinitive", "ser");
        const QStringList forms{"soy", "eres", "es", "somos", "sois", "son"};
        for (int i = 0; i < 6; ++i)
            Type(form8, qPrintable(QString("Text%1").arg(i + 1)), forms[i]);
        // Confirming the sixth form completes the verb and moves on to a new blank entry, hence 2
        // of 2 after typing one verb.
        QCOMPARE(named<QLabel>(form8, "Label7")->text(), QString("Verb Conjugation (2 of 2)"));
        QVERIFY(clickNamed(form8, "cmdSave")); // the blank second entry is left out
        QVERIFY(!p.child("frmForm8"));
        QCOMPARE(p.platform.messages.size(), 2); // the two questions

        // Load the library and take the noun test, in stored order.
        p.platform.dialogScripts.append([](QDialog& dialog) {
            named<QLineEdit>(&dialog, "txtFileName")->setText("TRIP.DAT");
            clickNamed(&dialog, "cmdOK");
            return dialog.result();
        });
        p.trigger("mnuLoad");
        // Still the two earlier questions, so loading raised no message.
        QCOMPARE(p.platform.messages.size(), 2);
        QCOMPARE(p.state.Library.Header.LanguageName, QString("Spanish"));
        QCOMPARE(p.state.Library.Header.NounCount, 2);
        QCOMPARE(p.state.Library.Header.ConjCount, 1);
        // Two nouns and one conjugation: a verb counts once, not once for each of its six forms.
        QCOMPARE(p.state.Library.Header.TotalCount, 3);
        QVERIFY(p.enabled("mnuTest"));
        p.trigger("mnuFillBlank");
        p.trigger("mnuNoun");
        QWidget* quiz = p.child("frmForm1");
        QVERIFY(quiz);
        // Queued before the last answer, which ends the test and brings up the question about
        // saving.
        p.platform.answers = {MsgAnswer::No}; // do not save the score
        Type(quiz, "txtAnswer", "the child");
        Type(quiz, "txtAnswer", "the dog");
        QStringList shown;
        for (const auto& m : p.platform.messages)
            shown.append(m.text);
        // The list is searched for the entire message text, so the double spaces before the
        // numbers matter.
        QVERIFY2(shown.contains(QStringLiteral("You Scored  2 out of  2.  That's 100%!")),
                 qPrintable(shown.join(QStringLiteral(" | "))));
    }

    // F1 opens the manual at the builder's topic, in each builder window.
    void helpInTheBuilderWindows() {
        Program p;
        p.state.Program.HelpFile = "verblang.hlp";
        p.platform.answers = {MsgAnswer::Yes};
        p.platform.inputAnswers = {"WEEK7"};
        p.trigger("mnuAdd");
        QWidget* form5 = p.child("frmForm5");
        QVERIFY(form5);
        QCOMPARE(p.window.activeHelpTopic(), 41001);
        QTest::keyClick(&p.window, Qt::Key_F1);
        QCOMPARE(p.platform.helpRequests.size(), 1);
        QCOMPARE(p.platform.helpRequests.last().second, 41001);

        QVERIFY(clickNamed(form5, "Command3"));
        QWidget* list = p.child("frmDisLib");
        QVERIFY(list && list->isVisible());
        list->activateWindow();
        // The list is a top-level window of its own, so F1 is sent to it rather than to the main
        // window, once it has become active.
        QVERIFY(QTest::qWaitFor([list] { return QApplication::activeWindow() == list; }));
        QTest::keyClick(list, Qt::Key_F1);
        QCOMPARE(p.platform.helpRequests.size(), 2);
        QCOMPARE(p.platform.helpRequests.last().second, 41001);
        // This name is looked up inside the list; the button of the same name in the word editor
        // is the one that opened it.
        QVERIFY(clickNamed(list, "Command3"));

        QVERIFY(clickNamed(form5, "Option2")); // German
        QVERIFY(clickNamed(form5, "Option8"));
        QWidget* form8 = p.child("frmForm8");
        QVERIFY(form8);
        // The parent is the frame that the workspace puts around the editor, and that frame
        // carries the maximized state.
        QVERIFY(!form8->parentWidget()->isMaximized());
        QCOMPARE(p.window.activeHelpTopic(), 41001);
    }
};

QTEST_MAIN(BuildAndTestTest)
#include "BuildAndTestTest.moc"
