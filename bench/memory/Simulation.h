#pragma once

// The memory simulation: synthetic students whose memory follows a hidden
// truth answer questions chosen by a policy; the product's scheduler sees only
// their grades and days.

#include "history/Fsrs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace memsim {

struct FsrsTruthConfig {
    std::optional<vb::FsrsWeights> Weights; // none: the model's defaults
    double AbilitySd = 0.4;
    double DifficultySd = 0.6;
    double StudentWeightSd = 0.15;
    double DecaySd = 0.3;
    double KnownStability = 30;
};

struct PowerTruthConfig {
    double C = 1000000;
    double PMax = 0.97;
    double H0 = 3;
    double KnownH = 60;
    double Growth = 6;
    double GrowthExp = 0.6;
    double LapseFactor = 0.35;
    double LapseFloor = 0.3;
    double LapseBase = 1.5;
    double AbilitySd = 0.4;
    double DifficultySd = 0.6;
};

struct Config {
    int Students = 30;
    int Lists = 4;
    int WordsPerList = 50;
    double KnownFraction = 0.10;
    double Absence = 0.10;
    int SchoolDaysPerWeek = 5;
    int IntroduceEveryDays = 7;
    double SecondsRight = 8;
    double SecondsWrong = 14;
    std::vector<double> BudgetsMinutes = {4, 8, 16};
    std::vector<int> ExamDays = {30, 60};
    std::vector<std::uint64_t> Seeds = {1, 2, 3};
    QString Truth = QStringLiteral("fsrs");
    FsrsTruthConfig Fsrs;
    PowerTruthConfig Power;
    QStringList Policies = {QStringLiteral("scheduler"), QStringLiteral("leitner"),
                            QStringLiteral("fixed"), QStringLiteral("random")};
    double Retention = 0.9;
};

// The config from JSON text: every key missing keeps its default; a wrong
// type or a value out of range is an error naming the key.
struct ConfigResult {
    Config Value;
    QString Error; // empty when the config is good
};
ConfigResult ParseConfig(const QByteArray& json);

// Draws from one std::mt19937_64 with the program's own arithmetic, so that a
// seed gives the same numbers with every standard library.
class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}
    // In [0, 1), 53 bits.
    double Uniform();
    // Standard normal (Box-Muller, one value per two uniforms).
    double Normal();
    // In [0, n).
    std::size_t Below(std::size_t n);
    template <typename T> void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::swap(items[i - 1], items[Below(i)]);
        }
    }

private:
    std::mt19937_64 engine_;
};

// One row of the output: a truth, budget, policy, seed and exam day.
struct Row {
    QString Truth;
    double BudgetMinutes = 0;
    QString Policy;
    std::uint64_t Seed = 0;
    int ExamDay = 0;
    double Recalled = 0;
    double Minutes = 0;
    // The scheduler's predictions scored against the outcomes; only for the
    // scheduler policy.
    bool HasPredictions = false;
    double LogLoss = 0;
    double AvgLogLoss = 0;
    double RmseBins = 0;
    double AvgRmseBins = 0;
    double Auc = 0;
};

// Every row of the grid: budgets x policies x seeds x exam days of the config.
std::vector<Row> RunGrid(const Config& config);

QByteArray CsvHeader();
QByteArray CsvLine(const Row& row);
// The rows averaged over seeds, one line per budget, policy and exam day.
QByteArray SummaryTable(const std::vector<Row>& rows);

// Scores of predicted recall against outcomes (1 recalled, 0 forgotten).
struct Prediction {
    double P = 0;
    int Outcome = 0;
    // The group of RMSE(bins): interval, answers so far and lapses, binned.
    int Bin = 0;
};
struct Scores {
    double LogLoss = 0;
    double AvgLogLoss = 0;
    double RmseBins = 0;
    double AvgRmseBins = 0;
    double Auc = 0.5;
    std::size_t Count = 0;
};
Scores Score(const std::vector<Prediction>& predictions);
int PredictionBin(int elapsedDays, int reviews, int lapses);

// Replays a review log in py-fsrs's CSV form (card_id, review_rating,
// review_time, review_duration; ISO times) and scores the scheduler's
// predictions with the default weights. Error text empty when it read.
struct ReplayResult {
    Scores Value;
    QString Error;
};
ReplayResult ReplayLog(const QByteArray& csv);

} // namespace memsim
