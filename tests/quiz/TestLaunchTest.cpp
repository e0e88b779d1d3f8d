/*
 * Tests PrepareLaunch(), which turns a state, a platform and a command into a LaunchPlan without
 * opening a window. The plan either names a window and carries a ready session, or names none and
 * carries the message, title and beep for its caller to show. The state and the platform are
 * members shared by the cases, so each case first calls makeLibrary(), which resets both and
 * rewrites the library file, and then changes the settings, counts or file it wants to test.
 * Sessions are walked on a copy, question by question, to see which entries they hold.
 */
#include "quiz/TestLaunch.h"
#include "base/AppState.h"
#include "library/Loaders.h"

#include "LibraryBytes.h"
#include "ScriptedPlatform.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

using namespace vb;
using vb::test::ScriptedPlatform;

Q_DECLARE_METATYPE(CategoryCommand)
Q_DECLARE_METATYPE(LaunchWindow)

class TestLaunchTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // QTest runs all rows on one object, so whatever a row leaves here is seen by the next until
    // makeLibrary() replaces it.
    AppState state_;
    ScriptedPlatform platform_;

    // A library of `nouns` nouns and `verbs` conjugations.
    void makeLibrary(int nouns, int verbs) {
        state_ = AppState{};
        state_.Library.Header.LanguageName = QStringLiteral("Spanish");
        QList<ConjugationEntry> conj;
        // The first five forms are the same for every verb; the sixth carries the verb's number,
        // so "f1" proves that the second record was read.
        for (int i = 0; i < verbs; ++i)
            conj.append(test::Verb(QStringLiteral("verb%1").arg(i),
                                   {"a", "b", "c", "d", "e", QStringLiteral("f%1").arg(i)}));
        QVERIFY(test::WriteLibraryFixture(state_, dir_.filePath(QStringLiteral("T.DAT")),
                                          test::NumberedWords(nouns), conj));
        // Drops the messages, seeds and busy calls of the case before, which the checks count from
        // zero.
        platform_ = ScriptedPlatform{};
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // The launches that stop before anything is read.
    void refused_data() {
        QTest::addColumn<CategoryCommand>("category");
        QTest::addColumn<bool>("review");
        QTest::addColumn<bool>("multipleChoice");
        QTest::addColumn<int>("nouns");
        QTest::addColumn<int>("verbs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("beeps");
        const QString tooFew = TooFewForMultipleChoiceMessage;
        const QString noWords = QStringLiteral("Sorry, but no words were found!");
        const QString loadError = QStringLiteral("There was error loading this library!");
        QTest::newRow("3 nouns under multiple choice")
            << CategoryCommand::Nouns << false << true << 3 << 1 << tooFew << "Multiple Choice Test"
            << 1;
        QTest::newRow("no nouns under fill in the blank")
            << CategoryCommand::Nouns << false << false << 0 << 1 << noWords << "File Load Error"
            << 1;
        // The five nouns do not help: the count that matters is that of the category asked for.
        QTest::newRow("no verbs to conjugate") << CategoryCommand::Conjugation << false << true << 5
                                               << 0 << noWords << "File Load Error" << 1;
        QTest::newRow("learn no verbs") << CategoryCommand::Conjugation << true << true << 5 << 0
                                        << noWords << "File Load Error" << 1;
        QTest::newRow("learn empty nouns") << CategoryCommand::Nouns << true << false << 0 << 2
                                           << noWords << "File Load Error" << 1;
        // A count out of range is reported as a load error and not as a lack of words, so no beep
        // goes with it.
        QTest::newRow("count above 102") << CategoryCommand::Nouns << false << true << 103 << 1
                                         << loadError << "File Load Error" << 0;
    }
    void refused() {
        QFETCH(CategoryCommand, category);
        QFETCH(bool, review);
        QFETCH(bool, multipleChoice);
        QFETCH(int, nouns);
        QFETCH(int, verbs);
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(int, beeps);
        // The file gets at most MaxEntries nouns, and the header in memory is then given the count
        // of the row. For 103 the count in memory is therefore higher than what was written.
        makeLibrary(std::min(nouns, MaxEntries), verbs);
        state_.Library.Header.NounCount = nouns;
        state_.Settings.MultipleChoice = multipleChoice;
        const LaunchPlan plan = PrepareLaunch(state_, platform_, category, review);
        QCOMPARE(plan.window, LaunchWindow::None);
        QCOMPARE(plan.message, text);
        QCOMPARE(plan.title, title);
        QCOMPARE(plan.beep ? 1 : 0, beeps);
        // The launch itself shows nothing: the command shows the plan.
        QVERIFY(platform_.messages.isEmpty());
        QCOMPARE(platform_.beeps, 0);
        QVERIFY(!platform_.busy);
        // Nothing was built or read.
        QVERIFY(platform_.seeds.isEmpty());
        QCOMPARE(plan.session.count(), 0);
    }

    void startBeyondSixteenBitsRefused() {
        makeLibrary(5, 1);
        // 32768 is one more than the largest signed 16-bit number, 32767. The launch is refused
        // before an order is drawn, so no seed is recorded.
        state_.Library.Header.NounStart = 32768;
        const LaunchPlan plan = PrepareLaunch(state_, platform_, CategoryCommand::Nouns, true);
        QCOMPARE(plan.window, LaunchWindow::None);
        QCOMPARE(plan.message, LoadErrorMessage);
        QCOMPARE(plan.session.count(), 0);
        QVERIFY(platform_.seeds.isEmpty());
    }

    void missingFileReported() {
        makeLibrary(5, 1);
        // The counts in memory still promise five nouns, so it is the file that stops this launch
        // and not a lack of words.
        state_.Library.LibraryPath = dir_.filePath(QStringLiteral("GONE.DAT"));
        const LaunchPlan plan = PrepareLaunch(state_, platform_, CategoryCommand::Nouns, true);
        QCOMPARE(plan.window, LaunchWindow::None);
        QCOMPARE(plan.message, LoadErrorMessage);
        QCOMPARE(plan.title, QStringLiteral("File Load Error"));
        QVERIFY(!plan.beep);
        QCOMPARE(plan.session.count(), 0);
        QVERIFY(!platform_.busy);
    }

    // A library cut short after three of its six nouns: the test runs on the
    // three it still holds, or is refused when that is too few.
    void cutShortLibrary_data() {
        QTest::addColumn<bool>("multipleChoice");
        QTest::addColumn<int>("expected");
        QTest::newRow("fill in the blank on what is left") << false << 3;
        QTest::newRow("too few left for multiple choice") << true << 0;
    }
    void cutShortLibrary() {
        QFETCH(bool, multipleChoice);
        QFETCH(int, expected);
        makeLibrary(6, 1);
        QFile file(state_.Library.LibraryPath);
        // Keeps 245 + 60 = 305 bytes, which leaves nouns 0 to 2. The header in memory still counts
        // six, so the shortfall shows up during reading; that is why three nouns under multiple
        // choice give the load error here and not TooFewForMultipleChoiceMessage.
        QVERIFY(file.resize(245 + 3 * 20));
        state_.Settings.MultipleChoice = multipleChoice;
        const LaunchPlan plan = PrepareLaunch(state_, platform_, CategoryCommand::Nouns, false);
        const LaunchWindow opened = plan.window;
        if (expected == 0) {
            QCOMPARE(opened, LaunchWindow::None);
            QCOMPARE(plan.message, LoadErrorMessage);
            return;
        }
        QCOMPARE(opened, LaunchWindow::FillInTheBlank);
        // Only the entries the file still holds, never what an earlier
        // test left behind.
        QCOMPARE(plan.session.count(), expected);
        QList<int> order;
        // answer() moves the session on, so the walk needs a copy that can change; the plan is
        // const.
        Session session = plan.session;
        for (int i = 0; i < expected; ++i) {
            order.append(session.currentIndex());
            QCOMPARE(session.current().word()->Foreign,
                     QStringLiteral("foreign %1").arg(order.last()));
            session.answer({true, {}});
        }
        // The questions may come in any order, so the list is sorted first: 0, 1, 2 then means
        // that each remaining noun came up once.
        std::sort(order.begin(), order.end());
        QCOMPARE(order, (QList<int>{0, 1, 2}));
    }

    void launched_data() {
        QTest::addColumn<CategoryCommand>("category");
        QTest::addColumn<bool>("review");
        QTest::addColumn<bool>("multipleChoice");
        QTest::addColumn<int>("nouns");
        QTest::addColumn<int>("verbs");
        QTest::addColumn<LaunchWindow>("window");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("modeLetter");
        QTest::newRow("4 nouns under multiple choice")
            << CategoryCommand::Nouns << false << true << 4 << 1 << LaunchWindow::MultipleChoice
            << "Noun Quiz"
            << "M";
        QTest::newRow("3 nouns under fill in the blank")
            << CategoryCommand::Nouns << false << false << 3 << 1 << LaunchWindow::FillInTheBlank
            << "Noun Quiz"
            << "F";
        // Conjugations are tested in writing whatever the setting says, so the mode letter stays F
        // and one verb is enough.
        QTest::newRow("1 verb under multiple choice")
            << CategoryCommand::Conjugation << false << true << 5 << 1
            << LaunchWindow::ConjugationTest << "Verb Conjugation Quiz"
            << "F";
        QTest::newRow("1 verb under fill in the blank")
            << CategoryCommand::Conjugation << false << false << 5 << 1
            << LaunchWindow::ConjugationTest << "Verb Conjugation Quiz"
            << "F";
        // The mode letter is not compared for a review; the Y in the review rows just fills the
        // column.
        QTest::newRow("learn 3 nouns under multiple choice")
            << CategoryCommand::Nouns << true << true << 3 << 1 << LaunchWindow::WordCards
            << "Noun Review"
            << "Y";
        QTest::newRow("learn conjugations")
            << CategoryCommand::Conjugation << true << true << 3 << 2
            << LaunchWindow::ConjugationCards << "Verb Conjugation Review"
            << "Y";
    }
    void launched() {
        QFETCH(CategoryCommand, category);
        QFETCH(bool, review);
        QFETCH(bool, multipleChoice);
        QFETCH(int, nouns);
        QFETCH(int, verbs);
        QFETCH(LaunchWindow, window);
        QFETCH(QString, title);
        QFETCH(QString, modeLetter);
        makeLibrary(nouns, verbs);
        state_.Settings.MultipleChoice = multipleChoice;
        state_.Library.LibraryName = QStringLiteral("T");
        // Random order makes the launch take its seed from the clock, and a fixed clock makes that
        // order repeatable.
        state_.Settings.NormalOrder = false;
        platform_.seconds = 999;
        const LaunchPlan plan = PrepareLaunch(state_, platform_, category, review);
        QCOMPARE(plan.window, window);
        QVERIFY(plan.message.isEmpty());
        QVERIFY(platform_.messages.isEmpty());
        Session session = plan.session;
        const SessionInfo& info = session.info();
        QCOMPARE(info.title, title);
        QCOMPARE(info.mode == SessionMode::Review, review);
        const bool conj = category == CategoryCommand::Conjugation;
        QCOMPARE(info.category, conj ? Category::Conjugations : Category::Nouns);
        QCOMPARE(info.library, QStringLiteral("T"));
        QCOMPARE(info.language, QStringLiteral("Spanish"));
        // The mode letter is the second character of the test code.
        if (!review)
            QCOMPARE(TestCode(info).mid(1, 1), modeLetter);
        const int count = conj ? verbs : nouns;
        QCOMPARE(session.count(), count);
        QCOMPARE(session.questionNumber(), 0);
        QCOMPARE(session.rightCount(), 0);
        QCOMPARE(session.wrongCount(), 0);
        // A fresh order from the clock, the one AskingOrder gives.
        QCOMPARE(platform_.seeds, QList<quint32>{999});
        // AskingOrder() on a second platform with the same clock repeats the draw; the false asks
        // for a shuffled order instead of the stored one.
        ScriptedPlatform replay;
        replay.seconds = 999;
        const std::vector<int> expected = AskingOrder(count, false, replay);
        // Has to come before the walk below, which answers every question.
        for (int i = 0; i < count; ++i)
            QCOMPARE(session.answerTo(i).verdict, Verdict::Unanswered);
        QList<int> order;
        for (int i = 0; i < count; ++i) {
            order.append(session.currentIndex());
            QCOMPARE(order.last(), expected[static_cast<size_t>(i)]);
            // answer() moves on to the next word by itself, while answerForms() needs next() after
            // it.
            if (conj) {
                session.answerForms({});
                session.next();
            } else {
                session.answer({true, {}});
            }
        }
        // Sorted, the order must run from 0 to count - 1, so a missing or repeated entry is
        // noticed even if AskingOrder() itself went wrong.
        std::sort(order.begin(), order.end());
        for (int i = 0; i < count; ++i)
            QCOMPARE(order[i], i);
        // item() goes by the number of the entry and not by its place in the order, so the last
        // one tells whether reading reached the end: with 4 nouns it is "foreign 3".
        if (conj)
            QCOMPARE(session.item(count - 1).verb()->Forms[5],
                     QStringLiteral("f%1").arg(count - 1));
        else
            QCOMPARE(session.item(count - 1).word()->Foreign,
                     QStringLiteral("foreign %1").arg(count - 1));
        // Busy has to go on and off again, which takes two calls at least.
        QVERIFY(platform_.busyCalls >= 2);
        QVERIFY(!platform_.busy);
    }

    // A Learn command that found nothing leaves no review mode behind: the
    // next Test command opens a test.
    void testAfterEmptyLearn() {
        // Both launches run on the same state, without makeLibrary() in between, because a mode
        // left in it by the first would turn the second into a review. The lack of verbs refuses
        // the first; five nouns are enough for the second.
        makeLibrary(5, 0);
        QCOMPARE(PrepareLaunch(state_, platform_, CategoryCommand::Conjugation, true).window,
                 LaunchWindow::None);
        QCOMPARE(PrepareLaunch(state_, platform_, CategoryCommand::Nouns, false).window,
                 LaunchWindow::MultipleChoice);
    }
};

QTEST_GUILESS_MAIN(TestLaunchTest)
#include "TestLaunchTest.moc"
