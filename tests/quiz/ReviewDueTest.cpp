#include "quiz/ReviewDue.h"
#include "app/MainWindow.h"
#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/Startup.h"
#include "history/ReviewsFile.h"
#include "quiz/ReviewDueWindow.h"
#include "students/NamesFile.h"
#include "students/StudentRecords.h"

#include "FaultFileSystem.h"
#include "LibraryBytes.h"
#include "ProgramFixture.h"
#include "ReviewsHistory.h"
#include "ScriptedPlatform.h"
#include "StudentDialogs.h"
#include "TestFiles.h"
#include "WidgetTest.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

// The day of the scripted platform: 106 days after FirstDay.
constexpr int Today = 106;

// The program after start-up in a folder of its own, with Ann and Bob in
// NAMES.VBT; SPANISH.DAT holds four nouns and a verb to conjugate, and
// the Settings ask English to Spanish, the way the hand-made answers were
// asked.
struct Program : ProgramFixture {
    Program()
        : ProgramFixture([](ProgramFixture& p) { p.platform.date = FirstDay.addDays(Today); }) {
        QVERIFY(WriteStudentNames(platform.files(), folder(),
                                  {QStringLiteral("Ann"), QStringLiteral("Bob")}));
    }

    QString reviews() const { return ReviewsFilePath(folder()); }

    void openLibrary() {
        openSpanishLibrary();
        item("mnuEnglish")->trigger();
        QVERIFY(!state.Settings.ForeignToEnglish);
    }

    QMenu* testMenu() { return window->findChild<QMenu*>(QStringLiteral("mnuTest")); }
    // Whether Review Due Words is offered as the Test menu opens.
    bool reviewOffered() {
        Q_EMIT testMenu()->aboutToShow();
        return testMenu()->isEnabled() && item("mnuReviewDue")->isEnabled();
    }

    // The name dialog picks `name`, or is cancelled with an empty name.
    void choose(const QString& name) {
        platform.dialogScripts.append([name](QDialog& d) {
            if (name.isEmpty()) {
                clickNamed(&d, "cmdExit");
            } else {
                selectName(&d, name);
                clickNamed(&d, "cmdSelect");
            }
            return d.result();
        });
    }

    void startReview(const QString& name) {
        choose(name);
        QVERIFY(reviewOffered());
        item("mnuReviewDue")->trigger();
    }

    ReviewDueWindow* review() const { return window->findChild<ReviewDueWindow*>(); }

    QString question() const {
        return named<QLabel>(review(), "lblQuestion")
                   ? named<QLabel>(review(), "lblQuestion")->text()
                   : QString();
    }
    QString counter() const { return named<QPlainTextEdit>(review(), "txtTest")->toPlainText(); }

    void type(const QString& text) {
        ReviewDueWindow* w = review();
        QVERIFY(w);
        named<QLineEdit>(w, "txtAnswer")->setText(text);
        QVERIFY(clickNamed(w, "cmdOK"));
    }

    // The texts of the messages from the n-th on.
    QStringList messagesFrom(int n) const {
        QStringList texts;
        for (int i = n; i < platform.messages.size(); ++i)
            texts.append(platform.messages[i].text);
        return texts;
    }
};

// Every record of REVIEWS.VBT, in file order; damaged ones as none.
QList<ReviewRecord> recordsOf(Program& p) {
    QList<ReviewRecord> records;
    const auto scanned =
        ScanReviews(p.platform.files(), p.folder(), [&](const char* r, qint64 count, qint64) {
            for (qint64 k = 0; k < count; ++k)
                if (const auto parsed = ParseReviewRecord(r + k * ReviewRecordSize))
                    records.append(*parsed);
        });
    if (!scanned)
        qWarning("%s", qPrintable(scanned.error().message));
    return records;
}

ReviewRecord spanishToEnglish(const QString& student, const QString& foreign, int day) {
    const WordKey key{QStringLiteral("Spanish"), Category::Nouns, Direction::ForeignToEnglish,
                      foreign};
    return MakeReviewRecord(student, QStringLiteral("SPANISH"), key, FillInTheBlankMode,
                            Grade::Good, 0, QDateTime(FirstDay.addDays(day), QTime(10, 0)));
}

ReviewRecord conjugated(const QString& student, const QString& infinitive, int day) {
    const WordKey key{QStringLiteral("Spanish"), Category::Conjugations,
                      Direction::EnglishToForeign, infinitive};
    return MakeReviewRecord(student, QStringLiteral("SPANISH"), key, ConjugationMode, Grade::Again,
                            0, QDateTime(FirstDay.addDays(day), QTime(10, 0)));
}

