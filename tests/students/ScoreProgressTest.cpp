/*
 * Checks how a student's score records become the points of a progress chart. One shared set of
 * records, parsed from bytes, goes through BuildStudentProgress, and the tests, series and overall
 * percentage it returns are compared with written-out values. describe flattens points to strings
 * so that a whole list, order included, is compared at once. The overall figure is also held
 * against the totals line of BuildScoreListing, so the two cannot drift apart unnoticed.
 */
#include "students/ScoreProgress.h"
#include "TestFiles.h"
#include "students/ScoreReport.h"
#include "students/ScoresFile.h"

#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

// Ann's tests, saved out of date order, among others' records.
QList<ScoreRecord> annsFile() {
    // Five records count for Ann: blanks before the name are ignored but the case of its letters
    // is not, so "ann" is left out. The torn bytes at the end are shorter than a record and must
    // yield nothing.
    return ParseScoreRecords(QByteArray("SCORES.VBT") +
                             scoreRecord("Ann", "03/15/04", "SPANISH", "NMSE", 8, 2) +
                             scoreRecord("Bob", "01/01/98", "SPANISH", "NMSE", 5, 0) +
                             scoreRecord("Ann", "12/31/99", "SPANISH", "VFSE", 5, 5) +
                             scoreRecord("Ann", "03/15/04", "FRENCH", "NFEF", 1, 3) +
                             scoreRecord("D E L", "01/01/97", "SPANISH", "NMSE", 9, 9) +
                             scoreRecord("ann", "01/01/97", "SPANISH", "NMSE", 9, 9) +
                             scoreRecord("  Ann", "01/02/00", "GERMAN", "CFEG", 10, 0) +
                             scoreRecord("Ann", "  /  /  ", "ITALIAN", "PMIE", 3, 1) + "Ann  torn");
}

// The points of a list as "date library category mode percent", in order.
QStringList describe(const QList<ProgressPoint>& points) {
    QStringList out;
    for (const ProgressPoint& p : points)
        out.append(QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(p.test)
                       .arg(p.date, p.library, p.category, p.mode)
                       .arg(p.percent));
    return out;
}

} // namespace

class ScoreProgressTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void testsInDateOrderAndSeriesByCategory() {
        const StudentProgress progress = BuildStudentProgress(annsFile(), "Ann");
        // An unreadable date first; 1999 before 2000 before 2004; the two
        // tests of one day as they were saved.
        QCOMPARE(describe(progress.tests),
                 (QStringList{"0   /  /   ITALIAN Phrases Multiple Choice 75",
                              "1 12/31/99 SPANISH Verbs Fill in the Blank 50",
                              "2 01/02/00 GERMAN Verb Conj. Conjugation 100",
                              "3 03/15/04 SPANISH Nouns Multiple Choice 80",
                              "4 03/15/04 FRENCH Nouns Fill in the Blank 25"}));
        QCOMPARE(progress.tests[2].day, QDate(2000, 1, 2));
        QVERIFY(!progress.tests[0].day.isValid());

        QStringList categories;
        for (const ProgressSeries& s : progress.series) {
            categories.append(s.category);
            for (const ProgressPoint& p : s.points) {
                QCOMPARE(p.category, s.category);
                // test is the point's index in the full list, so a point of a series leads back to
                // the same test.
                QCOMPARE(progress.tests.at(p.test), p);
            }
        }
        // The series do not follow the dates: Phrases has the first test but stands last.
        QCOMPARE(categories, (QStringList{"Nouns", "Verbs", "Verb Conj.", "Phrases"}));
        QCOMPARE(describe(progress.series[0].points),
                 (QStringList{"3 03/15/04 SPANISH Nouns Multiple Choice 80",
                              "4 03/15/04 FRENCH Nouns Fill in the Blank 25"}));
    }

    // The dashed line is the totals line's percentage.
    void overallIsTheWindowsTotal() {
        const StudentProgress progress = BuildStudentProgress(annsFile(), "Ann");
        QVERIFY(progress.hasOverall);
        // Right answers are 8+5+1+10+3 = 27 and wrong ones 2+5+3+0+1 = 11, and 27/38 is 71.05%.
        // The mean of the five percentages would be 66 instead.
        QCOMPARE(progress.overall, qint64(71)); // 27 of 38
        QVERIFY(BuildScoreListing(annsFile(), "Ann").totals.contains("  or  71%."));
        QCOMPARE(OverallText(progress.overall), QString("Overall: 71%"));
    }

    void studentsWithoutAnswers() {
        QVERIFY(BuildStudentProgress(annsFile(), "Cid").tests.isEmpty());
        QVERIFY(BuildStudentProgress(annsFile(), "Cid").series.isEmpty());
        QVERIFY(BuildStudentProgress({}, "Ann").tests.isEmpty());
        const StudentProgress none = BuildStudentProgress(
            ParseScoreRecords("SCORES.VBT" +
                              scoreRecord("Eve", "01/01/01", "SPANISH", "NMSE", 0, 0)),
            "Eve");
        // A test without answers stays a point at 0 per cent, but gives no total to divide by,
        // hence no overall figure.
        QCOMPARE(none.tests.size(), 1);
        QCOMPARE(none.tests[0].percent, qint64(0));
        QVERIFY(!none.hasOverall);
    }

    void pointText() {
        const StudentProgress progress = BuildStudentProgress(annsFile(), "Ann");
        QCOMPARE(ProgressPointText(progress.tests[3]),
                 QString("03/15/04  SPANISH\nNouns, Multiple Choice\n80%  (8 right, 2 wrong)"));
        ProgressPoint odd = progress.tests[3];
        // Text that looks like a QString::arg placeholder must come through unchanged; filling the
        // fields one after another could put later values into it.
        odd.library = "%1%2";
        QCOMPARE(ProgressPointText(odd),
                 QString("03/15/04  %1%2\nNouns, Multiple Choice\n80%  (8 right, 2 wrong)"));
    }
};

QTEST_GUILESS_MAIN(ScoreProgressTest)
#include "ScoreProgressTest.moc"
