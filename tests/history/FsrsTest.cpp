#include "history/Fsrs.h"

#include <QTest>

#include <cmath>

using namespace vb;

namespace {

// Published vectors hold seven figures; our doubles agree to well within this.
bool Near(double actual, double expected, double relative = 1e-4) {
    return std::abs(actual - expected) <= relative * std::abs(expected);
}

QString Why(double actual, double expected) {
    return QStringLiteral("%1, expected %2").arg(actual, 0, 'g', 10).arg(expected, 0, 'g', 10);
}

MemoryState Replay(const QList<int>& grades, const QList<int>& elapsed) {
    const FsrsWeights& w = DefaultFsrsWeights();
    MemoryState m = InitialMemory(w, static_cast<Grade>(grades.front()));
    for (qsizetype i = 1; i < grades.size(); ++i) {
        m = NextMemory(w, m, elapsed[i], static_cast<Grade>(grades[i]));
    }
    return m;
}

} // namespace

class FsrsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A word's memory after a run of answers. The rows marked published are
    // the model's own vectors; the others follow the formulas by hand and
    // cover each branch: a lapse, Hard and Easy, same-day answers, a long gap.
    void memoryAfterAnswers_data() {
        QTest::addColumn<QList<int>>("grades");
        QTest::addColumn<QList<int>>("elapsed"); // days since the answer before
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("difficulty");
        QTest::newRow("published: again, then good five times")
            << QList<int>{1, 3, 3, 3, 3, 3} << QList<int>{0, 0, 1, 3, 8, 21} << 53.62691
            << 6.3574867;
        // The model's published pairs: one grade twice, one or two days apart.
        const int grades[] = {1, 2, 3, 4, 1, 2};
        const int days[] = {1, 1, 1, 1, 2, 2};
        const double stabilities[] = {0.10088589, 3.2494123,   7.3153,
                                      18.014914,  0.112798266, 4.4694576};
        const double difficulties[] = {8.806304, 6.7404594, 2.1112142, 1.0, 8.806304, 6.7404594};
        for (int i = 0; i < 6; ++i) {
            QTest::addRow("published: grade %d twice, %d days apart", grades[i], days[i])
                << QList<int>{grades[i], grades[i]} << QList<int>{0, days[i]} << stabilities[i]
                << difficulties[i];
        }
        QTest::newRow("good, good, forgotten ten days later")
            << QList<int>{3, 3, 1} << QList<int>{0, 3, 10} << 1.6661407 << 7.3922381;
        QTest::newRow("easy, hard, easy, good")
            << QList<int>{4, 2, 4, 3} << QList<int>{0, 1, 2, 5} << 42.809314 << 1.9876959;
        QTest::newRow("good, then wrong twice the same day")
            << QList<int>{3, 1, 1} << QList<int>{0, 0, 0} << 0.27983836 << 9.1288197;
        QTest::newRow("a right answer the same day never lowers stability")
            << QList<int>{4, 3} << QList<int>{0, 0} << 8.2956 << 1.0;
        QTest::newRow("again, then right a month later")
            << QList<int>{1, 3} << QList<int>{0, 30} << 4.5401744 << 6.4021151;
    }
    void memoryAfterAnswers() {
        QFETCH(QList<int>, grades);
        QFETCH(QList<int>, elapsed);
        QFETCH(double, stability);
        QFETCH(double, difficulty);
        const MemoryState m = Replay(grades, elapsed);
        QVERIFY2(Near(m.Stability, stability), qPrintable(Why(m.Stability, stability)));
        QVERIFY2(Near(m.Difficulty, difficulty), qPrintable(Why(m.Difficulty, difficulty)));
    }

    // The first answer sets stability w[G-1] and a difficulty held to 1..10;
    // a grade byte outside 1..4 (a damaged record) counts as the nearest.
    void firstAnswer_data() {
        QTest::addColumn<int>("grade");
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("difficulty");
        QTest::newRow("again") << 1 << 0.212 << 6.4133;
        QTest::newRow("hard") << 2 << 1.2931 << 5.1121707;
        QTest::newRow("good") << 3 << 2.3065 << 2.1181040;
        QTest::newRow("easy: held at 1") << 4 << 8.2956 << 1.0;
        QTest::newRow("damaged 0 is again") << 0 << 0.212 << 6.4133;
        QTest::newRow("damaged 200 is easy") << 200 << 8.2956 << 1.0;
    }
    void firstAnswer() {
        QFETCH(int, grade);
        QFETCH(double, stability);
        QFETCH(double, difficulty);
        const MemoryState m = InitialMemory(DefaultFsrsWeights(), static_cast<Grade>(grade));
        QVERIFY2(Near(m.Stability, stability), qPrintable(Why(m.Stability, stability)));
        QVERIFY2(Near(m.Difficulty, difficulty), qPrintable(Why(m.Difficulty, difficulty)));
    }

    // The published intervals for a stability of one day, and the edges: full
    // retention and a retention of nothing still give a whole day or more.
    void interval_data() {
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("retention");
        QTest::addColumn<int>("days");
        const int published[] = {3116766, 34793, 2508, 387, 90, 27, 9, 3, 1, 1};
        for (int i = 0; i < 10; ++i) {
            QTest::addRow("published, r = 0.%d", i + 1) << 1.0 << (i + 1) / 10.0 << published[i];
        }
        QTest::newRow("interval equals stability at 90%") << 40.0 << 0.9 << 40;
        QTest::newRow("a tiny stability is a day") << 0.001 << 0.9 << 1;
        QTest::newRow("retention above 1") << 10.0 << 1.5 << 1;
        QTest::newRow("retention 0 is held inside") << 36500.0 << 0.0 << 10000000;
    }
    void interval() {
        QFETCH(double, stability);
        QFETCH(double, retention);
        QFETCH(int, days);
        const int actual = IntervalDays(DefaultFsrsWeights(), stability, retention);
        QVERIFY2(Near(actual, days), qPrintable(Why(actual, days)));
        QVERIFY(actual >= 1);
    }

    // Recall is certain on the day of an answer, 90% when the elapsed days
    // equal the stability, and falls as the days go by.
    void retrievability_data() {
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<double>("stability");
        QTest::addColumn<double>("recall");
        QTest::newRow("same day") << 0.0 << 3.0 << 1.0;
        QTest::newRow("a clock set back counts as the same day") << -5.0 << 3.0 << 1.0;
        QTest::newRow("at the stability") << 3.0 << 3.0 << 0.9;
        QTest::newRow("at the stability, long") << 400.0 << 400.0 << 0.9;
        QTest::newRow("past it") << 10.0 << 3.0 << 0.79950686;
        // The model's published curve.
        const double published[][3] = {{1, 2, 0.9403443},
                                       {2, 3, 0.9253786},
                                       {3, 4, 0.9185229},
                                       {4, 4, 0.9},
                                       {5, 2, 0.8261359}};
        for (const auto& [t, stability, recall] : published) {
            QTest::addRow("published: %g days at stability %g", t, stability)
                << t << stability << recall;
        }
    }
    void retrievability() {
        QFETCH(double, elapsed);
        QFETCH(double, stability);
        QFETCH(double, recall);
        const double r = Retrievability(DefaultFsrsWeights(), elapsed, stability);
        QVERIFY2(Near(r, recall, 1e-6), qPrintable(Why(r, recall)));
    }

    // A lapse never leaves the word more stable than before, however long the
    // gap, and stability stays in the model's range at the extremes.
    void lapseAndRange() {
        const FsrsWeights& w = DefaultFsrsWeights();
        for (double s : {0.001, 0.5, 5.0, 50.0, 5000.0, 36500.0}) {
            for (double days : {1.0, 30.0, 3650.0}) {
                const MemoryState after = NextMemory(w, {s, 5}, days, Grade::Again);
                QVERIFY2(after.Stability <= s, qPrintable(Why(after.Stability, s)));
                QVERIFY(after.Stability >= 0.001);
                const MemoryState right = NextMemory(w, {s, 1}, days, Grade::Easy);
                QVERIFY(right.Stability >= s && right.Stability <= 36500);
            }
        }
        // A state from outside the range is held to it before it is used.
        const MemoryState odd = NextMemory(w, {-3, 42}, 2, Grade::Good);
        QVERIFY(odd.Stability >= 0.001 && std::isfinite(odd.Stability));
        QVERIFY(odd.Difficulty >= 1 && odd.Difficulty <= 10);
    }
};

QTEST_GUILESS_MAIN(FsrsTest)
#include "FsrsTest.moc"
