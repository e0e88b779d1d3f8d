/*
 * Checks how a list of answers turns into a card's schedule, what recall is predicted from a
 * schedule, and in what order due cards come. The checks work in pairs: Qt Test runs the _data
 * slot first to fill a table, then the slot of the same name once for each row. The replay check
 * writes its answers as short text, while the recall and order checks build their cards by hand,
 * so they do not rest on the replay. Days are plain numbers passed in, so the machine's clock
 * plays no part.
 */
#include "history/Scheduler.h"

#include <QTest>

#include <cmath>

using namespace vb;

// Lets the two vector types be used as columns of test data. The macro has to stand outside any
// namespace, and the using line above is what lets it find CardSchedule.
Q_DECLARE_METATYPE(std::vector<std::size_t>)
Q_DECLARE_METATYPE(std::vector<CardSchedule>)

namespace {

// "100:1 100:3 101:3": answers as day:grade, a minute apart.
std::vector<CardReview> Answers(const QString& text) {
    // An empty text gives an empty list, because empty parts are skipped. Each item needs its
    // colon, since parts[1] is read without a check. The minute runs on across items, so answers
    // of one day keep their order: "100:1 100:3" becomes minutes 0 and 1 of day 100.
    std::vector<CardReview> answers;
    int minute = 0;
    for (const QString& item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(QLatin1Char(':'));
        answers.push_back({parts[0].toInt(), minute++, static_cast<Grade>(parts[1].toInt())});
    }
    return answers;
}

// A card answered once with no lapses. The due day is given, not worked out from the stability, so
// a caller must pass a pair that fits.
CardSchedule Card(int lastDay, double stability, int dueDay) {
    return {{stability, 5}, lastDay, dueDay, 1, 0};
}

} // namespace

class SchedulerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Where a word stands after its answers: the interval counts from the
    // last answer; a wrong answer after the first is a lapse.
    void replay_data() {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<double>("retention");
        QTest::addColumn<double>("stability");
        QTest::addColumn<int>("lastDay");
        QTest::addColumn<int>("dueDay");
        QTest::addColumn<int>("reviews");
        QTest::addColumn<int>("lapses");
        QTest::newRow("never answered") << "" << 0.9 << 0.0 << 0 << 0 << 0 << 0;
        QTest::newRow("one wrong answer: due the next day")
            << "2460000:1" << 0.9 << 0.212 << 2460000 << 2460001 << 1 << 0;
        QTest::newRow("published run: due 54 days after the last")
            << "100:1 100:3 101:3 104:3 112:3 133:3" << 0.9 << 53.62691 << 133 << 187 << 6 << 0;
        QTest::newRow("a lower retention waits longer")
            << "100:1 100:3 101:3 104:3 112:3 133:3" << 0.8 << 53.62691 << 133 << 311 << 6 << 0;
        QTest::newRow("forgotten ten days later: one lapse")
            << "100:3 103:3 113:1" << 0.9 << 1.6661407 << 113 << 115 << 3 << 1;
        QTest::newRow("wrong twice on the same day: two lapses")
            << "100:3 100:1 100:1" << 0.9 << 0.27983836 << 100 << 101 << 3 << 2;
        QTest::newRow("a clock set back counts as the same day")
            << "100:4 98:3" << 0.9 << 8.2956 << 100 << 108 << 2 << 0;
    }
    void replay() {
        QFETCH(QString, answers);
        QFETCH(double, retention);
        QFETCH(double, stability);
        QFETCH(int, lastDay);
        QFETCH(int, dueDay);
        QFETCH(int, reviews);
        QFETCH(int, lapses);
        const std::vector<CardReview> list = Answers(answers);
        const CardSchedule card = ReplayCard(list, retention);
        // The tolerance is relative: about 0.005 for a stability of 53.6. For the word never
        // answered it shrinks to zero, so its stability must be exactly 0.
        QVERIFY2(std::abs(card.Memory.Stability - stability) <= 1e-4 * stability,
                 qPrintable(QString::number(card.Memory.Stability, 'g', 10)));
        QCOMPARE(card.LastDay, lastDay);
        QCOMPARE(card.DueDay, dueDay);
        QCOMPARE(card.Reviews, reviews);
        QCOMPARE(card.Lapses, lapses);
        // Due on its day, not the day before; a word never answered never is.
        QCOMPARE(IsDue(card, dueDay), reviews > 0);
        QVERIFY(!IsDue(card, dueDay - 1));
    }

    // Predicted recall: nothing for a word never answered, certain on the day
    // of the last answer, 90% once the stability's days have passed.
    void predictedRecall_data() {
        QTest::addColumn<int>("today");
        QTest::addColumn<double>("recall");
        QTest::newRow("day of the last answer") << 50 << 1.0;
        QTest::newRow("a day set back") << 45 << 1.0;
        QTest::newRow("stability's days later") << 60 << 0.9;
    }
    void predictedRecall() {
        QFETCH(int, today);
        QFETCH(double, recall);
        QCOMPARE(PredictedRecall(CardSchedule{}, today), 0.0);
        const double r = PredictedRecall(Card(50, 10, 59), today);
        QVERIFY2(std::abs(r - recall) < 1e-9, qPrintable(QString::number(r, 'g', 10)));
    }

    // The due words, highest predicted recall first (the longest stability
    // for the same last day), ties in their own order, the rest left out.
    void dueOrder_data() {
        QTest::addColumn<std::vector<CardSchedule>>("cards");
        QTest::addColumn<std::vector<std::size_t>>("order");
        QTest::newRow("no cards") << std::vector<CardSchedule>{} << std::vector<std::size_t>{};
        // On day 100 the days passed against the stability are 10/2, 10/20 and 5/2, that is 5, 0.5
        // and 2.5. The smallest has the highest recall, hence 1, 2, 0. The results are positions
        // in the input, not cards.
        QTest::newRow("highest recall first")
            << std::vector<CardSchedule>{Card(90, 2, 92), Card(90, 20, 100), Card(95, 2, 97)}
            << std::vector<std::size_t>{1, 2, 0};
        QTest::newRow("ties keep their order")
            << std::vector<CardSchedule>{Card(90, 5, 95), Card(80, 5, 85), Card(90, 5, 95),
                                         Card(90, 5, 95)}
            << std::vector<std::size_t>{0, 2, 3, 1};
        QTest::newRow("not yet due and never answered left out")
            << std::vector<CardSchedule>{Card(99, 30, 129), CardSchedule{}, Card(70, 3, 73)}
            << std::vector<std::size_t>{2};
    }
    void dueOrder() {
        QFETCH(std::vector<CardSchedule>, cards);
        QFETCH(std::vector<std::size_t>, order);
        QCOMPARE(DueOrder(cards, 100), order);
    }
};

QTEST_GUILESS_MAIN(SchedulerTest)
#include "SchedulerTest.moc"
