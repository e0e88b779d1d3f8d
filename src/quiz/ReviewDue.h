#pragma once

// Test > Review Due Words: the words of the open library that the word
// histories say a student should be asked again today, and the texts the
// review shows.

#include "base/FileSystem.h"
#include "history/WordHistory.h"
#include "practice/Session.h"
#include "quiz/HardestWords.h"

#include <QString>
#include <vector>

namespace vb {

struct AppState;

// A student's review, as it starts.
struct DueReview {
    QString student;
    // The open library's name ("SPANISH") and its language ("Spanish").
    QString library;
    QString language;
    Direction direction = Direction::ForeignToEnglish;
    // The words it may ask: of the library's language and name as the
    // records hold them, asked the Settings way, not conjugations, and still
    // held by the library (the same category and foreign text). The
    // history's words outside it are neither counted nor asked.
    WordFilter filter;
    // The due words it asks, the highest predicted recall first, with the
    // library's texts.
    std::vector<SessionItem> items;
    // With none due: the Julian day the next falls due (0 for none).
    int nextDueDay = 0;
    // The words of the filter the student has answered.
    int studied = 0;
};

// The review of `student` on the Julian day `today`, for the open library's
// entries in `entries`; the failure names REVIEWS.VBT.
FileResult<DueReview> MatchDueReview(const AppState& state, const LibraryEntries& entries,
                                     FileSystem& fs, const QString& folder, const QString& student,
                                     int today);
// The same, the library's entries read first.
FileResult<DueReview> ReadDueReview(const AppState& state, FileSystem& fs, const QString& folder,
                                    const QString& student, int today);

// The session a review asks: its items in the order given, typed in, the
// Settings way.
Session ReviewSession(const DueReview& review, std::vector<SessionItem> items,
                      const QString& title);

// The titles of the window, its two rounds and its messages.
inline const QString ReviewDueTitle = QStringLiteral("Review Due Words");
inline const QString ReviewFirstRoundTitle = QStringLiteral("Due Words");
inline const QString ReviewSecondRoundTitle = QStringLiteral("Missed Words Again");

// "Ann: 12 words due in SPANISH."
QString WordsDueText(const QString& student, int count, const QString& library);
// With none due: "Ann has no words due in SPANISH today. The next are due on
// 12/19/26."; for a student who has answered none of its words asked this
// way, that there is nothing to review yet.
QString NoWordsDueText(const DueReview& review);
// Before the second round: "Now the 2 words you missed, once more."
QString MissedAgainText(int count);
// At the end: "You reviewed 12 words and got 10 right." (right the first
// time each was asked), then, when the history could be read again, "3 words
// are due tomorrow."
QString ReviewEndText(int reviewed, int right, int dueTomorrow);
inline constexpr int DueTomorrowUnknown = -1;
// What the command says in a folder without REVIEWS.VBT.
QString NoWordHistoriesToReviewText(const QString& folder);
// An append that failed: the reason after the plain words.
QString ReviewNotSavedText(const QString& reason);

} // namespace vb