// Ann's three nouns of SPANISH, each answered right once, the latest the
// most likely recalled; beside them words a review of SPANISH English to
// Spanish cannot ask: a noun the library no longer holds, the same noun
// asked the other way, another library's noun, a conjugation, and Bob's.
QList<ReviewRecord> annsAnswers() {
    return {
        answer("Ann", "el gato", 30, Grade::Good),
        answer("Ann", "el perro", 60, Grade::Good),
        answer("Ann", "la casa", 90, Grade::Good),
        answer("Ann", "la mesa", 20, Grade::Good),
        spanishToEnglish("Ann", "el libro", 20),
        answer("Ann", "el libro", 20, Grade::Good, 600, QStringLiteral("WEEK2")),
        conjugated("Ann", "hablar", 20),
        answer("Bob", "el libro", 20, Grade::Good),
    };
}

const QByteArray Scores = "SCORES.VBT" + QByteArray(40, 'x');

} // namespace

class ReviewDueTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Offered only with a library open in a folder that keeps word
    // histories; looked for again each time the Test menu opens.
    void menuItem_data() {
        QTest::addColumn<bool>("library");
        QTest::addColumn<bool>("histories");
        QTest::newRow("neither") << false << false;
        QTest::newRow("no library") << false << true;
        QTest::newRow("no REVIEWS.VBT") << true << false;
        QTest::newRow("both") << true << true;
    }
    void menuItem() {
        QFETCH(bool, library);
        QFETCH(bool, histories);
        Program p;
        QAction* item = p.item("mnuReviewDue");
        QVERIFY(item);
        QCOMPARE(item->text(), QString("Review &Due Words..."));
        const QList<QAction*> actions = p.testMenu()->actions();
        QCOMPARE(actions.indexOf(item), actions.size() - 1);
        QVERIFY(actions[actions.size() - 2]->isSeparator());
        if (histories)
            QVERIFY(put(p.reviews(), historyFile({})));
        if (library)
            p.openLibrary();
        QCOMPARE(item->isEnabled(), library && histories);
        QCOMPARE(p.reviewOffered(), library && histories);
        if (!library)
            return;
        // Made (or moved away) while the library is open: seen when the menu
        // opens next.
        if (histories)
            QVERIFY(QFile::remove(p.reviews()));
        else
            QVERIFY(put(p.reviews(), historyFile({})));
        QCOMPARE(p.reviewOffered(), !histories);
        // Not while a test holds the Test menu.
        if (!histories) {
            p.item("mnuFillBlank")->trigger();
            p.item("mnuNoun")->trigger();
            QVERIFY(!p.reviewOffered());
        }
    }

    // Cancel in the name dialog does nothing: no message, no window.
    void cancelledAtTheName() {
        Program p;
        p.openLibrary();
        const QByteArray history = historyFile(annsAnswers());
        QVERIFY(put(p.reviews(), history));
        p.startReview(QString());
        QCOMPARE(p.platform.modalDialogs, QStringList{"frmGetName"});
        QVERIFY(p.platform.messages.isEmpty());
        QVERIFY(!p.review());
        QCOMPARE(slurp(p.reviews()), history);
        QVERIFY(p.reviewOffered());
    }

    // What the student is told before anything is asked; with none due
    // no window opens.
    void dueMessage_data() {
        QTest::addColumn<QString>("student");
        QTest::addColumn<QList<ReviewRecord>>("answers");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("asked"); // 0: no window
        QTest::newRow("three due") << "Ann" << annsAnswers() << "Ann: 3 words due in SPANISH." << 3;
        QTest::newRow("one due") << "Ann"
                                 << QList<ReviewRecord>{answer("Ann", "el perro", 60, Grade::Good)}
                                 << "Ann: 1 word due in SPANISH." << 1;
        // Answered right yesterday, right three times before: due later.
        QTest::newRow("none due yet")
            << "Ann"
            << QList<ReviewRecord>{answer("Ann", "la casa", 80, Grade::Good),
                                   answer("Ann", "la casa", 90, Grade::Good),
                                   answer("Ann", "la casa", 100, Grade::Good),
                                   answer("Ann", "la casa", Today - 1, Grade::Good)}
            << "Ann has no words due in SPANISH today. The next are due on 03/01/27." << 0;
        // Bob has answered only a word asked the other way and words the
        // library does not hold.
        QTest::newRow("nothing studied this way")
            << "Bob"
            << QList<ReviewRecord>{spanishToEnglish("Bob", "la casa", 10),
                                   answer("Bob", "la mesa", 10, Grade::Good),
                                   conjugated("Bob", "hablar", 10)}
            << "Bob has answered no words of SPANISH asked English to Spanish yet, so there is "
               "nothing to review. The words of a saved test come up here when they are due."
            << 0;
        QTest::newRow("an empty history")
            << "Ann" << QList<ReviewRecord>{}
            << "Ann has answered no words of SPANISH asked English to Spanish yet, so there is "
               "nothing to review. The words of a saved test come up here when they are due."
            << 0;
    }
    void dueMessage() {
        QFETCH(QString, student);
        QFETCH(QList<ReviewRecord>, answers);
        QFETCH(QString, message);
        QFETCH(int, asked);
        Program p;
        p.openLibrary();
        QVERIFY(put(p.reviews(), historyFile(answers)));
        p.startReview(student);
        QCOMPARE(p.messagesFrom(0), QStringList{message});
        QCOMPARE(p.platform.messages.first().title, QString("Review Due Words"));
        QCOMPARE(p.platform.messages.first().icon, MsgIcon::Information);
        QCOMPARE(bool(p.review()), asked > 0);
        if (asked > 0) {
            QCOMPARE(p.review()->session().count(), asked);
            QVERIFY(!p.window->isMenuEnabled(MainMenu::Test));
            QVERIFY(clickNamed(p.review(), "cmdQuit"));
            QTRY_VERIFY(!p.review());
            QCOMPARE(p.platform.messages.size(), 1);
            QCOMPARE(slurp(p.reviews()), historyFile(answers));
        } else {
            QVERIFY(p.window->isMenuEnabled(MainMenu::Test));
        }
    }

    // A whole review: the due words in the due order, a forgiven answer, a
    // miss asked again at the end; the answers appended for the student,
    // no score offered or saved, the menus given back.
    void wholeReview() {
        Program p;
        p.openLibrary();
        p.item("mnuIgnoreCapitals")->trigger();
        QVERIFY(p.state.Options.IgnoreCapitals);
        QVERIFY(put(ScoresFilePath(p.folder()), Scores));
        const QList<ReviewRecord> before = annsAnswers();
        QVERIFY(put(p.reviews(), historyFile(before)));
        p.startReview("Ann");
        ReviewDueWindow* w = p.review();
        QVERIFY(w);
        QCOMPARE(w->objectName(), QString("frmReviewDue"));
        QCOMPARE(w->windowTitle(), QString("Review Due Words"));
        for (MainMenu m :
             {MainMenu::File, MainMenu::Test, MainMenu::Build, MainMenu::Settings, MainMenu::Learn})
            QVERIFY(!p.window->isMenuEnabled(m));

        // F1 opens the window's own section of the manual.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(named<QLineEdit>(w, "txtAnswer"), Qt::Key_F1);
        QCOMPARE(p.platform.helpRequests.size(), 1);
        QCOMPARE(p.platform.helpRequests.first().second, ReviewDueHelpTopic);
        QCOMPARE(NamedHelpAnchorOf(ReviewDueHelpTopic), "reviewing-due-words");

        // The most likely recalled first.
        QCOMPARE(p.counter(), QString("Due Words ( 1 of  3)"));
        QCOMPARE(p.question(), QString("the house"));
        p.type("La Casa");
        QCOMPARE(named<QLabel>(w, "lblExactly")->text(), QString("Last answer, exactly: la casa"));
        QCOMPARE(p.question(), QString("the dog"));
        p.type("el gato");
        QCOMPARE(p.platform.messages.last().title, QString("A Learning Opportunity!"));
        QCOMPARE(p.question(), QString("the cat"));
        p.type("el gato");
        // The miss, once more.
        QCOMPARE(p.platform.messages.last().text, QString("Now the word you missed, once more."));
        QCOMPARE(p.review(), w);
        QCOMPARE(w->round(), 2);
        QCOMPARE(p.counter(), QString("Missed Words Again ( 1 of  1)"));
        QCOMPARE(named<QLabel>(w, "lblCorrect")->text(), QString("0"));
        QCOMPARE(p.question(), QString("the dog"));
        const int shown = static_cast<int>(p.platform.messages.size());
        p.type("el perro");
        QCOMPARE(p.messagesFrom(shown),
                 QStringList{"You reviewed 3 words and got 2 right. 1 word is due tomorrow."});
        QCOMPARE(p.platform.messages.last().title, QString("Review Due Words"));
        QTRY_VERIFY(!p.review());
        QCOMPARE(p.platform.unscriptedQuestions, 0);
        for (const RecordedMessage& m : p.platform.messages)
            QVERIFY2(!m.text.contains("score"), qPrintable(m.text));
        QCOMPARE(p.platform.modalDialogs, QStringList{"frmGetName"});
        for (MainMenu m :
             {MainMenu::File, MainMenu::Test, MainMenu::Build, MainMenu::Settings, MainMenu::Learn})
            QVERIFY(p.window->isMenuEnabled(m));
        QVERIFY(p.reviewOffered());

        // Four answers after the history, each a review's, at the time it
        // began.
        const QList<ReviewRecord> records = recordsOf(p);
        QCOMPARE(records.mid(0, before.size()), before);
        const QList<ReviewRecord> added = records.mid(before.size());
        QCOMPARE(added.size(), 4);
        const QStringList words = {"la casa", "el perro", "el gato", "el perro"};
        const QList<Grade> grades = {Grade::Good, Grade::Again, Grade::Good, Grade::Good};
        const QList<int> flags = {InReview | Forgiven, InReview, InReview, InReview};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(added[i].Student, QString("Ann"));
            QCOMPARE(added[i].Word, words[i]);
            QCOMPARE(added[i].grade, grades[i]);
            QCOMPARE(int(added[i].Flags), flags[i]);
            QCOMPARE(added[i].Library, QString("SPANISH"));
            QCOMPARE(added[i].Language, QString("Spanish"));
            QCOMPARE(added[i].category, Category::Nouns);
            QCOMPARE(added[i].direction, Direction::EnglishToForeign);
            QCOMPARE(added[i].Mode, FillInTheBlankMode);
            QCOMPARE(added[i].Day, FirstDay.addDays(Today).toJulianDay());
            QCOMPARE(added[i].Minute, p.platform.seconds / 60);
        }
        // The scores are as they were, to the byte.
        QCOMPARE(slurp(ScoresFilePath(p.folder())), Scores);

        // Reviewed, the words are due later.
        p.choose("Ann");
        p.item("mnuReviewDue")->trigger();
        QVERIFY(p.platform.messages.last().text.startsWith(
            "Ann has no words due in SPANISH today. The next are due on "));
        QVERIFY(!p.review());
    }

    // Count Last as Right is recorded with the answer, and a miss counted
    // right is not asked again.
    void countedRight() {
        Program p;
        p.openLibrary();
        QVERIFY(put(p.reviews(), historyFile({answer("Ann", "el perro", 60, Grade::Good),
                                              answer("Ann", "el gato", 50, Grade::Good)})));
        p.startReview("Ann");
        QCOMPARE(p.question(), QString("the dog"));
        p.type("el pero");
        QVERIFY(clickNamed(p.review(), "cmdCountRight"));
        QCOMPARE(named<QLabel>(p.review(), "lblCorrect")->text(), QString("1"));
        p.type("el gato");
        QTRY_VERIFY(!p.review());
        QCOMPARE(p.platform.messages.last().text,
                 QString("You reviewed 2 words and got 2 right. No words are due tomorrow."));
        const QList<ReviewRecord> records = recordsOf(p);
        QCOMPARE(records.size(), 4);
        QCOMPARE(records[2].grade, Grade::Good);
        QCOMPARE(int(records[2].Flags), InReview | CountedRight);
        QCOMPARE(records[3].grade, Grade::Good);
        QCOMPARE(int(records[3].Flags), int(InReview));
    }

    // Quit records the answers given so far and ends the review; quit
    // before any answer records nothing and says nothing.
    void quitMidway_data() {
        QTest::addColumn<int>("answered");
        QTest::addColumn<QString>("message"); // empty: none
        QTest::newRow("before any answer") << 0 << "";
        QTest::newRow("after one")
            << 1 << "You reviewed 1 word and got 1 right. 2 words are due tomorrow.";
        QTest::newRow("in the second round")
            << 4 << "You reviewed 3 words and got 1 right. 2 words are due tomorrow.";
    }
    void quitMidway() {
        QFETCH(int, answered);
        QFETCH(QString, message);
        Program p;
        p.openLibrary();
        QVERIFY(put(ScoresFilePath(p.folder()), Scores));
        const QList<ReviewRecord> before = annsAnswers();
        QVERIFY(put(p.reviews(), historyFile(before)));
        p.startReview("Ann");
        const QStringList typed = {"la casa", "wrong", "wrong", "el perro"};
        for (int i = 0; i < answered; ++i)
            p.type(typed[i]);
        QVERIFY(p.review());
        const int shown = static_cast<int>(p.platform.messages.size());
        QVERIFY(clickNamed(p.review(), "cmdQuit"));
        QTRY_VERIFY(!p.review());
        QCOMPARE(p.messagesFrom(shown), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(recordsOf(p).size(), before.size() + answered);
        if (answered > 0)
            QCOMPARE(recordsOf(p).last().Word, QString(answered == 4 ? "el perro" : "la casa"));
        QCOMPARE(slurp(ScoresFilePath(p.folder())), Scores);
        QVERIFY(p.window->isMenuEnabled(MainMenu::Test));
        QVERIFY(p.window->isMenuEnabled(MainMenu::File));
        QCOMPARE(p.platform.unscriptedQuestions, 0);
    }

    // An append that fails says so in plain words; the file and the scores
    // are as they were, and the menus come back.
    void appendFails() {
        Program p;
        p.openLibrary();
        QVERIFY(put(ScoresFilePath(p.folder()), Scores));
        const QByteArray history = historyFile(annsAnswers());
        QVERIFY(put(p.reviews(), history));
        p.startReview("Ann");
        QVERIFY(p.review());
        RealFileSystem real;
        FaultFileSystem failing(real);
        failing.failCalls = {"write " + p.reviews()};
        p.platform.fileSystem = &failing;
        p.type("la casa");
        const int shown = static_cast<int>(p.platform.messages.size());
        QVERIFY(clickNamed(p.review(), "cmdQuit"));
        QTRY_VERIFY(!p.review());
        QVERIFY(failing.failed);
        const QStringList said = p.messagesFrom(shown);
        QCOMPARE(said.size(), 2);
        QVERIFY2(said[0].startsWith("The answers of this review were not added to the word "
                                    "history, so they will not change when the words are "
                                    "due.\r\n\r\n"),
                 qPrintable(said[0]));
        QVERIFY2(said[0].contains(QDir::toNativeSeparators(p.reviews())), qPrintable(said[0]));
        QCOMPARE(p.platform.messages[shown].icon, MsgIcon::Exclamation);
        QCOMPARE(said[1], QString("You reviewed 1 word and got 1 right."));
        p.platform.fileSystem = nullptr;
        QCOMPARE(slurp(p.reviews()), history);
        QCOMPARE(slurp(ScoresFilePath(p.folder())), Scores);
        QVERIFY(p.window->isMenuEnabled(MainMenu::Test));
    }

    // A file moved away after the menu opened: said, nothing made.
    void historiesGoneMeanwhile() {
        Program p;
        p.openLibrary();
        QVERIFY(put(p.reviews(), historyFile({})));
        QVERIFY(p.reviewOffered());
        QVERIFY(QFile::remove(p.reviews()));
        p.item("mnuReviewDue")->trigger();
        QCOMPARE(p.messagesFrom(0),
                 QStringList{QString("This folder keeps no word histories, so no words are due "
                                     "for review.\r\n\r\nTo keep them from now on, choose File > "
                                     "Keep Word Histories... (%1 is made for them).")
                                 .arg(QDir::toNativeSeparators(p.reviews()))});
        QVERIFY(p.platform.modalDialogs.isEmpty());
        QVERIFY(!QFile::exists(p.reviews()));
    }

    // The texts, singular and plural.
    void texts() {
        QCOMPARE(WordsDueText("Ann", 12, "SPANISH"), QString("Ann: 12 words due in SPANISH."));
        QCOMPARE(MissedAgainText(2), QString("Now the 2 words you missed, once more."));
        QCOMPARE(ReviewEndText(1, 0, 0),
                 QString("You reviewed 1 word and got 0 right. No words are due tomorrow."));
        QCOMPARE(ReviewEndText(12, 10, 3),
                 QString("You reviewed 12 words and got 10 right. 3 words are due tomorrow."));
        QCOMPARE(ReviewEndText(12, 10, DueTomorrowUnknown),
                 QString("You reviewed 12 words and got 10 right."));
    }
};

QTEST_MAIN(ReviewDueTest)
#include "ReviewDueTest.moc"
