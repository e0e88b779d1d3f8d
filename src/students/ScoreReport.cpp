#include "students/ScoreReport.h"

#include "base/NumberText.h"
#include "practice/ScoreRecord.h"
#include "students/ScoreScan.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <numeric>
#include <utility>
#include <vector>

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

// Counts over the positions 0 to n - 1 (a Fenwick tree).
class PositionCounts {
public:
    explicit PositionCounts(qsizetype n) : tree_(static_cast<size_t>(n) + 1, 0) {}
    void add(qsizetype pos, int delta) {
        for (size_t i = static_cast<size_t>(pos) + 1; i < tree_.size(); i += i & (~i + 1))
            tree_[i] += delta;
    }
    // The count over the positions below end.
    qsizetype below(qsizetype end) const {
        qsizetype sum = 0;
        for (size_t i = static_cast<size_t>(end); i > 0; i -= i & (~i + 1))
            sum += tree_[i];
        return sum;
    }
    // The position p where the count over 0 to p first reaches k (k >= 1).
    qsizetype reach(qsizetype k) const {
        size_t pos = 0;
        size_t step = 1;
        while (step * 2 < tree_.size())
            step *= 2;
        for (; step > 0; step /= 2) {
            if (pos + step < tree_.size() && tree_[pos + step] < k) {
                pos += step;
                k -= tree_[pos];
            }
        }
        return static_cast<qsizetype>(pos);
    }

private:
    std::vector<qsizetype> tree_;
};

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
           SignedNumberText(ScoreRating(correct, wrong));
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

// How the exchange procedure orders equal ratings. Pass p moves the best of
// positions p to n - 1 to p: the entry at p travels to where the first
// higher rating stood, that one on to the next higher, and so on (a bubble
// pass). An entry moves only while everything before it rates lower, so the
// entries of one rating v keep their order except that, at each of the passes
// that take a higher rating to the front, the first of them may jump behind
// the next ones: behind the r entries of rating v that stand, in the original
// order, before the pass's higher-rated entry. That rotates the first r of
// them by one place. Pass after pass r never falls, so for each r only the
// number of such passes matters (taken modulo r); with the entries seen as a
// ring, each new entry is put before the ring's start and the start moves
// on by that number, and where each entry ends is found from the last one
// inserted back to the first.
std::vector<qsizetype> ExchangeOrderPositions(const std::vector<std::int64_t>& ratings,
                                              qsizetype limit) {
    const qsizetype n = static_cast<qsizetype>(ratings.size());
    limit = std::clamp(limit, qsizetype(0), n);
    // Only the ratings down to the limit-th highest have places to fill:
    // those entries, in file order.
    std::vector<qsizetype> byRating;
    if (limit < n && limit > 0) {
        // The limit-th highest rating: the highest `limit` kept in order,
        // most ratings passed over with one comparison.
        std::vector<std::int64_t> highest(ratings.begin(), ratings.begin() + limit);
        std::sort(highest.begin(), highest.end(), std::greater<>());
        for (qsizetype i = limit; i < n; ++i) {
            const std::int64_t r = ratings[static_cast<size_t>(i)];
            if (r <= highest.back())
                continue;
            highest.back() = r;
            for (auto at = highest.end() - 1; at != highest.begin() && at[-1] < at[0]; --at)
                std::iter_swap(at - 1, at);
        }
        const std::int64_t lowest = highest.back();
        for (qsizetype i = 0; i < n; ++i)
            if (ratings[static_cast<size_t>(i)] >= lowest)
                byRating.push_back(i);
    } else if (limit == n) {
        byRating.resize(static_cast<size_t>(n));
        std::iota(byRating.begin(), byRating.end(), qsizetype(0));
    }
    std::stable_sort(byRating.begin(), byRating.end(), [&ratings](qsizetype a, qsizetype b) {
        return ratings[static_cast<size_t>(a)] > ratings[static_cast<size_t>(b)];
    });
    PositionCounts higher(n); // the positions of entries rated higher than the group
    std::vector<qsizetype> ordered;
    ordered.reserve(static_cast<size_t>(limit));
    // A group's order depends only on the groups rated higher: the first
    // `limit` places need no group after them.
    for (size_t g = 0; g < byRating.size() && static_cast<qsizetype>(ordered.size()) < limit;) {
        const std::int64_t rating = ratings[static_cast<size_t>(byRating[g])];
        size_t end = g;
        while (end < byRating.size() && ratings[static_cast<size_t>(byRating[end])] == rating)
            ++end;
        // The group's positions, in file order.
        const std::vector<qsizetype> group(byRating.begin() + static_cast<std::ptrdiff_t>(g),
                                           byRating.begin() + static_cast<std::ptrdiff_t>(end));
        const qsizetype s = static_cast<qsizetype>(group.size());
        // Where each entry is inserted into the ring, and the ring's start.
        std::vector<qsizetype> insertAt(static_cast<size_t>(s), 0);
        qsizetype start = 0;
        for (qsizetype r = 2; r <= s; ++r) {
            const qsizetype next = r < s ? group[static_cast<size_t>(r)] : n;
            const qsizetype passes =
                higher.below(next) - higher.below(group[static_cast<size_t>(r - 1)]);
            insertAt[static_cast<size_t>(r - 1)] = start;
            start = (start + 1 + passes % r) % r;
        }
        // Each entry's place in the ring, from the last inserted back.
        PositionCounts free(s);
        for (qsizetype i = 0; i < s; ++i)
            free.add(i, 1);
        std::vector<qsizetype> ring(static_cast<size_t>(s));
        for (qsizetype i = s - 1; i >= 0; --i) {
            const qsizetype place = free.reach(insertAt[static_cast<size_t>(i)] + 1);
            ring[static_cast<size_t>(place)] = group[static_cast<size_t>(i)];
            free.add(place, -1);
        }
        for (qsizetype t = 0; t < s && static_cast<qsizetype>(ordered.size()) < limit; ++t)
            ordered.push_back(ring[static_cast<size_t>((start + t) % s)]);
        for (qsizetype pos : group)
            higher.add(pos, 1);
        g = end;
    }
    return ordered;
}

