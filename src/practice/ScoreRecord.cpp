/*
 * Builds the record of one test's score, trimming the outer blanks of the student and library
 * names and storing the date as text.
 */
#include "practice/ScoreRecord.h"

namespace vb {

QString RecordDateText(const QDate& date) {
    return date.toString(QStringLiteral("MM/dd/yy"));
}

ScoreRecord MakeScoreRecord(const QString& name, const QDate& date, const QString& library,
                            const QString& code, std::int64_t correct, std::int64_t wrong) {
    return {name.trimmed(), RecordDateText(date), library.trimmed(), code, correct, wrong};
}

} // namespace vb
