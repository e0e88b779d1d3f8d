/*
 * Turns a student's score records into the data of the progress chart and the texts shown with it.
 * ReadStudentProgress collects the records from the scores file and hands them to
 * BuildStudentProgress, which filters, sorts and numbers them, then splits them by category. The
 * numbering must come between the sorting and the splitting.
 */
#include "students/ScoreProgress.h"

#include "base/NumberText.h"
#include "students/ScoreReport.h"
#include "students/ScoresExport.h"

#include <algorithm>
#include <limits>

namespace vb {

// The names must equal what CategoryName returns: a test of a category not listed here would count
// in the tests and the overall percentage but get no line.
QStringList ProgressCategories() {
    return {QStringLiteral("Nouns"), QStringLiteral("Verbs"), QStringLiteral("Misc."),
            QStringLiteral("Verb Conj."), QStringLiteral("Phrases")};
}

StudentProgress BuildStudentProgress(const QList<ScoreRecord>& records, const QString& student) {
    StudentProgress progress;
    std::int64_t correct = 0;
    std::int64_t wrong = 0;
    for (const ScoreRecord& r : records) {
        if (!RecordBelongsTo(r, student))
            continue;
        correct += r.RecordCorrect;
        wrong += r.RecordWrong;
        ProgressPoint p;
        p.date = r.RecordDate;
        p.day = RecordDateValue(r.RecordDate);
        p.library = r.RecordLibrary.trimmed();
        p.category = CategoryName(r.RecordCode);
        p.mode = ModeName(r.RecordCode);
        p.correct = r.RecordCorrect;
        p.wrong = r.RecordWrong;
        p.percent = RecordPercent(r);
        progress.tests.append(p);
    }
    // Tests of one day keep the order they were saved in.
    const auto key = [](const ProgressPoint& p) {
        // An unreadable date gets the lowest key and so sorts first. The day number is compared
        // because the stored text begins with the month and would not sort by year.
        return p.day.isValid() ? p.day.toJulianDay() : std::numeric_limits<qint64>::min();
    };
    std::stable_sort(
        progress.tests.begin(), progress.tests.end(),
        [&](const ProgressPoint& a, const ProgressPoint& b) { return key(a) < key(b); });
    // The index becomes the point's place across the chart. It is set before the series are built,
    // as these hold copies of the points.
    for (qsizetype i = 0; i < progress.tests.size(); ++i)
        progress.tests[i].test = static_cast<int>(i);

    for (const QString& category : ProgressCategories()) {
        ProgressSeries series{category, {}};
        for (const ProgressPoint& p : progress.tests)
            if (p.category == category)
                series.points.append(p);
        if (!series.points.isEmpty())
            progress.series.append(series);
    }
    // Without an answer there is nothing to divide by. The percentage is taken over all answers,
    // not averaged over tests: 9 of 10 and 15 of 30 give 24 of 40, so 60, not 70.
    progress.hasOverall = correct + wrong > 0;
    if (progress.hasOverall)
        progress.overall = RoundedPercent(correct, correct + wrong);
    return progress;
}

FileResult<StudentProgress> ReadStudentProgress(FileSystem& fs, const QString& folder,
                                                const QString& student) {
    QList<ScoreRecord> records;
    // A student without a scores file gets an empty progress, not a failure. The false passed
    // below is writeHeader, where ReadStudentScores passes true.
    if (fs.exists(ScoresFilePath(folder))) {
        const FileResult<qint64> read = ScanStudentRecords(
            fs, folder, student, false, [&records](const ScoreRecord& r) { records.append(r); });
        if (!read)
            return Failure{read.error()};
    }
    return BuildStudentProgress(records, student);
}

QString ProgressPointText(const ProgressPoint& p) {
    // All values go into one arg call, which replaces the markers in a single pass; a library name
    // containing something like %3 is then left as it is.
    return QStringLiteral("%1  %2\n%3, %4\n%5%  (%6 right, %7 wrong)")
        .arg(p.date.trimmed(), p.library, p.category, p.mode, QString::number(p.percent),
             QString::number(p.correct), QString::number(p.wrong));
}

QString OverallText(std::int64_t percent) {
    return QStringLiteral("Overall: %1%").arg(percent);
}

} // namespace vb
