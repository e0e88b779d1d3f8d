/*
 * Runs the Test and Learn commands against a shell built by QuizFixture and a library file in a
 * temporary folder, then looks at what the user would notice: the window opened, the menus, the
 * messages and the beeps. Each case builds its own fixture, enables the menus and writes the
 * library before it runs a command, since the command works from the state those steps leave.
 * openWindow() turns the workspace into one string, so a case can compare the result with a window
 * name or "0 windows".
 */
#include "quiz/TestCommands.h"

#include "LibraryBytes.h"
#include "QuizFixture.h"

#include <QPushButton>
#include <QTemporaryDir>

using namespace vb;
using namespace vb::test;

Q_DECLARE_METATYPE(CategoryCommand)

namespace {

// Gives the object name of the one open window, or the number of windows when there is not exactly
// one. The suffix for a window that is not maximized makes a comparison with the bare name fail,
// so each expected name also demands a maximized window.
QString openWindow(QuizFixture& f) {
    const auto subs = f.shell->workspace()->subWindowList();
    if (subs.size() != 1)
        return QStringLiteral("%1 windows").arg(subs.size());
    return subs[0]->widget()->objectName() + (subs[0]->isMaximized() ? "" : " (not maximized)");
}

} // namespace

class TestCommandsTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void opens_data() {
        QTest::addColumn<CategoryCommand>("category");
        QTest::addColumn<bool>("learn");
        QTest::addColumn<bool>("multipleChoice");
        QTest::addColumn<int>("nouns");
        QTest::addColumn<QString>("window");
        QTest::newRow("nouns, multiple choice")
            << CategoryCommand::Nouns << false << true << 4 << "frmForm2";
        QTest::newRow("nouns, fill in the blank")
            << CategoryCommand::Nouns << false << false << 3 << "frmForm1";
        // The multiple choice setting does not reach conjugations: the single verb of the library
        // is enough to open the window.
        QTest::newRow("conjugation under multiple choice")
            << CategoryCommand::Conjugation << false << true << 3 << "frmForm6";
        // Learn has no minimum of four: the same three nouns are refused in the last row, where
        // they are to be tested under multiple choice.
        QTest::newRow("learn nouns") << CategoryCommand::Nouns << true << true << 3 << "frmForm3";
        QTest::newRow("learn conjugations")
            << CategoryCommand::Conjugation << true << true << 3 << "frmForm7";
        QTest::newRow("too few for multiple choice")
            << CategoryCommand::Nouns << false << true << 3 << "0 windows";
    }
    void opens() {
        QFETCH(CategoryCommand, category);
        QFETCH(bool, learn);
        QFETCH(bool, multipleChoice);
        QFETCH(int, nouns);
        QFETCH(QString, window);
        QuizFixture f(QStringLiteral("French"));
        EnableMainMenus(*f.shell);
        f.state.Settings.MultipleChoice = multipleChoice;
        QVERIFY(WriteLibraryFixture(
            f.state, dir_.filePath(QStringLiteral("F.DAT")), NumberedWords(nouns),
            {Verb(QStringLiteral("parler"),
                  {"parle", "parles", "parle", "parlons", "parlez", "parlent"})}));
        if (learn)
            RunLearnCommand(*f.ctx, category);
        else
            RunTestCommand(*f.ctx, category);
        QCOMPARE(openWindow(f), window);
        const bool opened = window != QStringLiteral("0 windows");
        // An open quiz window keeps the menus disabled; a refused launch must leave them as
        // EnableMainMenus() set them.
        QVERIFY(opened ? f.shell->allMenusDisabled() : f.shell->allMenusEnabled());
        QVERIFY(!f.platform.busy);
        if (window == QStringLiteral("frmForm1") || window == QStringLiteral("frmForm6")) {
            QWidget* form = f.shell->workspace()->subWindowList()[0]->widget();
            // Button names count from 1 and the array from 0, so SKey1 shows SpecialKeys[0] and
            // SKey8 shows SpecialKeys[7].
            for (int i = 1; i <= 8; ++i)
                QCOMPARE(named<QPushButton>(form, QStringLiteral("SKey%1").arg(i))->text(),
                         f.state.Library.SpecialKeys[static_cast<size_t>(i - 1)]);
            // A fixed letter from the French set, since the loop above would also pass if both
            // sides were empty.
            QCOMPARE(named<QPushButton>(form, "SKey8")->text(), QStringLiteral("ô"));
        }
    }

    void loadErrorLeavesTheMenus() {
        QuizFixture f;
        EnableMainMenus(*f.shell);
        QVERIFY(
            WriteLibraryFixture(f.state, dir_.filePath(QStringLiteral("S.DAT")), NumberedWords(5)));
        // The path changes after the library was written, so the state still counts five nouns and
        // the failure comes from the file.
        f.state.Library.LibraryPath = dir_.filePath(QStringLiteral("MISSING.DAT"));
        RunLearnCommand(*f.ctx, CategoryCommand::Nouns);
        QCOMPARE(openWindow(f), QStringLiteral("0 windows"));
        QCOMPARE(f.platform.lastMessage(), QStringLiteral("There was error loading this library!"));
        // Unlike the refusals in refusalShown_data(), a load error comes without a beep.
        QCOMPARE(f.platform.beeps, 0);
        QVERIFY(f.shell->allMenusEnabled());
        // No review is left behind: the next Test command opens a test.
        f.state.Library.LibraryPath = dir_.filePath(QStringLiteral("S.DAT"));
        RunTestCommand(*f.ctx, CategoryCommand::Nouns);
        QCOMPARE(openWindow(f), QStringLiteral("frmForm2"));
    }

    // A refused launch is shown as a message with its icon, after a beep
    // where the launch asks for one; no window opens.
    void refusalShown_data() {
        QTest::addColumn<int>("nouns");
        QTest::addColumn<bool>("multipleChoice");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("beeps");
        QTest::newRow("3 nouns under multiple choice")
            << 3 << true << TooFewForMultipleChoiceMessage << "Multiple Choice Test" << 1;
        // Multiple choice is off here, so the minimum of four words plays no part in this refusal.
        QTest::newRow("no nouns") << 0 << false << "Sorry, but no words were found!"
                                  << "File Load Error" << 1;
    }
    void refusalShown() {
        QFETCH(int, nouns);
        QFETCH(bool, multipleChoice);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, beeps);
        QuizFixture f;
        EnableMainMenus(*f.shell);
        QVERIFY(WriteLibraryFixture(f.state, dir_.filePath(QStringLiteral("F.DAT")),
                                    NumberedWords(nouns)));
        f.state.Settings.MultipleChoice = multipleChoice;
        RunTestCommand(*f.ctx, CategoryCommand::Nouns);
        QCOMPARE(openWindow(f), QStringLiteral("0 windows"));
        // Checked before messages[0] is read: QCOMPARE leaves the function on a mismatch.
        QCOMPARE(f.platform.messages.size(), 1);
        QCOMPARE(f.platform.messages[0].text, text);
        QCOMPARE(f.platform.messages[0].title, title);
        QCOMPARE(f.platform.messages[0].icon, MsgIcon::Exclamation);
        QCOMPARE(f.platform.messages[0].buttons, MsgButtons::Ok);
        QCOMPARE(f.platform.beeps, beeps);
        QVERIFY(f.shell->allMenusEnabled());
    }

    // Under Random Order the questions follow the order the launch drew.
    void randomOrderFromTheLaunch() {
        QuizFixture f;
        EnableMainMenus(*f.shell);
        f.state.Settings.NormalOrder = false;
        QVERIFY(WriteLibraryFixture(f.state, dir_.filePath(QStringLiteral("R.DAT")),
                                    NumberedWords(20)));
        RunTestCommand(*f.ctx, CategoryCommand::Nouns);
        QWidget* form = f.shell->workspace()->subWindowList().value(0)->widget();
        QVERIFY(form);
        // A second platform with the same clock value draws the same order, which gives the entry
        // the form must ask first.
        ScriptedPlatform replay;
        replay.seconds = f.platform.seconds;
        const int first = AskingOrder(20, false, replay).front();
        QVERIFY(first != 0); // else the test could not tell the orders apart
        // The nouns are numbered from 0, so the text names the entry: if the order starts with 7,
        // the label reads "foreign 7".
        QCOMPARE(f.labelText(form, "lblQuestion"), QStringLiteral("foreign %1").arg(first));
    }
};

QTEST_MAIN(TestCommandsTest)
#include "TestCommandsTest.moc"
