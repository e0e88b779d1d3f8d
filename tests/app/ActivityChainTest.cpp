// Activities that overlap in the whole program: a test's results stay open
// while the student reviews, starts other tests and loads libraries. Each
// open activity keeps its own words and menus, and a score goes to the
// library its test ran on.

#include "LibraryBytes.h"
#include "ScriptedPlatform.h"
#include "WidgetTest.h"
#include "app/MainWindow.h"
#include "base/AppState.h"
#include "base/FileSystem.h"
#include "base/Startup.h"
#include "learn/CardRules.h"
#include "learn/WordList.h"
#include "library/OpenLibrary.h"
#include "students/NamesFile.h"
#include "students/ScoresFile.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

using namespace vb;
using namespace vb::test;

namespace {

const QList<WordPair> GermanNouns{{"the dog", "der Hund"},
                                  {"the cat", "die Katze"},
                                  {"the house", "das Haus"},
                                  {"the tree", "der Baum"},
                                  {"the car", "das Auto"}};
const QList<WordPair> FrenchNouns{{"the dog", "le chien"},
                                  {"the cat", "le chat"},
                                  {"the house", "la maison"},
                                  {"the tree", "l'arbre"}};

// The whole program in a throw-away folder holding GERMAN.DAT, FRENCH.DAT
// and the student Ann.
struct Program {
    QTemporaryDir dir;
    QString previousFolder = QDir::currentPath();
    AppState state;
    ScriptedPlatform platform;
    MainWindow window{state, platform};

    Program() {
        QDir::setCurrent(dir.path());
        QVERIFY2(PrepareStartup(state, dir.path(), dir.path()), "start-up");
        AppState german;
        german.Library.Header.LanguageName = QStringLiteral("German");
        QVERIFY(WriteLibraryFixture(german, dir.filePath("GERMAN.DAT"), GermanNouns));
        AppState french;
        french.Library.Header.LanguageName = QStringLiteral("French");
        QVERIFY(WriteLibraryFixture(french, dir.filePath("FRENCH.DAT"), FrenchNouns));
        RealFileSystem fs;
        QVERIFY(WriteStudentNames(fs, dir.path(), {"Ann"}).ok());
        window.start();
        window.activateWindow();
        QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == &window; }));
    }
    ~Program() {
        platform.answers = {MsgAnswer::No, MsgAnswer::No, MsgAnswer::No};
        window.close();
        QDir::setCurrent(previousFolder);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    QAction* item(const char* name) { return window.findChild<QAction*>(QLatin1String(name)); }
    bool enabled(const char* name) { return item(name)->isEnabled(); }
    void trigger(const char* name) {
        QAction* a = item(name);
        QVERIFY2(a && a->isEnabled(), name);
        a->trigger();
    }
    QWidget* child(const QString& name) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.findChild<QWidget*>(name);
    }
    // The five main menus, enabled (1) or not (0): File, Test, Build,
    // Settings, Learn.
    QString menus() {
        QString shown;
        for (const char* m : {"mnuFile", "mnuTest", "mnuBuild", "mnuSettings", "mnuLearn"})
            shown += enabled(m) ? QLatin1Char('1') : QLatin1Char('0');
        return shown;
    }
    void load(const QString& fileName) {
        platform.dialogScripts.append([fileName](QDialog& dialog) {
            named<QLineEdit>(&dialog, QStringLiteral("txtFileName"))->setText(fileName);
            clickNamed(&dialog, QStringLiteral("cmdOK"));
            return dialog.result();
        });
        trigger("mnuLoad");
    }
    // Types the answers into the running fill-in-the-blank test.
    void answer(const QStringList& answers) {
        for (const QString& a : answers) {
            QWidget* test = child(QStringLiteral("frmForm1"));
            QVERIFY(test);
            named<QLineEdit>(test, QStringLiteral("txtAnswer"))->setText(a);
            QVERIFY(clickNamed(test, QStringLiteral("cmdOK")));
        }
    }
    // A German noun test of Test > Nouns with the first answer wrong.
    void germanTestWithAMistake() {
        trigger("mnuNoun");
        answer({"x", "the cat", "the house", "the tree", "the car"});
    }
};

QString labelText(QWidget* w, const QString& name) {
    auto* l = named<QLabel>(w, name);
    return l ? l->text() : QStringLiteral("<no %1>").arg(name);
}

} // namespace

class ActivityChainTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void resultsReviewAndTestsOverlap() {
        Program p;
        p.load(QStringLiteral("GERMAN.DAT"));
        p.trigger("mnuFillBlank");

        // A test with a mistake: its results keep File, Build and Learn.
        p.germanTestWithAMistake();
        QWidget* results = p.child(QStringLiteral("frmResults"));
        QVERIFY(results);
        QCOMPARE(p.menus(), QStringLiteral("01010"));

        // Its Review, then another test while the review is open.
        QVERIFY(clickNamed(results, QStringLiteral("cmdFlash")));
        QWidget* cards = p.child(QStringLiteral("frmForm3"));
        QVERIFY(cards);
        const QString card = CardCounterText(QStringLiteral("Noun Quiz"), 0, 1);
        QCOMPARE(labelText(cards, QStringLiteral("Label5")), card);
        p.trigger("mnuNoun");
        QVERIFY(p.child(QStringLiteral("frmForm1")));
        QCOMPARE(p.menus(), QStringLiteral("00000"));
        // The review still shows its own missed word.
        QCOMPARE(labelText(cards, QStringLiteral("Label5")), card);
        QCOMPARE(labelText(cards, QStringLiteral("Label3")), QStringLiteral("der Hund"));

        // Its Quit prints the missed word, and gives back no menu the
        // running test holds.
        p.platform.answers = {MsgAnswer::Yes};
        QVERIFY(clickNamed(cards, QStringLiteral("cmdQuit")));
        QCOMPARE(p.platform.printJobs.size(), 1);
        QCOMPARE(p.platform.printJobs[0].second,
                 WordListPages(QStringLiteral("German"), std::vector<WordPair>{GermanNouns[0]}));
        QCOMPARE(p.menus(), QStringLiteral("00000"));

        // The second test ends with a mistake; a third starts while its
        // results are open, and their Done gives back nothing the test holds.
        p.answer({"x", "the cat", "the house", "the tree", "the car"});
        QWidget* second = p.child(QStringLiteral("frmResults"));
        QVERIFY(second);
        QCOMPARE(p.menus(), QStringLiteral("01010"));
        p.trigger("mnuNoun");
        QCOMPARE(p.menus(), QStringLiteral("00000"));
        QVERIFY(clickNamed(second, QStringLiteral("cmdOK")));
        QVERIFY(!p.child(QStringLiteral("frmResults")));
        QCOMPARE(p.menus(), QStringLiteral("00000"));

        // Another library opened while the test runs: the test goes on with
        // its own words, and its score is saved under the library it ran on.
        QCOMPARE(OpenLibraryFile(p.state, p.platform.files(),
                                 QDir(p.dir.path()).filePath(QStringLiteral("FRENCH.DAT")),
                                 QStringLiteral("FRENCH.DAT"))
                     .kind,
                 OpenLibraryOutcome::Opened);
        p.answer({"the dog", "x", "the house", "the tree"});
        p.platform.answers = {MsgAnswer::Ok, MsgAnswer::Yes};
        p.platform.dialogScripts.append([](QDialog& dialog) {
            named<QListWidget>(&dialog, QStringLiteral("List1"))->setCurrentRow(0);
            clickNamed(&dialog, QStringLiteral("cmdSelect"));
            return dialog.result();
        });
        p.answer({"the car"});
        const auto scores = ReadScoreRecords(p.platform.files(), p.dir.path(), false);
        QVERIFY(scores.ok());
        QCOMPARE(scores->records.size(), 1);
        QCOMPARE(scores->records[0].RecordLibrary.trimmed(), QStringLiteral("GERMAN"));
        QCOMPARE(scores->records[0].RecordCode, QStringLiteral("NFGE"));
        QCOMPARE(scores->records[0].RecordCorrect, 4);
        QCOMPARE(scores->records[0].RecordWrong, 1);

        // Done on the last results gives every menu back.
        QWidget* third = p.child(QStringLiteral("frmResults"));
        QVERIFY(third);
        QCOMPARE(labelText(third, QStringLiteral("lblWrong")), QStringLiteral("Incorrect:  1"));
        QVERIFY(clickNamed(third, QStringLiteral("cmdOK")));
        QCOMPARE(p.menus(), QStringLiteral("11111"));
    }
};

QTEST_MAIN(ActivityChainTest)
#include "ActivityChainTest.moc"
