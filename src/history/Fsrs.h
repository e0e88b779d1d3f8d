#pragma once

#include <array>
#include <cstdint>

namespace vb {

// How well a word was recalled. The tests grade only Again (wrong) and Good
// (right); Hard and Easy are here because the memory model knows them.
enum class Grade : std::uint8_t { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// The 21 weights of the memory model (FSRS-6), w0 to w20.
using FsrsWeights = std::array<double, 21>;
// The model's published default weights, fitted on many learners' reviews.
const FsrsWeights& DefaultFsrsWeights();

// What the model knows of one word for one student: the stability (days until
// the chance of recall falls to 90%) and the difficulty (1 to 10).
struct MemoryState {
    double Stability = 0;
    double Difficulty = 0;
};

// The weights with the figures that depend on them alone, worked out once for
// replaying many answers; it refers to the weights, which must outlive it.
struct FsrsModel {
    explicit FsrsModel(const FsrsWeights& weights);
    const FsrsWeights& w;
    // The forgetting curve's factor: recall is 90% when the elapsed time
    // equals the stability.
    double curve;
    // The difficulty an Easy first answer gives, unclamped.
    double easyDifficulty;
    // e to the power w8.
    double expW8;
};

// A word's difficulty after a first answer with this grade, before it is held
// to 1 to 10 (the difficulty an Easy first answer gives is the target the
// difficulty drifts towards, and is used unclamped).
double InitialDifficulty(const FsrsWeights& w, Grade grade);
// The memory after a word's first answer.
MemoryState InitialMemory(const FsrsWeights& w, Grade grade);
// The memory after another answer, elapsedDays after the one before; 0 is an
// answer on the same day, which changes the stability only a little.
MemoryState NextMemory(const FsrsWeights& w, MemoryState memory, double elapsedDays, Grade grade);
MemoryState NextMemory(const FsrsModel& m, MemoryState memory, double elapsedDays, Grade grade);
// The chance of recall elapsedDays after the last answer.
double Retrievability(const FsrsWeights& w, double elapsedDays, double stability);
double Retrievability(const FsrsModel& m, double elapsedDays, double stability);
// Whole days until the chance of recall falls to desiredRetention; at least 1.
int IntervalDays(const FsrsWeights& w, double stability, double desiredRetention);
int IntervalDays(const FsrsModel& m, double stability, double desiredRetention);

} // namespace vb
