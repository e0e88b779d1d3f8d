#pragma once

#include "students/ScoresFile.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace vb {

// One saved test of a student: a point of the progress chart.
struct ProgressPoint {
    int test = 0;     // its place among the student's tests in date order, from 0
    QString date;     // as stored, "mm/dd/yy"
    QDate day;        // the date read (RecordDateValue); invalid when unreadable
    QString library;  // outer blanks removed
    QString category; // CategoryName
    QString mode;     // ModeName
    std::int64_t correct = 0;
    std::int64_t wrong = 0;
    std::int64_t percent = 0; // as the scores window rounds it
    bool operator==(const ProgressPoint&) const = default;
};

// The tests of one category, in date order.
struct ProgressSeries {
    QString category;
    QList<ProgressPoint> points;
};

// What the progress chart shows of one student.
struct StudentProgress {
    // Every test of the student in date order; tests of the same date in the
    // order they were saved; unreadable dates first.
    QList<ProgressPoint> tests;
    // One series per category the student was tested in, in the order Nouns,
    // Verbs, Misc., Verb Conj., Phrases.
    QList<ProgressSeries> series;
    // The overall percentage of the scores window's totals line; none when
    // the tests hold no answer at all.
    bool hasOverall = false;
    std::int64_t overall = 0;
};

// The progress of the student from the records of a scores file (the
// reading rule of the scores window: outer blanks removed, case counts).
StudentProgress BuildStudentProgress(const QList<ScoreRecord>& records, const QString& student);

// The categories in the order of the chart's legend.
QStringList ProgressCategories();

// What a point shows when the mouse is over it: date and library, category
// and kind of test, percentage and counts, one a line.
QString ProgressPointText(const ProgressPoint& point);

// The legend's text of the overall line: "Overall: 70%".
QString OverallText(std::int64_t percent);

} // namespace vb