QList<StudentRank> ExchangeOrder(QList<StudentRank> ranking) {
    std::vector<std::int64_t> ratings;
    ratings.reserve(static_cast<size_t>(ranking.size()));
    for (const StudentRank& rank : std::as_const(ranking))
        ratings.push_back(rank.rating);
    QList<StudentRank> ordered;
    ordered.reserve(ranking.size());
    for (qsizetype pos : ExchangeOrderPositions(ratings, ranking.size()))
        ordered.append(std::as_const(ranking)[pos]);
    return ordered;
}

QList<StudentRank> RankStudents(const QStringList& names, const QList<ScoreRecord>& records) {
    // One pass over the records gives every name's rating.
    QHash<QString, std::int64_t> ratings;
    for (const ScoreRecord& r : records)
        ratings[r.RecordName.trimmed()] += ScoreRating(r.RecordCorrect, r.RecordWrong);

    QList<StudentRank> ranking;
    ranking.reserve(names.size());
    for (const QString& name : names) {
        const QString trimmed = name.trimmed();
        ranking.append({trimmed, ratings.value(trimmed, 0)});
    }
    return ExchangeOrder(std::move(ranking));
}

FileResult<TopTen> ComputeTopTen(FileSystem& fs, const QString& folder) {
    const FileResult<QByteArray> file = ReadStudentNamesFile(fs, folder);
    if (!file)
        return Failure{file.error()};
    // The names as ParseStudentNames reads them, each without its outer
    // blanks, as bytes: only the ten shown become text.
    const char* const data = file->constData();
    const char* const stop = data + file->size();
    const char* const first = data + std::min<qsizetype>(NamesHeaderSize, file->size());
    const size_t expected = static_cast<size_t>(std::count(first, stop, NameEnd));
    std::vector<QByteArrayView> names;
    names.reserve(expected);
    // Each distinct name has a number, found by the name left-aligned in a
    // record's name field; a name too long for the field has no records.
    FieldNumbers numberOf(expected);
    std::vector<int> numbers;
    numbers.reserve(expected);
    const std::array<bool, 256>& blank = BlankByteTable();
    const NameFieldMaker asField;
    for (const char* start = first; start < stop;) {
        const char* end = static_cast<const char*>(
            std::memchr(start, NameEnd, static_cast<size_t>(stop - start)));
        if (!end)
            break; // bytes after the last end mark belong to no name
        const char* from = start;
        const char* to = end;
        start = end + 1;
        while (from < to && blank[static_cast<unsigned char>(*from)])
            ++from;
        while (to > from && blank[static_cast<unsigned char>(to[-1])])
            --to;
        names.emplace_back(from, to - from);
        numbers.push_back(to - from > RecordNameWidth
                              ? -1
                              : numberOf.insert(asField(from, to - from, stop - from)));
    }
    std::vector<std::int64_t> ratings(static_cast<size_t>(numberOf.size()), 0);
    if (!names.empty()) {
        // Fields written otherwise than left-aligned (blanks before, other
        // blanks after) or of no listed name, each judged once.
        NameFieldTable otherFields;
        const auto otherNumber = [&](const char* record) {
            const FieldWords key = FieldWords::of(record);
            if (const int named = numberOf.find(key); named >= 0)
                return named;
            if (const int* known = otherFields.find(key))
                return *known;
            const QByteArrayView name = TrimmedBytes(QByteArrayView(record, RecordNameWidth));
            const int number = numberOf.find(asField(name.data(), name.size(), 0));
            otherFields.insert(key, number);
            return number;
        };
        constexpr int CountsAt =
            RecordNameWidth + RecordDateWidth + RecordLibraryWidth + RecordCodeWidth;
        const FileResult<qint64> scanned =
            ScanScoreRecords(fs, folder, false, [&](const char* records, qint64 count) {
                std::int64_t* const rated = ratings.data();
                // A few records at a time: their places are fetched
                // together; fields not at their first place are rare.
                int found[FieldNumbers::FirstChunk];
                for (qint64 c = 0; c < count; c += FieldNumbers::FirstChunk) {
                    const char* chunk = records + c * ScoreRecordSize;
                    const qint64 n = std::min(FieldNumbers::FirstChunk, count - c);
                    numberOf.findFirst(chunk, n, found);
                    for (qint64 k = 0; k < n; ++k) {
                        const char* record = chunk + k * ScoreRecordSize;
                        int number = found[k];
                        if (number == FieldNumbers::NotFirst) [[unlikely]]
                            number = otherNumber(record);
                        if (number >= 0)
                            rated[number] +=
                                ScoreRating(CountFieldValue(record + CountsAt),
                                            CountFieldValue(record + CountsAt + RecordCountWidth));
                    }
                }
            });
        if (!scanned)
            return Failure{scanned.error()};
    }
    std::vector<std::int64_t> nameRatings(names.size(), 0);
    for (size_t i = 0; i < names.size(); ++i)
        if (numbers[i] >= 0)
            nameRatings[i] = ratings[static_cast<size_t>(numbers[i])];
    TopTen top;
    for (qsizetype pos : ExchangeOrderPositions(nameRatings, 10))
        top.ranks.append({NameBytesToText(names[static_cast<size_t>(pos)].toByteArray()),
                          nameRatings[static_cast<size_t>(pos)]});
    top.studentCount = static_cast<int>(names.size());
    return top;
}

