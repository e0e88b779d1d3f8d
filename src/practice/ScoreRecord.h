#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

namespace vb {

// One record of the scores file, its texts as stored (blanks kept) and its
// two counts read as numbers.
struct ScoreRecord {
    QString RecordName;
    QString RecordDate;
    QString RecordLibrary;
    QString RecordCode;
    std::int64_t RecordCorrect = 0;
    std::int64_t RecordWrong = 0;
    bool operator==(const ScoreRecord&) const = default;
};

// The date field of a record: "mm/dd/yy".
QString RecordDateText(const QDate& date);

// The record of a test's score, for the student `name` (outer blanks
// removed), taken on `date`: the library name without outer blanks, the test
// code of category, mode and direction letters, and the two counts.
ScoreRecord MakeScoreRecord(const QString& name, const QDate& date, const QString& library,
                            const QString& code, std::int64_t correct, std::int64_t wrong);

// The rating of a test, and summed over tests of a student: each right
// answer counts one, each wrong one takes two away.
constexpr std::int64_t ScoreRating(std::int64_t right, std::int64_t wrong) {
    return right - 2 * wrong;
}

} // namespace vb
