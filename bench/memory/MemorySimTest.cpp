#include "Simulation.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace memsim;

namespace {

// A class small enough to run in a moment, with every policy and a miss or
// two a day.
QByteArray TinyConfig(const char* truth) {
    return QByteArray(R"({"students": 4, "lists": 2, "words_per_list": 12, "known_fraction": 0.2,
        "budgets_minutes": [1, 3], "exam_days": [12, 20], "seeds": [4, 9],
        "introduce_every_days": 5, "truth": ")") +
           truth + R"(", "power_truth": {"c": 1}})";
}

Config Parsed(const QByteArray& json) {
    const ConfigResult r = ParseConfig(json);
    if (!r.Error.isEmpty()) {
        qFatal("config: %s", qPrintable(r.Error));
    }
    return r.Value;
}

QByteArray Csv(const std::vector<Row>& rows) {
    QByteArray csv = CsvHeader();
    for (const Row& row : rows) {
        csv += CsvLine(row);
    }
    return csv;
}

} // namespace

class MemorySimTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The draws are the program's own arithmetic on std::mt19937_64, whose
    // output the standard fixes: the same numbers with every library.
    void drawsArePinned() {
        Random pinned(5489);
        QCOMPARE(pinned.Uniform(), 0.7868209548678019);
        Random rng(17);
        for (int i = 0; i < 1000; ++i) {
            const double u = rng.Uniform();
            QVERIFY(u >= 0 && u < 1);
            QVERIFY(rng.Below(7) < 7);
            QVERIFY(std::isfinite(rng.Normal()));
        }
        std::vector<int> items = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        rng.Shuffle(items);
        QVERIFY(items != (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        std::sort(items.begin(), items.end());
        QCOMPARE(items, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }

    // A key out of range, of the wrong type or unknown in value is named in
    // the error; the keys left out keep their defaults.
    void configErrors_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("not json") << QByteArray("{students: 3") << "not JSON";
        QTest::newRow("not an object") << QByteArray("[1, 2]") << "not a JSON object";
        QTest::newRow("no students") << QByteArray(R"({"students": 0})") << "\"students\"";
        QTest::newRow("half a student") << QByteArray(R"({"students": 2.5})") << "\"students\"";
        QTest::newRow("a text for a number")
            << QByteArray(R"({"absence": "often"})") << "\"absence\"";
        QTest::newRow("no budgets")
            << QByteArray(R"({"budgets_minutes": []})") << "\"budgets_minutes\"";
        QTest::newRow("an exam on day 0")
            << QByteArray(R"({"exam_days": [0, 30]})") << "\"exam_days\"";
        QTest::newRow("unknown truth") << QByteArray(R"({"truth": "linear"})") << "\"truth\"";
        QTest::newRow("unknown policy")
            << QByteArray(R"({"policies": ["scheduler", "cramming"]})") << "\"policies\"";
        QTest::newRow("twenty weights")
            << QByteArray(
                   R"({"fsrs_truth": {"weights": [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]}})")
            << "\"fsrs_truth.weights\"";
        QTest::newRow("power law without a shape")
            << QByteArray(R"({"power_truth": {"c": 0}})") << "\"power_truth.c\"";
        QTest::newRow("retention of one") << QByteArray(R"({"retention": 1})") << "\"retention\"";
    }
    void configErrors() {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        const ConfigResult r = ParseConfig(json);
        QVERIFY2(r.Error.contains(error), qPrintable(r.Error));
    }
    void configDefaults() {
        const Config c =
            Parsed(R"({"students": 7, "power_truth": {"c": 1}, "exam_days": [60, 30]})");
        QCOMPARE(c.Students, 7);
        QCOMPARE(c.Power.C, 1.0);
        QCOMPARE(c.Power.PMax, 0.97);
        QCOMPARE(c.WordsPerList, 50);
        QCOMPARE(c.ExamDays, (std::vector<int>{30, 60}));
        QCOMPARE(c.Seeds, (std::vector<std::uint64_t>{1, 2, 3}));
        QCOMPARE(c.Policies.size(), 4);
        QVERIFY(!c.Fsrs.Weights);
    }

    // A seed gives the same rows on every run, another seed other rows; one
    // row per budget, policy, seed and exam day; prediction scores for the
    // scheduler alone.
    void sameSeedSameRows_data() {
        QTest::addColumn<QByteArray>("truth");
        QTest::newRow("fsrs") << QByteArray("fsrs");
        QTest::newRow("power") << QByteArray("power");
    }
    void sameSeedSameRows() {
        QFETCH(QByteArray, truth);
        Config c = Parsed(TinyConfig(truth.constData()));
        const std::vector<Row> rows = RunGrid(c);
        QCOMPARE(Csv(RunGrid(c)), Csv(rows));
        QCOMPARE(rows.size(), std::size_t{2 * 4 * 2 * 2});
        for (const Row& row : rows) {
            QCOMPARE(row.HasPredictions, row.Policy == QLatin1String("scheduler"));
            QCOMPARE(row.Truth, QString::fromLatin1(truth));
            QVERIFY(row.Recalled > 0 && row.Recalled <= 24);
        }
        const QList<QByteArray> lines = Csv(rows).split('\n');
        QCOMPARE(lines.front(), "truth,budget_minutes,policy,seed,exam_day,recalled,minutes,"
                                "log_loss,avg_log_loss,rmse_bins,avg_rmse_bins,auc");
        QVERIFY2(lines[1].startsWith(truth + ",1,scheduler,4,12,"), lines[1].constData());
        QVERIFY2(lines[3].startsWith(truth + ",1,scheduler,9,12,"), lines[3].constData());
        QVERIFY2(lines[5].endsWith(",,,,,"), lines[5].constData());
        c.Seeds = {5};
        QVERIFY(Csv(RunGrid(c)) != Csv(rows));
    }

    // No policy studies longer than its budget a day (beyond the introduction,
    // the same for all); the scheduler never more than today's random tests.
    void budgetsKept() {
        const Config c = Parsed(TinyConfig("fsrs"));
        const std::vector<Row> rows = RunGrid(c);
        const double introduction = 2 * 12 * 14 / 60.0;
        for (const Row& row : rows) {
            const double schoolDays = row.ExamDay == 12 ? 10 : 15;
            QVERIFY2(row.Minutes <= row.BudgetMinutes * schoolDays + introduction,
                     qPrintable(QStringLiteral("%1 %2").arg(row.Policy).arg(row.Minutes)));
            if (row.Policy == QLatin1String("scheduler")) {
                const auto random = std::find_if(rows.begin(), rows.end(), [&](const Row& r) {
                    return r.Policy == QLatin1String("random") && r.Seed == row.Seed &&
                           r.BudgetMinutes == row.BudgetMinutes && r.ExamDay == row.ExamDay;
                });
                QVERIFY(row.Minutes <= random->Minutes);
            }
        }
    }

    // Log loss, RMSE over bins and AUC on four predictions worked by hand: two
    // recalled (0.9, 0.8), two forgotten (0.3, 0.8, a tie with a recalled one).
    void scores() {
        const int bin = PredictionBin(3, 2, 0);
        const Scores s = Score({{0.9, 1, bin}, {0.8, 1, bin}, {0.3, 0, bin}, {0.8, 0, bin}});
        const double logLoss = -(std::log(0.9) + std::log(0.8) + std::log(0.7) + std::log(0.2)) / 4;
        QVERIFY(std::abs(s.LogLoss - logLoss) < 1e-12);
        QVERIFY(std::abs(s.AvgLogLoss - std::log(2.0)) < 1e-12);
        QVERIFY(std::abs(s.RmseBins - 0.2) < 1e-12);
        QVERIFY(std::abs(s.AvgRmseBins) < 1e-12);
        QCOMPARE(s.Auc, 0.875);
        QCOMPARE(s.Count, std::size_t{4});
        // Apart, the bins no longer average each other's errors out.
        const Scores split = Score({{0.9, 1, 1}, {0.1, 1, 2}});
        QVERIFY(std::abs(split.RmseBins - std::sqrt((0.01 + 0.81) / 2)) < 1e-12);
        QCOMPARE(Score({}).Count, std::size_t{0});
    }

    // A review log in py-fsrs's form: answers a day or more apart are scored,
    // same-day ones and first answers are not; times keep their own offset.
    void replayLog_data() {
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<int>("scored");
        QTest::addColumn<QString>("error");
        QTest::newRow("two cards")
            << QByteArray("card_id,review_rating,review_time,review_duration\n"
                          "1,3,2024-01-01T10:00:00+00:00,4000\n"
                          "2,1,2024-01-01 10:05:00+00:00,9000\n"
                          "2,3,2024-01-01T10:20:00+00:00,3000\n"
                          "1,3,2024-01-04T09:00:00+00:00,3000\n"
                          "\"2\",1,2024-01-02T23:30:00-05:00,3000\n"
                          "1,4,2024-01-03T09:00:00Z,3000\n")
            << 3 << QString();
        QTest::newRow("no header")
            << QByteArray("1,3,2024-01-01T10:00:00Z,4000\n") << 0 << "no card_id";
        QTest::newRow("empty") << QByteArray() << 0 << "empty";
        QTest::newRow("a rating of 5")
            << QByteArray("card_id,review_rating,review_time\n1,3,2024-01-01T10:00:00Z\n"
                          "1,5,2024-01-02T10:00:00Z\n")
            << 0 << "line 3";
        QTest::newRow("no time") << QByteArray("card_id,review_rating,review_time\n1,3,yesterday\n")
                                 << 0 << "line 2";
        QTest::newRow("a short line")
            << QByteArray("card_id,review_rating,review_time\n1,3\n") << 0 << "line 2";
    }
    void replayLog() {
        QFETCH(QByteArray, csv);
        QFETCH(int, scored);
        QFETCH(QString, error);
        const ReplayResult r = ReplayLog(csv);
        if (!error.isEmpty()) {
            QVERIFY2(r.Error.contains(error), qPrintable(r.Error));
            return;
        }
        QVERIFY2(r.Error.isEmpty(), qPrintable(r.Error));
        QCOMPARE(r.Value.Count, std::size_t(scored));
        QVERIFY(r.Value.LogLoss > 0 && std::isfinite(r.Value.LogLoss));
    }
};

QTEST_GUILESS_MAIN(MemorySimTest)
#include "MemorySimTest.moc"
