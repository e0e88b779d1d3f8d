#pragma once

#include "quiz/FillInTheBlankWindow.h"
#include "quiz/ReviewDue.h"

#include <QDateTime>

namespace vb {

// Test > Review Due Words: a student's due words asked as the
// fill-in-the-blank test asks, in the due order, then the missed ones once
// more. Its answers go to the word history when it ends or is quit; it
// saves no score.
class ReviewDueWindow : public FillInTheBlankWindow {
    Q_OBJECT
public:
    ReviewDueWindow(AppContext ctx, DueReview review, QWidget* parent = nullptr);

    // Shows the window in the workspace at the first due word.
    static ReviewDueWindow* open(AppContext& ctx, DueReview review);

    const DueReview& review() const { return review_; }
    // 1 while the due words are asked, 2 while the missed ones are.
    int round() const { return round_; }

protected:
    void sessionEnded() override;
    void quit() override;

private:
    // Records the answers given, closes the window, says how it went and
    // gives the menus back.
    void finish();

    DueReview review_;
    int round_ = 1;
    // The first round, once the second asks its misses.
    SessionResult firstRound_;
    // When the review began: the time its answers are recorded at.
    QDateTime began_;
};

// The end of a review whose window has closed: appends the answers of its
// rounds for the student to REVIEWS.VBT (a failure is said, and nothing else
// changes), says how many words were reviewed and right and how many are due
// tomorrow, then releases the hold. No score is offered or saved.
void FinishReview(AppContext& ctx, const DueReview& review, const QList<SessionResult>& rounds,
                  const QDateTime& when, MenuHold hold);

} // namespace vb
