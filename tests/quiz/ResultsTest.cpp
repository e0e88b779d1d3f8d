/*
 * Drives the quiz results window: each test finishes a quiz with chosen entries answered wrong,
 * opens the window on the fixture's context and result, and compares what it shows or does with
 * worked values. The main menus act as the lock on the program. They are disabled while the
 * results are open, come back when the window is ended, and stay disabled when it gives way to
 * flashcards of the missed entries.
 */
#include "learn/FlashcardWindow.h"
#include "quiz/QuizResultsWindow.h"

#include "QuizFixture.h"

#include <QListWidget>
#include <QPushButton>

using namespace vb;
using namespace vb::test;

namespace {

// Reads the rows from top to bottom, so comparing the result checks their order as well as their
// texts.
QStringList listed(QWidget* w) {
    QStringList texts;
    auto* list = named<QListWidget>(w, "List1");
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

} // namespace

class ResultsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The numbers in wrong are entry positions counted from 0, and entry n carries the text
    // "foreign n"; 8, 1, 4 must therefore come out as foreign 1, foreign 4, foreign 8.
    void load_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("wrong");
        QTest::addColumn<QStringList>("labels"); // lblCorrect, lblWrong, lblPerCorr, lblPerWrong
        QTest::addColumn<QStringList>("missed");
        // Asked in any order, listed in stored order.
        QTest::newRow("7 right, 3 wrong")
            << 10 << QList<int>{8, 1, 4}
            << QStringList{"Correct:  7", "Incorrect:  3", " 70%", " 30%"}
            << QStringList{"foreign 1", "foreign 4", "foreign 8"};
        // 1 of 3 is 33.3 and 2 of 3 is 66.7, so this row fails if percentages are cut off (66)
        // instead of rounded (67).
        QTest::newRow("1 right, 2 wrong")
            << 3 << QList<int>{0, 2} << QStringList{"Correct:  1", "Incorrect:  2", " 33%", " 67%"}
            << QStringList{"foreign 0", "foreign 2"};
        // 12.5 and 87.5 both go up: the two add to 101.
        QTest::newRow("1 right, 7 wrong")
            << 8 << QList<int>{0, 1, 2, 3, 4, 5, 7}
            << QStringList{"Correct:  1", "Incorrect:  7", " 13%", " 88%"}
            << QStringList{"foreign 0", "foreign 1", "foreign 2", "foreign 3",
                           "foreign 4", "foreign 5", "foreign 7"};
    }
    void load() {
        QFETCH(int, count);
        QFETCH(QList<int>, wrong);
        QFETCH(QStringList, labels);
        QFETCH(QStringList, missed);
        QuizFixture f;
        f.finishTest(count, wrong);
        QuizResultsWindow* w = QuizResultsWindow::open(*f.ctx, f.result);
        QCOMPARE(w->windowTitle(), QStringLiteral("Quiz Results"));
        // The results are a top-level window, not a subwindow of the workspace, which is why other
        // tests can expect an empty subwindow list while it is open.
        QVERIFY(w->isWindow());
        QVERIFY(!w->isModal());
        QCOMPARE(f.labelText(w, "lblCorrect"), labels[0]);
        QCOMPARE(f.labelText(w, "lblWrong"), labels[1]);
        QCOMPARE(f.labelText(w, "lblPerCorr"), labels[2]);
        QCOMPARE(f.labelText(w, "lblPerWrong"), labels[3]);
        QCOMPARE(listed(w), missed);
        QVERIFY(named<QPushButton>(w, "cmdFlash")->isVisible());
        // The window keeps the missed entries, in stored order.
        QCOMPARE(w->missed().entries.size(), missed.size());
        // QCOMPARE leaves the test on a mismatch, so the sizes agree here and the index stays in
        // range.
        for (int i = 0; i < missed.size(); ++i)
            QCOMPARE(w->missed().entries[i].Foreign, missed[i]);
        QCOMPARE(w->missed().category, QStringLiteral("Nouns"));
        QVERIFY(f.shell->allMenusDisabled());
        w->close();
    }

    // A test quit early lists only the entries answered wrong.
    void quitEarlyListsOnlyTheAsked() {
        QuizFixture f;
        // Seven of the ten entries were asked and one was wrong: 6 of 7 is 85.7, shown as 86.
        // Dividing by all ten would give 90.
        f.finishTest(10, {6}, 7);
        QuizResultsWindow* w = QuizResultsWindow::open(*f.ctx, f.result);
        QCOMPARE(listed(w), QStringList{"foreign 6"});
        QCOMPARE(f.labelText(w, "lblPerCorr"), QStringLiteral(" 86%"));
        w->close();
    }

    void ending_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Done") << "cmdOK";
        QTest::newRow("closed by its frame") << "";
        QTest::newRow("Esc") << "Esc";
    }
    void ending() {
        QFETCH(QString, how);
        QuizFixture f;
        f.finishTest(10, {1, 4, 8});
        // QPointer turns null when the window is destroyed, which lets the test tell a destroyed
        // window from a hidden one without touching a dangling pointer.
        QPointer<QuizResultsWindow> w = QuizResultsWindow::open(*f.ctx, f.result);
        if (how.isEmpty())
            QVERIFY(w->close());
        else if (how == "Esc")
            QTest::keyClick(w, Qt::Key_Escape);
        else
            QVERIFY(clickNamed(w, how));
        f.settle();
        QVERIFY(w.isNull());
        QVERIFY(f.shell->allMenusEnabled());
        QVERIFY(f.shell->workspace()->subWindowList().isEmpty());
    }

    // Enter in the list of words presses no button.
    void enterInTheListPressesNothing() {
        QuizFixture f;
        f.finishTest(10, {1, 4});
        QPointer<QuizResultsWindow> w = QuizResultsWindow::open(*f.ctx, f.result);
        auto* list = named<QListWidget>(w, "List1");
        list->setFocus();
        // In a Qt dialog, Enter left unhandled by a child can click the default button. The checks
        // below rule out both outcomes: the window is still visible, and no flashcards were
        // opened.
        QTest::keyClick(list, Qt::Key_Return);
        f.settle();
        QVERIFY(!w.isNull() && w->isVisible());
        QVERIFY(f.shell->workspace()->subWindowList().isEmpty());
        QVERIFY(f.shell->allMenusDisabled());
        w->close();
    }

    void reviewShowsOnlyTheMissed() {
        QuizFixture f;
        f.finishTest(10, {8, 1, 4});
        QPointer<QuizResultsWindow> w = QuizResultsWindow::open(*f.ctx, f.result);
        QVERIFY(clickNamed(w, "cmdFlash"));
        f.settle();
        QVERIFY(w.isNull());
        // The menus wait for the flashcards to close.
        QVERIFY(f.shell->allMenusDisabled());
        const auto subs = f.shell->workspace()->subWindowList();
        QCOMPARE(subs.size(), 1);
        QCOMPARE(subs[0]->widget()->objectName(), QStringLiteral("frmForm3"));
        // The first card is entry 1 although 8 was given first, so the review follows stored order
        // too.
        QCOMPARE(f.labelText(subs[0]->widget(), "Label3"), QStringLiteral("foreign 1"));
        auto* cards = qobject_cast<FlashcardWindow*>(subs[0]->widget());
        // qobject_cast gives null for another type of widget, so this must pass before cards is
        // used.
        QVERIFY(cards);
        const Session& review = cards->session();
        QCOMPARE(review.info().mode, SessionMode::Review);
        QCOMPARE(review.count(), 3);
        QCOMPARE(*review.item(0).word(), (WordPair{"english 1", "foreign 1"}));
        QCOMPARE(*review.item(1).word(), (WordPair{"english 4", "foreign 4"}));
        QCOMPARE(*review.item(2).word(), (WordPair{"english 8", "foreign 8"}));
        QCOMPARE(review.info().title, QStringLiteral("Noun Quiz"));
    }
};

QTEST_MAIN(ResultsTest)
#include "ResultsTest.moc"
