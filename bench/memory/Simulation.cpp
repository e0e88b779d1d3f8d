/*
 * Simulates classes of students learning word lists under competing review policies and measures
 * how many words they would recall on exam days. ParseConfig turns JSON into a Config; RunGrid
 * draws one World per seed and plays a fresh Run for each budget and policy against it, so the
 * policies of a seed meet the same students, words and absences. In a Run, a hidden memory decides
 * each answer and learns from it, while the policy sees only right or wrong. The rows go to
 * CsvLine or SummaryTable. ReplayLog instead takes recorded answers and scores the scheduler's
 * predictions with the same Score.
 */
#include "Simulation.h"

#include "history/Scheduler.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace memsim {

// ---------------------------------------------------------------- random

double Random::Uniform() {
    // Keeps the top 53 bits, as many as a double's significand holds, and scales them by 2^-53.
    // The largest result is 1 - 2^-53, so 1 is never returned.
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

// The Box-Muller transform. Its second value, the sine one, is dropped, so each call takes exactly
// two uniform draws and no state is left between calls.
double Random::Normal() {
    const double u1 = 1.0 - Uniform(); // (0, 1]: the logarithm stays finite
    const double u2 = Uniform();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

// n must be at least 1, since for 0 the result would still be 0, an index into nothing. With n = 7
// a draw of 0.5 gives 3.5 and so 3. The min catches a product that rounds up to n itself.
std::size_t Random::Below(std::size_t n) {
    const auto i = static_cast<std::size_t>(Uniform() * static_cast<double>(n));
    return std::min(i, n - 1);
}

// ---------------------------------------------------------------- config

namespace {

// Reads optional keys of one JSON object over defaults the caller already holds: a key that is
// absent or bad leaves its target alone. The prefix names nested keys in full, as in
// "fsrs_truth.weights".
class Reader {
public:
    explicit Reader(QString prefix) : prefix_(std::move(prefix)) {}
    QString Error;

    // An explicit null counts as a key left out, so it keeps the default.
    bool Has(const QJsonObject& o, const char* key) {
        return o.contains(QLatin1String(key)) && !o.value(QLatin1String(key)).isNull();
    }
    // Keeps the first failure only, which lets the caller read on without checking after every
    // key.
    void Fail(const char* key, const QString& what) {
        if (Error.isEmpty()) {
            Error = QStringLiteral("\"%1%2\" %3").arg(prefix_, QLatin1String(key), what);
        }
    }
    void Number(const QJsonObject& o, const char* key, double lo, double hi, double& out) {
        if (!Has(o, key)) {
            return;
        }
        const QJsonValue v = o.value(QLatin1String(key));
        // Both bounds are allowed. The comparison is negated as a whole, so a NaN would be refused
        // too.
        if (!v.isDouble() || !(v.toDouble() >= lo && v.toDouble() <= hi)) {
            Fail(key, QStringLiteral("must be a number from %1 to %2").arg(lo).arg(hi));
            return;
        }
        out = v.toDouble();
    }
    void Whole(const QJsonObject& o, const char* key, int lo, int hi, int& out) {
        // Starts from the present value, so when Number finds no key or refuses it, d is still
        // whole and out ends up unchanged. A 2.5 for "students" passes the range test and is
        // stopped by the floor comparison before the cast could cut it to 2.
        double d = out;
        Number(o, key, lo, hi, d);
        if (d != std::floor(d)) {
            Fail(key, QStringLiteral("must be a whole number"));
            return;
        }
        out = static_cast<int>(d);
    }
    // An empty list is an error, not a way to ask for nothing. The present flag lets the caller
    // clear its default only when there are values to replace it.
    QJsonArray Array(const QJsonObject& o, const char* key, bool& present) {
        present = false;
        if (!Has(o, key)) {
            return {};
        }
        const QJsonValue v = o.value(QLatin1String(key));
        if (!v.isArray() || v.toArray().isEmpty()) {
            Fail(key, QStringLiteral("must be a list that is not empty"));
            return {};
        }
        present = true;
        return v.toArray();
    }

private:
    QString prefix_;
};

} // namespace

// Reads every section even after a failure and reports the first error. Value may then be partly
// filled, so a caller has to look at Error before using it.
ConfigResult ParseConfig(const QByteArray& json) {
    ConfigResult result;
    Config& c = result.Value;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    // Text that does not parse gives a null document, while "[1, 2]" parses but is an array; the
    // two cases get different messages.
    if (doc.isNull() || !doc.isObject()) {
        result.Error = doc.isNull() ? QStringLiteral("not JSON: %1 at offset %2")
                                          .arg(parseError.errorString())
                                          .arg(parseError.offset)
                                    : QStringLiteral("not a JSON object");
        return result;
    }
    const QJsonObject o = doc.object();
    Reader r{QString()};
    r.Whole(o, "students", 1, 100000, c.Students);
    r.Whole(o, "lists", 1, 1000, c.Lists);
    r.Whole(o, "words_per_list", 1, 10000, c.WordsPerList);
    r.Number(o, "known_fraction", 0, 1, c.KnownFraction);
    r.Number(o, "absence", 0, 1, c.Absence);
    r.Whole(o, "school_days_per_week", 1, 7, c.SchoolDaysPerWeek);
    r.Whole(o, "introduce_every_days", 0, 3650, c.IntroduceEveryDays);
    r.Number(o, "seconds_right", 0.1, 3600, c.SecondsRight);
    r.Number(o, "seconds_wrong", 0.1, 3600, c.SecondsWrong);
    r.Number(o, "retention", 0.5, 0.99, c.Retention);
    bool present = false;
    QJsonArray a = r.Array(o, "budgets_minutes", present);
    if (present) {
        // The given list replaces the default one instead of adding to it.
        c.BudgetsMinutes.clear();
        for (const QJsonValue& v : a) {
            if (!v.isDouble() || !(v.toDouble() > 0 && v.toDouble() <= 600)) {
                r.Fail("budgets_minutes", QStringLiteral("must hold numbers above 0, at most 600"));
                break;
            }
            c.BudgetsMinutes.push_back(v.toDouble());
        }
    }
    a = r.Array(o, "exam_days", present);
    if (present) {
        c.ExamDays.clear();
        for (const QJsonValue& v : a) {
            // The range and wholeness are checked on the double, before the cast to int.
            const double d = v.toDouble(-1);
            if (!v.isDouble() || d != std::floor(d) || d < 1 || d > 3650) {
                r.Fail("exam_days", QStringLiteral("must hold whole days from 1 to 3650"));
                break;
            }
            c.ExamDays.push_back(static_cast<int>(d));
        }
        // Run::Go searches this list with binary_search, and MakeWorld takes its last element as
        // the end of the simulation, so it must be sorted. Dropping duplicates turns 60, 30, 60
        // into 30, 60.
        std::sort(c.ExamDays.begin(), c.ExamDays.end());
        c.ExamDays.erase(std::unique(c.ExamDays.begin(), c.ExamDays.end()), c.ExamDays.end());
    }
    a = r.Array(o, "seeds", present);
    if (present) {
        c.Seeds.clear();
        for (const QJsonValue& v : a) {
            const double d = v.toDouble(-1);
            // The upper bound is 2^53. Up to there a double holds every whole number exactly;
            // above it, neighbouring seeds would merge into one.
            if (!v.isDouble() || d != std::floor(d) || d < 0 || d > 9007199254740992.0) {
                r.Fail("seeds", QStringLiteral("must hold whole numbers from 0"));
                break;
            }
            c.Seeds.push_back(static_cast<std::uint64_t>(d));
        }
    }
    if (r.Has(o, "truth")) {
        // A value that is not a string becomes an empty string here and fails the comparison
        // below.
        c.Truth = o.value(QLatin1String("truth")).toString();
        if (c.Truth != QLatin1String("fsrs") && c.Truth != QLatin1String("power")) {
            r.Fail("truth", QStringLiteral("must be \"fsrs\" or \"power\""));
        }
    }
    a = r.Array(o, "policies", present);
    if (present) {
        c.Policies.clear();
        for (const QJsonValue& v : a) {
            const QString name = v.toString();
            // PolicyOf maps every name it does not know to the scheduler, so this check is what
            // keeps a misspelt policy from running as one. A new policy has to be added in both
            // places.
            if (name != QLatin1String("scheduler") && name != QLatin1String("leitner") &&
                name != QLatin1String("fixed") && name != QLatin1String("random")) {
                r.Fail("policies",
                       QStringLiteral("may hold only scheduler, leitner, fixed and random"));
                break;
            }
            // A repeated name would play the same run twice, and RunGrid orders rows by a name's
            // first position in this list.
            if (!c.Policies.contains(name)) {
                c.Policies.push_back(name);
            }
        }
    }
    if (r.Has(o, "fsrs_truth")) {
        const QJsonObject f = o.value(QLatin1String("fsrs_truth")).toObject();
        // A reader of its own gives these keys their prefix. Its error is passed on only when the
        // outer keys had none.
        Reader fr{QStringLiteral("fsrs_truth.")};
        if (fr.Has(f, "weights")) {
            const QJsonArray w = f.value(QLatin1String("weights")).toArray();
            vb::FsrsWeights weights{};
            // The size is tested first, so the loop never indexes past either array, and it stops
            // at the first element that is not a number.
            bool good = w.size() == 21;
            for (int i = 0; good && i < 21; ++i) {
                good = w.at(i).isDouble();
                weights[static_cast<std::size_t>(i)] = w.at(i).toDouble();
            }
            if (!good || !(weights[20] > 0)) {
                fr.Fail("weights", QStringLiteral("must be null or 21 numbers, the last above 0"));
            }
            c.Fsrs.Weights = weights;
        }
        fr.Number(f, "ability_sd", 0, 5, c.Fsrs.AbilitySd);
        fr.Number(f, "difficulty_sd", 0, 5, c.Fsrs.DifficultySd);
        fr.Number(f, "student_weight_sd", 0, 5, c.Fsrs.StudentWeightSd);
        fr.Number(f, "decay_sd", 0, 5, c.Fsrs.DecaySd);
        fr.Number(f, "known_stability", 0.001, 36500, c.Fsrs.KnownStability);
        if (r.Error.isEmpty()) {
            r.Error = fr.Error;
        }
    }
    if (r.Has(o, "power_truth")) {
        const QJsonObject p = o.value(QLatin1String("power_truth")).toObject();
        Reader pr{QStringLiteral("power_truth.")};
        // The lower bounds of c, h0, known_h and lapse_floor are above 0 because TruthRecall
        // divides by c times the card's H, and H starts from or falls back to the other three.
        // Answer divides by p_max, so that is kept above 0 as well.
        pr.Number(p, "c", 0.001, 1e12, c.Power.C);
        pr.Number(p, "p_max", 0.01, 1, c.Power.PMax);
        pr.Number(p, "h0", 0.001, 36500, c.Power.H0);
        pr.Number(p, "known_h", 0.001, 36500, c.Power.KnownH);
        pr.Number(p, "growth", 0, 1000, c.Power.Growth);
        pr.Number(p, "growth_exp", 0, 10, c.Power.GrowthExp);
        pr.Number(p, "lapse_factor", 0, 1, c.Power.LapseFactor);
        pr.Number(p, "lapse_floor", 0.001, 36500, c.Power.LapseFloor);
        pr.Number(p, "lapse_base", 0, 36500, c.Power.LapseBase);
        pr.Number(p, "ability_sd", 0, 5, c.Power.AbilitySd);
        pr.Number(p, "difficulty_sd", 0, 5, c.Power.DifficultySd);
        if (r.Error.isEmpty()) {
            r.Error = pr.Error;
        }
    }
    result.Error = r.Error;
    return result;
}

// ---------------------------------------------------------------- scores

int PredictionBin(int elapsedDays, int reviews, int lapses) {
    // Groups the days by powers of two, with anything under one day counted as one. Three days
    // give log2 = 1.58, which rounds to 2.
    const int interval =
        std::clamp(static_cast<int>(std::lround(std::log2(std::max(elapsedDays, 1)))), 0, 15);
    // Packs the three groups into one number without overlap, so the clamps must match the factors
    // 16 and 8. For 3 days, 2 reviews and 0 lapses: (2 * 16 + 2) * 8 + 0 = 272. The largest bin is
    // 2047.
    return (interval * 16 + std::clamp(reviews, 0, 15)) * 8 + std::clamp(lapses, 0, 7);
}

namespace {

// Keeps the logarithm finite when a prediction of exactly 0 or 1 turns out wrong; one such miss
// costs about 13.8.
constexpr double Epsilon = 1e-6;

double LogLoss(double p, int outcome) {
    p = std::clamp(p, Epsilon, 1 - Epsilon);
    return outcome ? -std::log(p) : -std::log(1 - p);
}

// Compares the mean prediction with the share recalled inside each bin, then averages the squared
// gaps weighted by bin size. Errors of opposite sign within one bin cancel. With a constant given,
// that value stands in for every prediction, which yields the baseline.
double RmseBins(const std::vector<Prediction>& predictions, std::optional<double> constant) {
    struct Bin {
        double N = 0, P = 0, Y = 0;
    };
    // An ordered map fixes the order of the additions below, and with it the rounding of the
    // result.
    std::map<int, Bin> bins;
    for (const Prediction& x : predictions) {
        Bin& b = bins[x.Bin];
        b.N += 1;
        b.P += constant ? *constant : x.P;
        b.Y += x.Outcome;
    }
    double sum = 0;
    double n = 0;
    for (const auto& [key, b] : bins) {
        const double d = (b.P - b.Y) / b.N;
        sum += b.N * d * d;
        n += b.N;
    }
    return n > 0 ? std::sqrt(sum / n) : 0;
}

// Computes the area from the rank sum of the recalled answers, and takes a copy because it sorts.
// For 0.3 forgotten, 0.8 recalled, 0.8 forgotten and 0.9 recalled, the recalled ranks are 2.5 and
// 4, so (6.5 - 3) / (2 * 2) = 0.875.
double Auc(std::vector<Prediction> predictions) {
    std::stable_sort(predictions.begin(), predictions.end(),
                     [](const Prediction& a, const Prediction& b) { return a.P < b.P; });
    double rankSum = 0;
    double positives = 0;
    std::size_t i = 0;
    while (i < predictions.size()) {
        // From i up to j lies one run of equal predictions, which share a rank so that their order
        // in the input does not matter.
        std::size_t j = i;
        double tiedPositives = 0;
        while (j < predictions.size() && predictions[j].P == predictions[i].P) {
            tiedPositives += predictions[j].Outcome;
            ++j;
        }
        // Ranks i+1 .. j share their mean.
        rankSum += tiedPositives * (static_cast<double>(i + 1 + j) / 2.0);
        positives += tiedPositives;
        i = j;
    }
    const double negatives = static_cast<double>(predictions.size()) - positives;
    // With only one kind of outcome there are no pairs to compare and the division below would be
    // by zero. 0.5 is the value of a guess.
    if (positives == 0 || negatives == 0) {
        return 0.5;
    }
    return (rankSum - positives * (positives + 1) / 2) / (positives * negatives);
}

} // namespace

Scores Score(const std::vector<Prediction>& predictions) {
    Scores s;
    s.Count = predictions.size();
    // Leaves before the divisions by the size; a caller can tell this case by a Count of 0.
    if (predictions.empty()) {
        return s;
    }
    // The share recalled serves as a constant prediction. The Avg scores belong to it and show
    // what a predictor that knows nothing about the single word would reach.
    double mean = 0;
    for (const Prediction& x : predictions) {
        mean += x.Outcome;
    }
    mean /= static_cast<double>(predictions.size());
    for (const Prediction& x : predictions) {
        s.LogLoss += LogLoss(x.P, x.Outcome);
        s.AvgLogLoss += LogLoss(mean, x.Outcome);
    }
    s.LogLoss /= static_cast<double>(predictions.size());
    s.AvgLogLoss /= static_cast<double>(predictions.size());
    s.RmseBins = RmseBins(predictions, std::nullopt);
    s.AvgRmseBins = RmseBins(predictions, mean);
    s.Auc = Auc(predictions);
    return s;
}

// ---------------------------------------------------------------- simulation

namespace {

enum class Policy { Scheduler, Leitner, Fixed, Random };

// Expects a name that ParseConfig has accepted, as anything unmatched becomes the scheduler.
Policy PolicyOf(const QString& name) {
    if (name == QLatin1String("leitner")) {
        return Policy::Leitner;
    }
    if (name == QLatin1String("fixed")) {
        return Policy::Fixed;
    }
    if (name == QLatin1String("random")) {
        return Policy::Random;
    }
    return Policy::Scheduler;
}

// The traits of one student, fixed for the whole simulation. The flags are char and not bool
// because std::vector<bool> could not hand out the references that MakeWorld fills them through.
struct Student {
    double Ability = 0;
    vb::FsrsWeights Weights{};
    std::vector<char> Known;  // per word
    std::vector<char> Absent; // per day
};

// Everything drawn before the first answer, the same for every policy and
// budget of one seed.
struct World {
    std::vector<Student> Students;
    std::vector<double> WordDifficulty;
    std::vector<int> IntroductionDay; // per list: a school day
    int LastDay = 0;
    // The generator as it stands after the last setup draw. Each Run starts from a copy, so all
    // policies and budgets of a seed begin with the same stream.
    Random AfterSetup{0};
};

// Day 0 opens a week. With 5 school days, days 0 to 4 are taught, 5 and 6 are free, and 7 is
// taught again.
bool IsSchoolDay(const Config& c, int day) {
    return day % 7 < c.SchoolDaysPerWeek;
}

// The order and number of draws are part of the result: moving, adding or leaving out one changes
// the rows of every seed. A spread of 0 still uses up its draws, and both truths draw equally
// often, so a seed gives the same known words and absences under either. The absences depend on
// the last exam day, so a later one shifts the draws of the students after the first.
World MakeWorld(const Config& c, std::uint64_t seed) {
    World world;
    Random rng(seed);
    const bool fsrs = c.Truth == QLatin1String("fsrs");
    const double abilitySd = fsrs ? c.Fsrs.AbilitySd : c.Power.AbilitySd;
    const double difficultySd = fsrs ? c.Fsrs.DifficultySd : c.Power.DifficultySd;
    const vb::FsrsWeights base = c.Fsrs.Weights.value_or(vb::DefaultFsrsWeights());
    const int words = c.Lists * c.WordsPerList;
    world.LastDay = c.ExamDays.back();
    for (int l = 0; l < c.Lists; ++l) {
        int day = c.IntroduceEveryDays * l;
        // Moves a list that falls on a free day to the next school day. At one list every 5 days
        // and 5 school days, list 1 moves from day 5 to day 7, while list 2 keeps day 10. At least
        // one school day a week is required for this to end.
        while (!IsSchoolDay(c, day)) {
            ++day;
        }
        world.IntroductionDay.push_back(day);
    }
    world.WordDifficulty.resize(static_cast<std::size_t>(words));
    for (double& beta : world.WordDifficulty) {
        beta = difficultySd * rng.Normal();
    }
    world.Students.resize(static_cast<std::size_t>(c.Students));
    for (Student& s : world.Students) {
        s.Ability = abilitySd * rng.Normal();
        s.Weights = base;
        // The exponential of a normal draw is a factor above 0 with median 1, so a weight varies
        // between students without changing its sign.
        for (std::size_t i : {8, 9, 10, 11, 14}) {
            s.Weights[i] *= std::exp(c.Fsrs.StudentWeightSd * rng.Normal());
        }
        s.Weights[20] =
            std::clamp(s.Weights[20] * std::exp(c.Fsrs.DecaySd * rng.Normal()), 0.1, 0.8);
        s.Known.resize(static_cast<std::size_t>(words));
        for (char& k : s.Known) {
            // Uniform stays below 1, so a fraction of 0 marks no word and a fraction of 1 marks
            // every word.
            k = rng.Uniform() < c.KnownFraction;
        }
        s.Absent.resize(static_cast<std::size_t>(world.LastDay + 1));
        for (char& a : s.Absent) {
            a = rng.Uniform() < c.Absence;
        }
    }
    // Must follow the last draw above, or the runs would reuse numbers that shaped the students.
    world.AfterSetup = rng;
    return world;
}

// One word of one student: the hidden memory and what each policy keeps.
struct Card {
    bool Introduced = false;
    int IntroducedOn = 0;
    // The day of the latest answer of any kind, from which the hidden memory's forgetting is
    // counted. LastAsked, by contrast, moves after the introduction only with Leitner's first
    // answers of a day.
    int LastSeen = 0;
    // The truth: FSRS memory, or the power law's half-life-like h.
    vb::MemoryState Memory;
    double H = 0;
    // The product's scheduler: every answer.
    std::vector<vb::CardReview> Reviews;
    // Leitner: the box, 1 to 5; fixed: the next step, 0 to 5.
    int Box = 1;
    int Step = 0;
    int LastAsked = 0;
};

// Plays one policy at one budget through the whole calendar. It keeps references to the Config and
// the World, which must outlive it. Go uses up the cards and the minutes, so each run needs a new
// object.
class Run {
public:
    Run(const Config& c, const World& world, double budgetMinutes, Policy policy)
        : c_(c), world_(world), budgetSeconds_(budgetMinutes * 60), policy_(policy),
          rng_(world.AfterSetup), fsrsTruth_(c.Truth == QLatin1String("fsrs")),
          words_(c.Lists * c.WordsPerList),
          cards_(world.Students.size(), std::vector<Card>(static_cast<std::size_t>(words_))),
          minutes_(world.Students.size(), 0.0),
          listIntroduced_(world.Students.size(), std::vector<char>(world.IntroductionDay.size())) {}

    std::vector<Row> Go(const QString& truthName, double budgetMinutes, const QString& policyName,
                        std::uint64_t seed) {
        std::vector<Row> rows;
        // An exam comes before the study of the same day, so a row reflects only what was learned
        // on earlier days.
        for (int day = 0; day <= world_.LastDay; ++day) {
            if (std::binary_search(c_.ExamDays.begin(), c_.ExamDays.end(), day)) {
                Row row;
                row.Truth = truthName;
                row.BudgetMinutes = budgetMinutes;
                row.Policy = policyName;
                row.Seed = seed;
                row.ExamDay = day;
                // The exam asks no questions: it adds up probabilities without a draw, so adding
                // an exam day before the last one disturbs neither the memories nor the random
                // stream.
                row.Recalled = Recalled(day);
                double minutes = 0;
                for (double m : minutes_) {
                    minutes += m;
                }
                // The mean per student of all study time since day 0, introductions included.
                row.Minutes = minutes / static_cast<double>(minutes_.size());
                if (policy_ == Policy::Scheduler) {
                    // Scores every prediction made up to this day, not just those since the
                    // previous exam.
                    const Scores s = Score(predictions_);
                    row.HasPredictions = true;
                    row.LogLoss = s.LogLoss;
                    row.AvgLogLoss = s.AvgLogLoss;
                    row.RmseBins = s.RmseBins;
                    row.AvgRmseBins = s.AvgRmseBins;
                    row.Auc = s.Auc;
                }
                rows.push_back(row);
            }
            // Study on the last day could no longer show in any row.
            if (day == world_.LastDay || !IsSchoolDay(c_, day)) {
                continue;
            }
            for (std::size_t s = 0; s < world_.Students.size(); ++s) {
                if (!world_.Students[s].Absent[static_cast<std::size_t>(day)]) {
                    StudyDay(s, day);
                }
            }
        }
        return rows;
    }

private:
    // How easily this student learns this word, on a logarithmic scale: ability 0.5 and difficulty
    // -0.2 give 0.7, and exp(0.7) makes a factor of about 2. Above 0 the word sticks better than
    // the base values say, below 0 worse.
    double Theta(std::size_t s, int w) const {
        return world_.Students[s].Ability - world_.WordDifficulty[static_cast<std::size_t>(w)];
    }

    // The true chance of recall, which no policy gets to see. The card must have been introduced,
    // since before that its memory holds no meaningful value.
    double TruthRecall(std::size_t s, int w, int day) const {
        const Card& card = cards_[s][static_cast<std::size_t>(w)];
        const double t = day - card.LastSeen;
        if (fsrsTruth_) {
            return vb::Retrievability(world_.Students[s].Weights, t, card.Memory.Stability);
        }
        const PowerTruthConfig& p = c_.Power;
        // Right after an answer, t = 0 gives PMax. With C = 1, PMax = 0.97 and H = 2, two days
        // later the base is 1 + 2 / 2 = 2 and the chance 0.485.
        return p.PMax * std::pow(1 + t / (p.C * card.H), -p.C);
    }

    // The expected number of words recalled per student. Words not yet introduced add nothing.
    double Recalled(int day) const {
        double sum = 0;
        for (std::size_t s = 0; s < cards_.size(); ++s) {
            for (int w = 0; w < words_; ++w) {
                if (cards_[s][static_cast<std::size_t>(w)].Introduced) {
                    sum += TruthRecall(s, w, day);
                }
            }
        }
        return sum / static_cast<double>(cards_.size());
    }

    // Sets up both the hidden memory and the starting point of every policy. The seconds run on
    // from word to word: they date the first review within the lesson and then grow by the time
    // this answer took.
    void Introduce(std::size_t s, int w, int day, double& seconds) {
        Card& card = cards_[s][static_cast<std::size_t>(w)];
        const bool known = world_.Students[s].Known[static_cast<std::size_t>(w)];
        card.Introduced = true;
        card.IntroducedOn = day;
        card.LastSeen = day;
        card.LastAsked = day;
        const double beta = world_.WordDifficulty[static_cast<std::size_t>(w)];
        if (fsrsTruth_) {
            const vb::FsrsWeights& ws = world_.Students[s].Weights;
            // Known words share one fixed stability, whoever the student is; only new ones depend
            // on ability and difficulty.
            card.Memory.Stability = known ? c_.Fsrs.KnownStability : ws[0] * std::exp(Theta(s, w));
            // A word one unit harder starts 1.5 points higher, known or not. The clamp keeps
            // FSRS's difficulty range of 1 to 10.
            card.Memory.Difficulty =
                std::clamp(vb::InitialDifficulty(ws, vb::Grade::Again) + 1.5 * beta, 1.0, 10.0);
        } else {
            card.H = known ? c_.Power.KnownH : c_.Power.H0 * std::exp(Theta(s, w));
        }
        // The typed test that shows each answer: a known word is answered
        // right, a new one wrong.
        const vb::Grade grade = known ? vb::Grade::Good : vb::Grade::Again;
        card.Reviews.push_back({day, static_cast<int>(seconds / 60), grade});
        // Under Leitner a known word first comes back after 2 days, a new one the next day.
        card.Box = known ? 2 : 1;
        card.Step = 0;
        seconds += known ? c_.SecondsRight : c_.SecondsWrong;
    }

    // The student answers; the hidden memory learns from it either way (a
    // wrong answer is shown corrected).
    bool Answer(std::size_t s, int w, int day) {
        Card& card = cards_[s][static_cast<std::size_t>(w)];
        // Taken before the memory changes, because the same chance decides the answer and, under
        // the power law, how much the answer teaches.
        const double p = TruthRecall(s, w, day);
        // One draw per answer, whatever the policy or the truth.
        const bool right = rng_.Uniform() < p;
        const double t = day - card.LastSeen;
        if (fsrsTruth_) {
            card.Memory = vb::NextMemory(world_.Students[s].Weights, card.Memory, t,
                                         right ? vb::Grade::Good : vb::Grade::Again);
        } else {
            const PowerTruthConfig& pc = c_.Power;
            const double strength = std::exp(Theta(s, w));
            if (right) {
                // The more of the word was forgotten, the more a right answer strengthens it. With
                // growth 2, strength 1, exponent 1 and p at half of PMax, H grows by 1 + 2 * 0.5
                // and so doubles. The max stops rounding from making the base negative, where pow
                // with a fractional exponent gives NaN.
                card.H *= 1 + pc.Growth * strength *
                                  std::pow(std::max(0.0, 1 - p / pc.PMax), pc.GrowthExp);
            } else {
                // The largest of the three holds: with H = 10, factor 0.3, floor 0.5, base 1 and
                // strength 1, H falls to 3. Factor and base may be 0, so the floor is what keeps H
                // above 0.
                card.H =
                    std::max({pc.LapseFloor, pc.LapseFactor * card.H, pc.LapseBase * strength});
            }
        }
        // Set last, as the elapsed time above is measured from the old day.
        card.LastSeen = day;
        return right;
    }

    // Introduces whatever is due to start, then reviews within the budget. Introductions must come
    // first: RandomSession draws from the introduced lists, and DueWords schedules the introduced
    // words.
    void StudyDay(std::size_t s, int day) {
        double introSeconds = 0;
        for (std::size_t l = 0; l < world_.IntroductionDay.size(); ++l) {
            // Compares with <= and not ==, so a student who was absent gets the list on the next
            // day attended, possibly together with a later one.
            if (!listIntroduced_[s][l] && world_.IntroductionDay[l] <= day) {
                listIntroduced_[s][l] = 1;
                for (int i = 0; i < c_.WordsPerList; ++i) {
                    Introduce(s, static_cast<int>(l) * c_.WordsPerList + i, day, introSeconds);
                }
            }
        }
        // The introduction counts as study time but is not taken from the budget.
        minutes_[s] += introSeconds / 60;
        // Starts the review clock after the introduction, with the full budget still ahead.
        Session session{introSeconds, 0, false};
        if (policy_ == Policy::Random) {
            RandomSession(s, day, session);
        } else {
            const bool done = AskAll(s, day, DueWords(s, day), session);
            // With the product, a class reviews its due words first and spends
            // the rest of the lesson on the tests it takes today; their answers
            // reach the word histories too.
            if (done && policy_ == Policy::Scheduler) {
                // Continues the same session, so these tests get only the time that the due words
                // left over.
                RandomSession(s, day, session);
            }
        }
        // A session that was cut short books the whole budget, the unusable rest included. With 60
        // seconds and 14 for a wrong answer, one stopped at 50 seconds still counts as 60.
        minutes_[s] += (session.Cut ? budgetSeconds_ : session.Seconds) / 60;
    }

    // Handed by reference through AskAll and RandomSession, so that several rounds of questions in
    // a day draw on one budget.
    struct Session {
        double Offset; // seconds before the session (the introduction)
        double Seconds;
        bool Cut; // the budget ran out before the questions did
    };

    // Asks the words in order, then the misses once more; false when the
    // budget ran out.
    bool AskAll(std::size_t s, int day, const std::vector<int>& queue, Session& session) {
        // Filled in the first pass and only read in the second, so a word missed twice is not
        // asked a third time in this call.
        std::vector<int> misses;
        for (int pass = 0; pass < 2; ++pass) {
            for (int w : pass == 0 ? queue : misses) {
                // A question is begun only when its longest answer still fits.
                if (session.Seconds + c_.SecondsWrong > budgetSeconds_) {
                    session.Cut = true;
                    return false;
                }
                // Minutes since the start of the lesson: an offset of 100 seconds plus 50 seconds
                // of answers is minute 2.
                const int minute = static_cast<int>((session.Offset + session.Seconds) / 60);
                const bool right = Ask(s, w, day, minute, pass == 1);
                session.Seconds += right ? c_.SecondsRight : c_.SecondsWrong;
                if (!right && pass == 0) {
                    misses.push_back(w);
                }
            }
        }
        // Also reached with an empty queue, which is how a scheduler day with nothing due goes
        // straight on to the tests.
        return true;
    }

    void RandomSession(std::size_t s, int day, Session& session) {
        std::vector<int> lists;
        for (std::size_t l = 0; l < listIntroduced_[s].size(); ++l) {
            if (listIntroduced_[s][l]) {
                lists.push_back(static_cast<int>(l));
            }
        }
        // Random::Below needs at least one list to choose from.
        if (lists.empty()) {
            return;
        }
        // Test after test of a list picked at random, until the budget is spent.
        for (;;) {
            // The loop ends because each answer takes at least 0.1 seconds and a list has at least
            // one word, both held by ParseConfig's ranges. Sooner or later the next question no
            // longer fits.
            const int l = lists[rng_.Below(lists.size())];
            std::vector<int> queue;
            for (int i = 0; i < c_.WordsPerList; ++i) {
                queue.push_back(l * c_.WordsPerList + i);
            }
            rng_.Shuffle(queue);
            if (!AskAll(s, day, queue, session)) {
                return;
            }
        }
    }

    // Picks the words this student should review on this day, in asking order. For the scheduler
    // it also refreshes schedulesToday_, which Ask reads, so it has to run before the day's first
    // question.
    std::vector<int> DueWords(std::size_t s, int day) {
        std::vector<Card>& cards = cards_[s];
        std::vector<int> due;
        if (policy_ == Policy::Scheduler) {
            // The product's own scheduler, replaying each word's answers.
            std::vector<vb::CardSchedule> schedules;
            // Runs in step with schedules: DueOrder returns positions in that list, and ids turns
            // them back into word numbers.
            std::vector<int> ids;
            for (int w = 0; w < words_; ++w) {
                const Card& card = cards[static_cast<std::size_t>(w)];
                if (card.Introduced) {
                    schedules.push_back(vb::ReplayCard(card.Reviews, c_.Retention));
                    ids.push_back(w);
                }
            }
            // Refilled by word number for every student and day, which also clears the schedules
            // of the student before.
            schedulesToday_.assign(static_cast<std::size_t>(words_), {});
            for (std::size_t i = 0; i < ids.size(); ++i) {
                schedulesToday_[static_cast<std::size_t>(ids[i])] = schedules[i];
            }
            for (std::size_t i : vb::DueOrder(schedules, day)) {
                due.push_back(ids[i]);
            }
            return due;
        }
        std::vector<std::pair<int, int>> byDueDay; // due day, word
        // Days counted from the introduction, not from the last answer. A word introduced on day 0
        // falls due on days 1, 3, 7, 15 and 30; if the first is made up only on day 4, the second
        // is already overdue.
        static constexpr int FixedSteps[] = {1, 3, 7, 15, 30};
        for (int w = 0; w < words_; ++w) {
            const Card& card = cards[static_cast<std::size_t>(w)];
            if (!card.Introduced) {
                continue;
            }
            int dueDay = 0;
            if (policy_ == Policy::Leitner) {
                // Boxes 1 to 5 wait 1, 2, 4, 8 and 16 days. A word in box 3 that was last asked on
                // day 10 is due on day 14.
                dueDay = card.LastAsked + (1 << (card.Box - 1));
            } else if (card.Step < 5) {
                dueDay = card.IntroducedOn + FixedSteps[card.Step];
            } else {
                // After its last step a word is never asked again under this policy.
                continue;
            }
            // Words missed through an absence or a spent budget stay due under their old date, and
            // so move ahead of newer ones.
            if (dueDay <= day) {
                byDueDay.emplace_back(dueDay, w);
            }
        }
        // The longest overdue first.
        std::stable_sort(byDueDay.begin(), byDueDay.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [dueDay, w] : byDueDay) {
            due.push_back(w);
        }
        return due;
    }

    // Puts one question and updates what the policy keeps; again marks the repeat of a miss.
    // Answer runs first and for every policy, because the hidden memory learns from repeats and
    // random tests as well.
    bool Ask(std::size_t s, int w, int day, int minute, bool again) {
        Card& card = cards_[s][static_cast<std::size_t>(w)];
        const bool right = Answer(s, w, day);
        switch (policy_) {
        case Policy::Scheduler: {
            const vb::CardSchedule& before = schedulesToday_[static_cast<std::size_t>(w)];
            // The first answer of the day, a day or more after the last, is
            // scored against the schedule the day began with.
            const int elapsed = day - before.LastDay;
            // The look at the last review rules out a word that was asked as due and comes up
            // again in a random test the same day. It works only while today's answer has not been
            // added yet, so the push below must stay after it.
            if (!again && elapsed >= 1 && card.Reviews.back().Day < day) {
                predictions_.push_back({vb::PredictedRecall(before, day), right ? 1 : 0,
                                        PredictionBin(elapsed, before.Reviews, before.Lapses)});
            }
            card.Reviews.push_back({day, minute, right ? vb::Grade::Good : vb::Grade::Again});
            break;
        }
        case Policy::Leitner:
            // A miss asked once more moves no box: the first answer of the day counts.
            if (!again) {
                // A right answer moves from box 4 to 5 and then stays there; a wrong one goes back
                // to box 1 from anywhere.
                card.Box = right ? std::min(card.Box + 1, 5) : 1;
                card.LastAsked = day;
            }
            break;
        case Policy::Fixed:
            if (!again) {
                // The plan moves on whether the answer was right or wrong.
                ++card.Step;
            }
            break;
        case Policy::Random:
            break;
        }
        return right;
    }

    const Config& c_;
    const World& world_;
    double budgetSeconds_;
    Policy policy_;
    // A copy, so the draws of one run leave the World unchanged for the next.
    Random rng_;
    bool fsrsTruth_;
    // Must be declared before cards_: members are initialised in declaration order, and the
    // constructor sizes cards_ with it.
    int words_;
    // By student, then by word number.
    std::vector<std::vector<Card>> cards_;
    std::vector<double> minutes_;
    // Kept per student, because an absence can delay a list for one and not for another.
    std::vector<std::vector<char>> listIntroduced_;
    // Belongs to the student whose day is being played, as it stood before the first question.
    std::vector<vb::CardSchedule> schedulesToday_;
    // Pooled over all students and never cleared during the run.
    std::vector<Prediction> predictions_;
};

// QString::number ignores the user's locale, so the decimal sign is a point and cannot clash with
// the commas of the CSV.
QString Number(double x, int decimals) {
    return QString::number(x, 'f', decimals);
}

} // namespace

// The seed is the outer loop so that each World is built once and shared by its runs. The rows
// therefore arrive grouped by seed and are sorted afterwards.
std::vector<Row> RunGrid(const Config& config) {
    std::vector<Row> rows;
    const QString& truth = config.Truth;
    for (std::uint64_t seed : config.Seeds) {
        const World world = MakeWorld(config, seed);
        for (double budget : config.BudgetsMinutes) {
            for (const QString& policy : config.Policies) {
                Run run(config, world, budget, PolicyOf(policy));
                for (Row& row : run.Go(truth, budget, policy, seed)) {
                    rows.push_back(std::move(row));
                }
            }
        }
    }
    // truth, budget, policy (in the config's order), seed, exam day
    std::stable_sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        // Comparing doubles exactly works here, since both are unchanged copies of the config's
        // values.
        if (a.BudgetMinutes != b.BudgetMinutes) {
            return a.BudgetMinutes < b.BudgetMinutes;
        }
        const auto pa = config.Policies.indexOf(a.Policy);
        const auto pb = config.Policies.indexOf(b.Policy);
        if (pa != pb) {
            return pa < pb;
        }
        // Equal rows keep the order they were made in, thanks to the stable sort: seeds as the
        // config lists them, exam days rising.
        return false;
    });
    return rows;
}

