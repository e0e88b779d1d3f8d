#pragma once

#include "history/Fsrs.h"

#include <cstddef>
#include <span>
#include <vector>

namespace vb {

// One answer to a word: the day (QDate::toJulianDay()), the minute of that day
// and its grade.
struct CardReview {
    int Day = 0;
    int Minute = 0;
    Grade grade = Grade::Good;
};

// Where one word stands for one student after all of its answers. A word's
// schedule is a pure function of its answers: nothing else is stored.
struct CardSchedule {
    MemoryState Memory;
    // The day of the last answer, and the day the word falls due again.
    int LastDay = 0;
    int DueDay = 0;
    // All answers, and the wrong answers after the first (forgetting a word
    // that was once answered).
    int Reviews = 0;
    int Lapses = 0;
};

// The schedule after these answers, given in the order they happened (day,
// minute, then position in the file). Answers of one day after the first are
// same-day answers; the interval is counted from the last answer.
CardSchedule ReplayCard(std::span<const CardReview> reviews, double desiredRetention,
                        const FsrsWeights& w = DefaultFsrsWeights());
// The same with the model worked out once, for many cards.
CardSchedule ReplayCard(std::span<const CardReview> reviews, double desiredRetention,
                        const FsrsModel& model);

// The chance the student recalls the word today; 0 for a word never answered.
double PredictedRecall(const CardSchedule& card, int today,
                       const FsrsWeights& w = DefaultFsrsWeights());
double PredictedRecall(const CardSchedule& card, int today, const FsrsModel& model);

// True when the word has been answered and its interval has run out by today.
bool IsDue(const CardSchedule& card, int today);

// The indices of the due cards, the highest predicted recall first (a card
// nearly lost costs more to win back than one still held); ties keep their
// order.
std::vector<std::size_t> DueOrder(std::span<const CardSchedule> cards, int today,
                                  const FsrsWeights& w = DefaultFsrsWeights());

} // namespace vb
