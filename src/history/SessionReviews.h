#pragma once

// The answers of a finished test or review as word-history records.

#include "history/ReviewsFile.h"
#include "practice/Session.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <cstdint>

namespace vb {

// The record letter of a session's mode; 0 for a review by flashcards,
// which records nothing (the learner judges no answer there).
char ReviewModeLetter(SessionMode mode);

// One record for each item the session asked and got an answer to, in the
// items' stored order, for `student` at `when`: a word right is Good and
// wrong is Again; a verb is Good only when all six forms are right (forms
// the learner counted right included, as the score counts them). The flags
// say what the options forgave and what the learner counted right, with
// `extraFlags` (InReview for a review of due words) added to each. None for
// a review by flashcards or an answer-less session.
QList<ReviewRecord> SessionReviewRecords(const SessionResult& result, const QString& student,
                                         const QDateTime& when, std::uint8_t extraFlags = 0);

} // namespace vb
