/*
 * Runs a review in up to two rounds and then records it. The end of the first round either
 * restarts the window on the missed words or goes to finish, and quitting goes to finish directly.
 * finish copies what it needs out of the window, closes it and passes the copies to FinishReview,
 * which appends the answers, reports the result and gives the menus back.
 */
#include "quiz/ReviewDueWindow.h"

#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/Platform.h"
#include "history/SessionReviews.h"
#include "widgets/HelpKey.h"
#include "widgets/SharedFiles.h"
#include "widgets/Widgets.h"

#include <QTime>
#include <utility>

namespace vb {

// The base class is built before review_, so the session copies its items from the parameter
// before the parameter is moved.
ReviewDueWindow::ReviewDueWindow(AppContext ctx, DueReview review, QWidget* parent)
    : FillInTheBlankWindow(ctx, ReviewSession(review, review.items, ReviewFirstRoundTitle), parent),
      review_(std::move(review)) {
    setObjectName(QStringLiteral("frmReviewDue"));
    SetHelpTopic(this, ReviewDueHelpTopic);
    setWindowTitle(ReviewDueTitle);
    // One starting time, taken from the platform's clock, serves the records of both rounds.
    began_ =
        QDateTime(ctx_.platform.today(), QTime(0, 0).addSecs(ctx_.platform.secondsSinceMidnight()));
}

ReviewDueWindow* ReviewDueWindow::open(AppContext& ctx, DueReview review) {
    auto* form = new ReviewDueWindow(ctx, std::move(review));
    form->showInWorkspace();
    return form;
}

void ReviewDueWindow::sessionEnded() {
    // Only the first round leads to another: with 3 of 12 words missed, the second asks those 3,
    // and its own misses are not asked again.
    if (round_ == 1) {
        std::vector<SessionItem> missed;
        for (const int i : session_.missed())
            missed.push_back(session_.item(i));
        if (!missed.empty()) {
            // The result has to be taken before restart puts the second session in place of the
            // first.
            firstRound_ = session_.result(ctx_.platform.today());
            round_ = 2;
            ctx_.platform.messageBox(MissedAgainText(static_cast<int>(missed.size())),
                                     ReviewDueTitle, MsgIcon::Information, MsgButtons::Ok);
            restart(ReviewSession(review_, std::move(missed), ReviewSecondRoundTitle));
            return;
        }
    }
    finish();
}

void ReviewDueWindow::quit() {
    // finish sets ended_ before it closes the window, so a later quit cannot record the answers
    // twice.
    if (!ended_)
        finish();
}

void ReviewDueWindow::finish() {
    ended_ = true;
    // Everything the end needs is taken first: closing deletes the window.
    AppContext ctx = ctx_;
    const DueReview review = review_;
    QList<SessionResult> rounds;
    // A review left during its second round still hands on the whole first round, ahead of the
    // answers given since.
    if (round_ == 2)
        rounds.append(firstRound_);
    rounds.append(session_.result(ctx.platform.today()));
    const QDateTime when = began_;
    // The menu hold moves out of the window and on to FinishReview, which releases it after the
    // last message.
    MenuHold hold = std::move(hold_);
    CloseChildWindow(this);
    FinishReview(ctx, review, rounds, when, std::move(hold));
}

void FinishReview(AppContext& ctx, const DueReview& review, const QList<SessionResult>& rounds,
                  const QDateTime& when, MenuHold hold) {
    Platform& platform = ctx.platform;
    const QString folder = ctx.state.Program.DataFolder;
    QList<ReviewRecord> records;
    for (const SessionResult& round : rounds)
        records += SessionReviewRecords(round, review.student, when, InReview);
    // With no answers to record, nothing is written or said and the menus come straight back.
    if (!records.isEmpty()) {
        // How it went: the words asked in the first round and right there.
        const SessionResult& first = rounds.first();
        // Second-round answers are recorded but not counted here: 10 right and 2 wrong at first
        // make 12 reviewed, whatever follows.
        const int reviewed = first.right + first.wrong;
        const int right = first.right;
        int dueTomorrow = DueTomorrowUnknown;
        const FileStatus saved = RunOnSharedFiles(
            ctx, ReviewDueTitle, [&] { return AppendReviews(platform.files(), folder, records); });
        if (!saved) {
            platform.messageBox(
                ReviewNotSavedText(saved.error().busy ? QString() : saved.error().message),
                ReviewDueTitle, MsgIcon::Exclamation, MsgButtons::Ok);
        } else {
            // Read after the append, so today's answers already count, and through the review's
            // own filter. If this fails, the number stays unknown and is left out of the message.
            const int tomorrow = static_cast<int>(platform.today().toJulianDay()) + 1;
            const FileResult<DueWords> due = RunOnSharedFiles(ctx, ReviewDueTitle, [&] {
                return ReadDueWords(platform.files(), folder, review.student, tomorrow,
                                    review.filter);
            });
            if (due)
                dueTomorrow = static_cast<int>(due->due.size());
        }
        platform.messageBox(ReviewEndText(reviewed, right, dueTomorrow), ReviewDueTitle,
                            MsgIcon::Information, MsgButtons::Ok);
    }
    hold.release();
    EnableMainMenus(ctx.shell);
}

} // namespace vb
