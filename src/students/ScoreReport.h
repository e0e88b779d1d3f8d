#pragma once

#include "students/NamesFile.h"
#include "students/ScoresFile.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace vb {

class FileSystem;

// The 7-character word of the scores list for a record's category letter.
QString CategoryWord(const QString& code);

// One line of the scores window for a record.
QString ScoreLine(const ScoreRecord& record);

// The scores window's content for one student: a line per record of the
// student in file order, and the totals line (empty without any answers).
struct ScoreListing {
    QStringList lines;
    QString totals;
    std::int64_t correct = 0;
    std::int64_t wrong = 0;
};
ScoreListing BuildScoreListing(const QList<ScoreRecord>& records, const QString& student);

// The totals line for C right and W wrong answers; C + W must be above 0.
QString TotalsLine(std::int64_t correct, std::int64_t wrong);

// One student of the ranking.
struct StudentRank {
    QString name;
    std::int64_t rating = 0;
};

// A ranking put into the order of the exchange procedure: for each position
// p and each later q, the two are exchanged when the rating at p is below the
// rating at q. That procedure fixes the order of equal ratings (A, B, C
// rated 5, 5, 7 end as C, B, A); this gives the same order in O(n log n).
QList<StudentRank> ExchangeOrder(QList<StudentRank> ranking);
// The first `limit` positions of ExchangeOrder over entries of these
// ratings: the top ten of thousands needs little more than sorting them.
std::vector<qsizetype> ExchangeOrderPositions(const std::vector<std::int64_t>& ratings,
                                              qsizetype limit);

// Every student of names (outer blanks removed) with its rating, in
// ExchangeOrder.
QList<StudentRank> RankStudents(const QStringList& names, const QList<ScoreRecord>& records);

// The best ten of the ranking, and how many students were ranked.
struct TopTen {
    QList<StudentRank> ranks; // at most ten, best first
    int studentCount = 0;
};

// Reads both files of the working folder once and ranks every student, or
// gives a message for the user (ReadStudentNames, ScanScoreRecords).
FileResult<TopTen> ComputeTopTen(FileSystem& fs, const QString& folder);

// The scores window's content for one student, read from SCORES.VBT in one
// pass (ScanScoreRecords, the header written when the file is too short),
// and the file's length.
struct StudentScores {
    ScoreListing listing;
    qint64 length = 0;
};
FileResult<StudentScores> ReadStudentScores(FileSystem& fs, const QString& folder,
                                            const QString& student);

// What the user is told of a score that could not be saved: the score with
// its numbers, so that the student can write it down.
QString UnsavedScoreText(const ScoreRecord& score);

// The lines of the top ten list: an empty first line, then one line per
// ranked student, at most ten.
QStringList TopTenLines(const TopTen& top);

} // namespace vb