// The columns must stay in step with the cells that CsvLine writes.
QByteArray CsvHeader() {
    return "truth,budget_minutes,policy,seed,exam_day,recalled,minutes,log_loss,avg_log_loss,"
           "rmse_bins,avg_rmse_bins,auc\n";
}

QByteArray CsvLine(const Row& r) {
    QStringList cells = {r.Truth,
                         QString::number(r.BudgetMinutes),
                         r.Policy,
                         QString::number(r.Seed),
                         QString::number(r.ExamDay),
                         Number(r.Recalled, 3),
                         Number(r.Minutes, 2)};
    if (r.HasPredictions) {
        cells << Number(r.LogLoss, 5) << Number(r.AvgLogLoss, 5) << Number(r.RmseBins, 5)
              << Number(r.AvgRmseBins, 5) << Number(r.Auc, 5);
    } else {
        // Empty cells keep the number of columns equal for policies that predict nothing, and
        // differ from a real score of 0.
        cells << QString() << QString() << QString() << QString() << QString();
    }
    return cells.join(QLatin1Char(',')).toUtf8() + '\n';
}

// Averages over the seeds, which are left out of the grouping. Groups appear in the order of their
// first row, so rows from RunGrid keep their sorting.
QByteArray SummaryTable(const std::vector<Row>& rows) {
    struct Sum {
        // The row that opened the group. Only its grouping values and HasPredictions are used; its
        // scores are added through the sums like those of any other row.
        Row First;
        double N = 0, Recalled = 0, Minutes = 0, LogLoss = 0, AvgLogLoss = 0, Rmse = 0, AvgRmse = 0,
               Auc = 0;
    };
    std::vector<Sum> sums;
    for (const Row& r : rows) {
        auto it = std::find_if(sums.begin(), sums.end(), [&](const Sum& s) {
            return s.First.Truth == r.Truth && s.First.BudgetMinutes == r.BudgetMinutes &&
                   s.First.Policy == r.Policy && s.First.ExamDay == r.ExamDay;
        });
        if (it == sums.end()) {
            sums.push_back({r});
            // The push may have moved the elements, so the iterator has to be taken anew.
            it = sums.end() - 1;
        }
        it->N += 1;
        it->Recalled += r.Recalled;
        it->Minutes += r.Minutes;
        it->LogLoss += r.LogLoss;
        it->AvgLogLoss += r.AvgLogLoss;
        it->Rmse += r.RmseBins;
        it->AvgRmse += r.AvgRmseBins;
        it->Auc += r.Auc;
    }
    QByteArray out = "truth  budget policy     day  recalled  minutes  log_loss  avg_log_loss  "
                     "rmse_bins  avg_rmse_bins  auc\n";
    for (const Sum& s : sums) {
        // Negative widths align to the left, positive ones to the right. They have to match the
        // spacing of the heading above.
        QString line = QStringLiteral("%1 %2 %3 %4 %5 %6")
                           .arg(s.First.Truth, -6)
                           .arg(s.First.BudgetMinutes, 6)
                           .arg(s.First.Policy, -10)
                           .arg(s.First.ExamDay, 4)
                           .arg(Number(s.Recalled / s.N, 2), 9)
                           .arg(Number(s.Minutes / s.N, 1), 8);
        // One row can speak for the group, as in rows from RunGrid this flag depends only on the
        // policy, which all rows of a group share.
        if (s.First.HasPredictions) {
            line += QStringLiteral("  %1  %2  %3  %4  %5")
                        .arg(Number(s.LogLoss / s.N, 4), 8)
                        .arg(Number(s.AvgLogLoss / s.N, 4), 12)
                        .arg(Number(s.Rmse / s.N, 4), 9)
                        .arg(Number(s.AvgRmse / s.N, 4), 13)
                        .arg(Number(s.Auc / s.N, 3), 5);
        }
        out += line.toUtf8() + '\n';
    }
    return out;
}