FileResult<qint64> ScanStudentRecords(FileSystem& fs, const QString& folder, const QString& student,
                                      bool writeHeader,
                                      const std::function<void(const ScoreRecord&)>& visit) {
    QByteArray key;
    const bool storable = NameTextToBytes(student.trimmed(), key);
    const NameFieldMatcher belongs(key);
    std::vector<qint64> candidates;
    return ScanScoreRecords(fs, folder, writeHeader, [&](const char* records, qint64 count) {
        if (!storable)
            return;
        candidates.resize(static_cast<size_t>(count));
        const qint64 found = belongs.mayMatch(records, count, candidates.data());
        for (qint64 c = 0; c < found; ++c) {
            const char* record = records + candidates[static_cast<size_t>(c)] * ScoreRecordSize;
            if (belongs.matches(record))
                visit(ParseScoreRecord(record));
        }
    });
}

FileResult<StudentScores> ReadStudentScores(FileSystem& fs, const QString& folder,
                                            const QString& student) {
    StudentScores scores;
    ScoreListing& listing = scores.listing;
    const FileResult<qint64> length =
        ScanStudentRecords(fs, folder, student, true, [&](const ScoreRecord& r) {
            listing.correct += r.RecordCorrect;
            listing.wrong += r.RecordWrong;
            listing.lines.append(ScoreLine(r));
        });
    if (!length)
        return Failure{length.error()};
    if (listing.correct + listing.wrong > 0)
        listing.totals = TotalsLine(listing.correct, listing.wrong);
    scores.length = *length;
    return scores;
}

QString UnsavedScoreText(const ScoreRecord& score) {
    return QStringLiteral("The test score was not saved. Please write it down:\r\n\r\n"
                          "Student: %1\r\nDate: %2\r\nLibrary: %3\r\nTest: %4 (%5)\r\n"
                          "Right answers: %6\r\nWrong answers: %7")
        .arg(score.RecordName.trimmed(), score.RecordDate, score.RecordLibrary.trimmed(),
             CategoryWord(score.RecordCode).trimmed(), score.RecordCode)
        .arg(score.RecordCorrect)
        .arg(score.RecordWrong);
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
