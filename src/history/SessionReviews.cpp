/*
 * Turns a finished session into word-history records, pairing items with answers by index and
 * skipping the unanswered ones.
 */
#include "history/SessionReviews.h"

namespace vb {

char ReviewModeLetter(SessionMode mode) {
    switch (mode) {
    case SessionMode::MultipleChoice:
        return MultipleChoiceMode;
    case SessionMode::FillInTheBlank:
        return FillInTheBlankMode;
    case SessionMode::Conjugation:
        return ConjugationMode;
    case SessionMode::Review:
        break;
    }
    // Zero is no mode letter, so the caller can take it as the sign to record nothing.
    return 0;
}

QList<ReviewRecord> SessionReviewRecords(const SessionResult& result, const QString& student,
                                         const QDateTime& when, std::uint8_t extraFlags) {
    QList<ReviewRecord> records;
    const char mode = ReviewModeLetter(result.info.mode);
    if (mode == 0)
        return records;
    // The shorter list sets the bound, so neither is read past its end.
    const size_t count = std::min(result.items.size(), result.answers.size());
    for (size_t i = 0; i < count; ++i) {
        const ItemAnswer& answer = result.answers[i];
        if (answer.verdict == Verdict::Unanswered)
            continue;
        // Starting again from extraFlags keeps one answer's flags out of the next record.
        std::uint8_t flags = extraFlags;
        if (answer.forgivenBy.any())
            flags |= Forgiven;
        if (answer.countedRightByLearner > 0)
            flags |= CountedRight;
        // Only two grades arise here: with Unanswered skipped above, every verdict but Right
        // becomes Again.
        const Grade grade = answer.verdict == Verdict::Right ? Grade::Good : Grade::Again;
        records << MakeReviewRecord(student, result.info.library, result.items[i].key, mode, grade,
                                    flags, when);
    }
    return records;
}

} // namespace vb