// ---------------------------------------------------------------- replay

ReplayResult ReplayLog(const QByteArray& csv) {
    // Sorts the log into one history per card, then predicts each answer from the answers before
    // it. The first line that cannot be read ends the replay with an error and no scores.
    ReplayResult result;
    QList<QByteArray> lines = csv.split('\n');
    // Splitting empty text still gives one empty line, so the content of the first line has to be
    // looked at too.
    if (lines.isEmpty() || lines.front().trimmed().isEmpty()) {
        result.Error = QStringLiteral("the log is empty");
        return result;
    }
    // Trimming also removes the carriage return of Windows line ends. One pair of quotes is taken
    // off, so "2" and 2 name the same card. A comma separates cells even inside quotes.
    const auto cellsOf = [](const QByteArray& line) {
        QList<QByteArray> cells = line.trimmed().split(',');
        for (QByteArray& cell : cells) {
            cell = cell.trimmed();
            if (cell.size() >= 2 && cell.startsWith('"') && cell.endsWith('"')) {
                cell = cell.mid(1, cell.size() - 2);
            }
        }
        return cells;
    };
    const QList<QByteArray> header = cellsOf(lines.front());
    // The columns are found by name, so they may stand in any order and among others.
    const auto cardColumn = header.indexOf("card_id");
    const auto ratingColumn = header.indexOf("review_rating");
    const auto timeColumn = header.indexOf("review_time");
    if (cardColumn < 0 || ratingColumn < 0 || timeColumn < 0) {
        result.Error = QStringLiteral(
            "the first line names no card_id, review_rating and review_time columns");
        return result;
    }
    struct Entry {
        qint64 Time;
        vb::CardReview Review;
    };
    // Ordered by card id, so the predictions are always scored in the same order.
    std::map<QByteArray, std::vector<Entry>> cards;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        // Blank lines, such as the one after a final line break, are passed over but still count
        // in the line numbers of errors.
        if (lines[n].trimmed().isEmpty()) {
            continue;
        }
        const QList<QByteArray> cells = cellsOf(lines[n]);
        // The highest of the three column positions, so one size test covers all of them.
        const auto need = std::max({cardColumn, ratingColumn, timeColumn});
        bool ratingOk = false;
        const int rating = cells.size() > need ? cells[ratingColumn].toInt(&ratingOk) : 0;
        QDateTime time;
        if (cells.size() > need) {
            QString text = QString::fromLatin1(cells[timeColumn]);
            // Some logs put a space between date and time, where ISO 8601 has a T.
            text.replace(QLatin1Char(' '), QLatin1Char('T'));
            time = QDateTime::fromString(text, Qt::ISODateWithMs);
        }
        if (!ratingOk || rating < 1 || rating > 4 || !time.isValid()) {
            result.Error =
                QStringLiteral("line %1 holds no card, rating 1 to 4 and ISO time").arg(n + 1);
            return result;
        }
        // The learner's own day: the date in the time's own offset.
        const auto day = static_cast<int>(time.date().toJulianDay());
        const int minute = time.time().hour() * 60 + time.time().minute();
        cards[cells[cardColumn]].push_back(
            {time.toMSecsSinceEpoch(), {day, minute, static_cast<vb::Grade>(rating)}});
    }
    std::vector<Prediction> predictions;
    std::vector<vb::CardReview> reviews;
    for (auto& [id, entries] : cards) {
        // Orders by the actual instant, whatever offsets the times carry, since a log may list a
        // card's answers out of order. Entries with equal times keep their order in the log.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const Entry& a, const Entry& b) { return a.Time < b.Time; });
        reviews.clear();
        for (const Entry& e : entries) {
            if (!reviews.empty()) {
                // Replays the card from its first answer every time, so the work grows with the
                // square of a card's number of answers.
                const vb::CardSchedule before = vb::ReplayCard(reviews, 0.9);
                // Counts calendar days as the learner saw them. An answer on 1 January at
                // 10:20+00:00 and one on 2 January at 23:30-05:00 are 1 day apart, though the
                // second is already 3 January in UTC.
                const int elapsed = e.Review.Day - before.LastDay;
                if (elapsed >= 1) {
                    // Only Again counts as forgotten; the other three grades are recalls.
                    predictions.push_back({vb::PredictedRecall(before, e.Review.Day),
                                           e.Review.grade == vb::Grade::Again ? 0 : 1,
                                           PredictionBin(elapsed, before.Reviews, before.Lapses)});
                }
            }
            // Added after the prediction, so no answer helps to predict itself. Answers of the
            // same day go in as well: they are not scored, but they shape the later predictions.
            reviews.push_back(e.Review);
        }
    }
    // A log without a scorable answer is no error; it gives a Count of 0.
    result.Value = Score(predictions);
    return result;
}

} // namespace memsim
