#include "students/ScoreReport.h"

#include "base/NumberText.h"

#include <QHash>
#include <algorithm>
#include <utility>

namespace vb {

namespace {

// A count in the three places of its column: the last three characters of
// three blanks and the number with its sign place.
QString CountColumn(std::int64_t n) {
    const QString text = SignedNumberText(n);
    return text.size() > 3 ? text.trimmed() : RightAligned(text, 3);
}

QString Blanks(int n) {
    return QString(n, QLatin1Char(' '));
}

} // namespace

QString CategoryWord(const QString& code) {
    const QChar letter = code.isEmpty() ? QChar() : code.at(0);
    if (letter == QLatin1Char('M'))
        return QStringLiteral("Misc.  ");
    if (letter == QLatin1Char('V'))
        return QStringLiteral("Verbs  ");
    if (letter == QLatin1Char('C'))
        return QStringLiteral("Conj.  ");
    if (letter == QLatin1Char('P'))
        return QStringLiteral("Phrases");
    return QStringLiteral("Nouns  ");
}

QString ScoreLine(const ScoreRecord& record) {
    const std::int64_t c = record.RecordCorrect;
    const std::int64_t w = record.RecordWrong;
    // A record without any answer has no percentage; it shows 0.
    const std::int64_t percent = c + w > 0 ? RoundedPercent(c, c + w) : 0;
    return Blanks(1) + record.RecordDate + Blanks(2) + record.RecordLibrary + Blanks(2) +
           CategoryWord(record.RecordCode) + Blanks(5) + CountColumn(c) + Blanks(5) +
           CountColumn(w) + Blanks(6) + CountColumn(percent) + QLatin1Char('%');
}

QString TotalsLine(std::int64_t correct, std::int64_t wrong) {
    const std::int64_t total = correct + wrong;
    return QStringLiteral("Totals:  ") + SignedNumberText(correct) + QStringLiteral("  of  ") +
           SignedNumberText(total) + QStringLiteral("  or  ") +
           QString::number(RoundedPercent(correct, total)) + QStringLiteral("%.   Rating:  ") +
           SignedNumberText(correct - 2 * wrong);
}

ScoreListing BuildScoreListing(const QList<ScoreRecord>& records, const QString& student) {
    ScoreListing listing;
    for (const ScoreRecord& r : records) {
        if (!RecordBelongsTo(r, student))
            continue;
        listing.correct += r.RecordCorrect;
        listing.wrong += r.RecordWrong;
        listing.lines.append(ScoreLine(r));
    }
    if (listing.correct + listing.wrong > 0)
        listing.totals = TotalsLine(listing.correct, listing.wrong);
    return listing;
}

QList<StudentRank> RankStudents(const QStringList& names, const QList<ScoreRecord>& records) {
    // One pass over the records gives every name's rating.
    QHash<QString, std::int64_t> ratings;
    for (const ScoreRecord& r : records)
        ratings[r.RecordName.trimmed()] += r.RecordCorrect - 2 * r.RecordWrong;

    QList<StudentRank> ranking;
    ranking.reserve(names.size());
    for (const QString& name : names) {
        const QString trimmed = name.trimmed();
        ranking.append({trimmed, ratings.value(trimmed, 0)});
    }
    // This exchange procedure and no other: it fixes the order of equal
    // ratings (A, B, C rated 5, 5, 7 end as C, B, A).
    const qsizetype n = ranking.size();
    for (qsizetype p = 0; p + 1 < n; ++p)
        for (qsizetype q = p + 1; q < n; ++q)
            if (ranking[p].rating < ranking[q].rating)
                std::swap(ranking[p], ranking[q]);
    return ranking;
}

Result<TopTen> ComputeTopTen(FileSystem& fs, const QString& folder) {
    if (const Status header = EnsureNamesHeader(fs, folder, NamesHeaderSize); !header)
        return Failure{header.error()};
    const Result<QStringList> names = ReadStudentNames(fs, folder);
    if (!names)
        return Failure{names.error()};
    QList<ScoreRecord> records;
    if (!names->isEmpty()) {
        Result<ScoresFile> scores = ReadScoreRecords(fs, folder, false);
        if (!scores)
            return Failure{scores.error()};
        records = std::move(scores->records);
    }
    TopTen top;
    top.ranks = RankStudents(*names, records);
    top.studentCount = static_cast<int>(top.ranks.size());
    if (top.ranks.size() > 10)
        top.ranks.resize(10);
    return top;
}

QStringList TopTenLines(const TopTen& top) {
    QStringList lines{Blanks(3)};
    // A rating of more than four characters is shown whole; the column
    // widens for every line so that the ratings stay aligned.
    qsizetype width = 4;
    for (const StudentRank& rank : top.ranks)
        width = std::max(width, QString::number(rank.rating).size());
    for (qsizetype k = 0; k < top.ranks.size(); ++k) {
        const StudentRank& rank = top.ranks[k];
        const QString name = rank.name.left(15).leftJustified(15);
        lines.append(Blanks(1) + RightAligned(QString::number(k + 1), 2) + QStringLiteral(". ") +
                     name + Blanks(2) +
                     RightAligned(QString::number(rank.rating), static_cast<int>(width)));
    }
    return lines;
}

} // namespace vb
