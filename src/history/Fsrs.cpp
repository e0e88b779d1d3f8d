#include "history/Fsrs.h"

#include <algorithm>
#include <cmath>

namespace vb {

namespace {

constexpr double MinStability = 0.001;
constexpr double MaxStability = 36500;
constexpr double MinDifficulty = 1;
constexpr double MaxDifficulty = 10;
// Far beyond any learner's life, yet a day number plus it still fits an int.
constexpr double MaxIntervalDays = 10'000'000;

double ClampStability(double s) {
    return std::clamp(s, MinStability, MaxStability);
}
double ClampDifficulty(double d) {
    return std::clamp(d, MinDifficulty, MaxDifficulty);
}

// A grade read from a damaged record may hold any byte: anything outside 1 to 4
// counts as the nearest grade.
int GradeNumber(Grade grade) {
    return std::clamp(static_cast<int>(grade), 1, 4);
}
double G(Grade grade) {
    return GradeNumber(grade);
}

// The forgetting curve's factor: recall is 90% when the elapsed time equals
// the stability.
double CurveFactor(const FsrsWeights& w) {
    return std::pow(0.9, -1.0 / w[20]) - 1.0;
}

double NextDifficulty(const FsrsModel& model, double d, Grade grade) {
    const FsrsWeights& w = model.w;
    // A harder grade raises the difficulty, less the nearer it is to 10; then
    // it drifts a little towards an Easy first answer's difficulty.
    const double damped = d - w[6] * (G(grade) - 3) * (10 - d) / 9;
    return ClampDifficulty(w[7] * model.easyDifficulty + (1 - w[7]) * damped);
}

double StabilityAfterRecall(const FsrsModel& model, MemoryState m, double r, Grade grade) {
    const FsrsWeights& w = model.w;
    const double hard = GradeNumber(grade) == 2 ? w[15] : 1.0;
    const double easy = GradeNumber(grade) == 4 ? w[16] : 1.0;
    return m.Stability * (1 + model.expW8 * (11 - m.Difficulty) * std::pow(m.Stability, -w[9]) *
                                  (std::exp(w[10] * (1 - r)) - 1) * hard * easy);
}

double StabilityAfterLapse(const FsrsWeights& w, MemoryState m, double r) {
    const double lapse = w[11] * std::pow(m.Difficulty, -w[12]) *
                         (std::pow(m.Stability + 1, w[13]) - 1) * std::exp(w[14] * (1 - r));
    // A lapse never leaves the word more stable than a same-day Again would.
    return std::min(lapse, m.Stability / std::exp(w[17] * w[18]));
}

double StabilitySameDay(const FsrsWeights& w, double s, Grade grade) {
    double increase = std::exp(w[17] * (G(grade) - 3 + w[18])) * std::pow(s, -w[19]);
    // A right answer on the same day never makes the word less stable.
    if (GradeNumber(grade) >= 3) {
        increase = std::max(increase, 1.0);
    }
    return s * increase;
}

} // namespace

FsrsModel::FsrsModel(const FsrsWeights& weights)
    : w(weights), curve(CurveFactor(weights)),
      easyDifficulty(InitialDifficulty(weights, Grade::Easy)), expW8(std::exp(weights[8])) {}

const FsrsWeights& DefaultFsrsWeights() {
    static constexpr FsrsWeights weights = {0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194,
                                            0.001,  1.8722, 0.1666, 0.796,  1.4835, 0.0614, 0.2629,
                                            1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
    return weights;
}

double InitialDifficulty(const FsrsWeights& w, Grade grade) {
    return w[4] - std::exp(w[5] * (G(grade) - 1)) + 1;
}

MemoryState InitialMemory(const FsrsWeights& w, Grade grade) {
    const auto index = static_cast<std::size_t>(GradeNumber(grade) - 1);
    return {ClampStability(w[index]), ClampDifficulty(InitialDifficulty(w, grade))};
}

MemoryState NextMemory(const FsrsWeights& w, MemoryState memory, double elapsedDays, Grade grade) {
    return NextMemory(FsrsModel(w), memory, elapsedDays, grade);
}

MemoryState NextMemory(const FsrsModel& model, MemoryState memory, double elapsedDays,
                       Grade grade) {
    const FsrsWeights& w = model.w;
    // A stored state may come from anywhere: hold it to the model's range first.
    memory.Stability = ClampStability(memory.Stability);
    memory.Difficulty = ClampDifficulty(memory.Difficulty);
    elapsedDays = std::max(elapsedDays, 0.0);
    double s = 0;
    if (elapsedDays == 0) {
        s = StabilitySameDay(w, memory.Stability, grade);
    } else {
        const double r = Retrievability(model, elapsedDays, memory.Stability);
        s = GradeNumber(grade) == 1 ? StabilityAfterLapse(w, memory, r)
                                    : StabilityAfterRecall(model, memory, r, grade);
    }
    return {ClampStability(s), NextDifficulty(model, memory.Difficulty, grade)};
}

double Retrievability(const FsrsWeights& w, double elapsedDays, double stability) {
    return Retrievability(FsrsModel(w), elapsedDays, stability);
}

double Retrievability(const FsrsModel& m, double elapsedDays, double stability) {
    const double t = std::max(elapsedDays, 0.0);
    return std::pow(1 + m.curve * t / ClampStability(stability), -m.w[20]);
}

int IntervalDays(const FsrsWeights& w, double stability, double desiredRetention) {
    return IntervalDays(FsrsModel(w), stability, desiredRetention);
}

int IntervalDays(const FsrsModel& m, double stability, double desiredRetention) {
    const FsrsWeights& w = m.w;
    // Retention outside (0, 1) has no interval; hold it just inside.
    const double r = std::clamp(desiredRetention, 1e-6, 1.0);
    const double days = ClampStability(stability) / m.curve * (std::pow(r, -1.0 / w[20]) - 1);
    const double rounded = std::round(days);
    if (!(rounded >= 1)) {
        return 1;
    }
    return static_cast<int>(std::min(rounded, MaxIntervalDays));
}

} // namespace vb
