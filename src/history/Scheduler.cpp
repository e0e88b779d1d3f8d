/*
 * Folds one word's graded answers, oldest first, through the FSRS model into a CardSchedule. The
 * due test, the recall estimate and the ranking then only read that schedule, so they hold no
 * state of their own.
 */
#include "history/Scheduler.h"

#include <algorithm>

namespace vb {

CardSchedule ReplayCard(std::span<const CardReview> reviews, double desiredRetention,
                        const FsrsWeights& w) {
    return ReplayCard(reviews, desiredRetention, FsrsModel(w));
}

CardSchedule ReplayCard(std::span<const CardReview> reviews, double desiredRetention,
                        const FsrsModel& model) {
    const FsrsWeights& w = model.w;
    CardSchedule card;
    for (const CardReview& review : reviews) {
        // The first answer has no earlier memory to build on, so its grade alone sets the state,
        // and a wrong one is no lapse.
        if (card.Reviews == 0) {
            card.Memory = InitialMemory(w, review.grade);
        } else {
            // Answers are given in order; a day earlier than the last (a clock
            // set back) counts as the same day.
            const int elapsed = std::max(review.Day - card.LastDay, 0);
            card.Memory = NextMemory(model, card.Memory, elapsed, review.grade);
            if (static_cast<int>(review.grade) <= 1) { // a damaged grade counts as Again
                ++card.Lapses;
            }
        }
        // LastDay never moves back: answers on days 100, 103 and 101 give gaps of 3 and 0 and
        // leave it at 103, so the next gap is not overstated.
        card.LastDay = card.Reviews == 0 ? review.Day : std::max(card.LastDay, review.Day);
        ++card.Reviews;
    }
    if (card.Reviews > 0) {
        card.DueDay = card.LastDay + IntervalDays(model, card.Memory.Stability, desiredRetention);
    }
    return card;
}

double PredictedRecall(const CardSchedule& card, int today, const FsrsWeights& w) {
    return PredictedRecall(card, today, FsrsModel(w));
}

double PredictedRecall(const CardSchedule& card, int today, const FsrsModel& model) {
    if (card.Reviews == 0) {
        return 0;
    }
    return Retrievability(model, std::max(today - card.LastDay, 0), card.Memory.Stability);
}

bool IsDue(const CardSchedule& card, int today) {
    // An unanswered card keeps DueDay 0, which any present-day Julian day has passed, so the count
    // must be tested too.
    return card.Reviews > 0 && today >= card.DueDay;
}

std::vector<std::size_t> DueOrder(std::span<const CardSchedule> cards, int today,
                                  const FsrsWeights& w) {
    struct Due {
        std::size_t Index;
        double Recall;
    };
    std::vector<Due> due;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (IsDue(cards[i], today)) {
            due.push_back({i, PredictedRecall(cards[i], today, w)});
        }
    }
    // Recall must be worked out before this sort, as the indices alone carry no order of merit.
    std::stable_sort(due.begin(), due.end(),
                     [](const Due& a, const Due& b) { return a.Recall > b.Recall; });
    std::vector<std::size_t> order;
    order.reserve(due.size());
    for (const Due& d : due) {
        order.push_back(d.Index);
    }
    return order;
}

} // namespace vb
