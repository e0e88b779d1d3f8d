// The word history readers on any bytes: the scan hands over the whole
// records only, a record is trusted only with its check byte, the due words,
// the hardest words and the CSV are built without a crash and hold what they
// promise; and the writers on the same file: answers go right after the last
// whole record, renames and marks change only name fields and check bytes.
//
// The input is REVIEWS.VBT.

#include "FuzzCheck.h"
#include "MemoryFileSystem.h"
#include "history/ReviewsFile.h"
#include "history/WordHistory.h"
#include "library/Csv.h"

#include <QDateTime>
#include <QSet>
#include <cstdint>

using namespace vb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString folder = QStringLiteral("data");
    const QString path = ReviewsFilePath(folder);
    fuzz::MemoryFileSystem fs;
    fs.files.insert(path, bytes);

    const Result<ReviewsHeader> header =
        ParseReviewsHeader(bytes.left(ReviewsHeaderSize), bytes.size(), path);
    const qsizetype whole = bytes.size() < ReviewsHeaderSize
                                ? 0
                                : (bytes.size() - ReviewsHeaderSize) / ReviewRecordSize;

    // The scan: every whole record once, in order, as stored.
    qint64 seen = 0;
    QStringList students;
    QSet<QString> known;
    qsizetype sound = 0;
    qsizetype shown = 0;
    const FileResult<ReviewsHeader> scanned =
        ScanReviews(fs, folder, [&](const char* records, qint64 count, qint64 first) {
            FUZZ_CHECK(first == seen);
            for (qint64 k = 0; k < count; ++k) {
                const char* record = records + k * ReviewRecordSize;
                FUZZ_CHECK(QByteArray(record, ReviewRecordSize) ==
                           bytes.mid(ReviewsHeaderSize + (first + k) * ReviewRecordSize,
                                     ReviewRecordSize));
                const std::optional<ReviewRecord> r = ParseReviewRecord(record);
                FUZZ_CHECK(r.has_value() == IsSoundReviewRecord(record));
                if (!r)
                    continue;
                ++sound;
                // A trusted record's name field is the one its student's
                // readers look for.
                const Result<QByteArray> field = ReviewNameField(r->Student);
                FUZZ_CHECK(field.ok() && *field == QByteArray(record, ReviewNameWidth));
                if (QByteArray(record, ReviewNameWidth) !=
                    QByteArray(ReviewDeletionMark).leftJustified(ReviewNameWidth))
                    ++shown;
                FUZZ_CHECK(r->Minute >= 0 && r->Minute < 24 * 60);
                FUZZ_CHECK(QDate::fromJulianDay(r->Day).isValid());
                FUZZ_CHECK(r->Word.size() <= ReviewWordWidth);
                if (!known.contains(r->Student) && students.size() < 10) {
                    known.insert(r->Student);
                    students << r->Student;
                }
                // What the record holds is written back the same.
                if (const Result<QByteArray> again = ReviewRecordBytes(*r)) {
                    const std::optional<ReviewRecord> back = ParseReviewRecord(again->constData());
                    FUZZ_CHECK(back.has_value());
                    ReviewRecord expected = *r;
                    expected.Word = NormalisedForeign(r->Word);
                    expected.Flags = r->Flags & ~WordCut;
                    ReviewRecord got = *back;
                    got.Flags &= ~WordCut;
                    FUZZ_CHECK(got == expected);
                }
            }
            seen += count;
        });
    FUZZ_CHECK(scanned.ok() == header.ok());
    if (!scanned.ok()) {
        // Nothing is read from a file the program cannot take, and nothing
        // is written to it.
        FUZZ_CHECK(seen == 0);
        FUZZ_CHECK(!ReadDueWords(fs, folder, QStringLiteral("Ann"), 2461285).ok());
        FUZZ_CHECK(!ReadHardestWords(fs, folder, 2461285).ok());
        const WordKey key{QStringLiteral("Spanish"), Category::Nouns, Direction::EnglishToForeign,
                          QStringLiteral("la casa")};
        FUZZ_CHECK(!AppendReviews(fs, folder,
                                  {MakeReviewRecord(QStringLiteral("Ann"), QStringLiteral("S"), key,
                                                    FillInTheBlankMode, Grade::Good, 0,
                                                    QDateTime(QDate(2026, 9, 1), QTime(10, 0)))})
                        .ok());
        FUZZ_CHECK(fs.files.value(path) == bytes);
        return 0;
    }
    FUZZ_CHECK(seen == whole);
    FUZZ_CHECK(scanned->retentionPercent == header->retentionPercent);

    // The due words of each student, the highest recall first.
    const int today = static_cast<int>(QDate(2026, 9, 1).toJulianDay());
    for (const QString& student : students) {
        const FileResult<DueWords> due = ReadDueWords(fs, folder, student, today);
        if (!due.ok()) {
            // Only a name the file cannot hold is refused.
            FUZZ_CHECK(!ReviewNameField(student).ok());
            continue;
        }
        FUZZ_CHECK(due->studied > 0);
        FUZZ_CHECK(due->due.size() <= due->studied && due->dueByTomorrow >= due->due.size());
        for (qsizetype k = 0; k < due->due.size(); ++k) {
            FUZZ_CHECK(due->due[k].Recall >= 0 && due->due[k].Recall <= 1);
            if (k > 0)
                FUZZ_CHECK(due->due[k - 1].Recall >= due->due[k].Recall);
        }
        FUZZ_CHECK(due->due.isEmpty() == (due->nextDueDay > 0));
    }

    // The class's hardest words, the most often forgotten first.
    const FileResult<QList<HardWord>> hardest = ReadHardestWords(fs, folder, today);
    FUZZ_CHECK(hardest.ok());
    int answers = 0;
    for (qsizetype k = 0; k < hardest->size(); ++k) {
        const HardWord& w = hardest->at(k);
        FUZZ_CHECK(w.Students > 0 && w.Answers >= w.Students);
        FUZZ_CHECK(w.LapseRate >= 0 && w.LapseRate <= 1);
        FUZZ_CHECK(w.MeanRecall >= 0 && w.MeanRecall <= 1);
        if (k > 0)
            FUZZ_CHECK(hardest->at(k - 1).LapseRate >= w.LapseRate);
        answers += w.Answers;
    }
    FUZZ_CHECK(answers == shown);

    // The CSV: a row of eleven fields per sound record not marked deleted.
    const FileResult<QByteArray> csv = ReadReviewsCsv(fs, folder, true);
    FUZZ_CHECK(csv.ok());
    const CsvResult rows = ParseCsv(*csv);
    FUZZ_CHECK(rows.ok() && rows->size() == 1 + shown);
    for (const CsvRow& row : *rows) {
        FUZZ_CHECK(row.fields.size() == 11);
        for (const QString& cell : row.fields)
            FUZZ_CHECK(cell.isEmpty() || !QStringView(u"=+-@\t\r").contains(cell.front()));
    }
    FUZZ_CHECK(fs.files.value(path) == bytes);

    // Renames and marks: only name fields and check bytes of sound records
    // change.
    const QByteArray renamed = QByteArray("Renamed").leftJustified(ReviewNameWidth);
    const QByteArray marked = QByteArray(ReviewDeletionMark).leftJustified(ReviewNameWidth);
    const auto change = [&](const QByteArray& field) -> QByteArray {
        // Every other distinct field is renamed, the others marked.
        return (qHash(field) & 1) ? renamed : marked;
    };
    FUZZ_CHECK(ChangeReviewNames(fs, folder, change).ok());
    const QByteArray changed = fs.files.value(path);
    FUZZ_CHECK(changed.size() == bytes.size());
    FUZZ_CHECK(changed.left(ReviewsHeaderSize) == bytes.left(ReviewsHeaderSize));
    for (qsizetype k = 0; k < whole; ++k) {
        const qsizetype at = ReviewsHeaderSize + k * ReviewRecordSize;
        const QByteArray before = bytes.mid(at, ReviewRecordSize);
        const QByteArray after = changed.mid(at, ReviewRecordSize);
        if (!IsSoundReviewRecord(before.constData())) {
            FUZZ_CHECK(after == before);
            continue;
        }
        FUZZ_CHECK(IsSoundReviewRecord(after.constData()));
        FUZZ_CHECK(after.left(ReviewNameWidth) == change(before.left(ReviewNameWidth)));
        FUZZ_CHECK(after.mid(ReviewNameWidth, ReviewCheckAt - ReviewNameWidth) ==
                   before.mid(ReviewNameWidth, ReviewCheckAt - ReviewNameWidth));
    }
    FUZZ_CHECK(changed.mid(ReviewsHeaderSize + whole * ReviewRecordSize) ==
               bytes.mid(ReviewsHeaderSize + whole * ReviewRecordSize));

    // A test's answers go right after the last whole record, over a torn tail.
    fs.files.insert(path, bytes);
    const WordKey key{QStringLiteral("Spanish"), Category::Nouns, Direction::EnglishToForeign,
                      QStringLiteral("la casa")};
    const ReviewRecord ann =
        MakeReviewRecord(QStringLiteral("Ann"), QStringLiteral("SPANISH"), key, FillInTheBlankMode,
                         Grade::Good, 0, QDateTime(QDate(2026, 9, 1), QTime(10, 0)));
    FUZZ_CHECK(AppendReviews(fs, folder, {ann, ann}).ok());
    const QByteArray appended = fs.files.value(path);
    const qsizetype end = ReviewsHeaderSize + whole * ReviewRecordSize;
    FUZZ_CHECK(appended.left(end) == bytes.left(end));
    FUZZ_CHECK(appended.size() == end + 2 * ReviewRecordSize);
    FUZZ_CHECK(appended.mid(end, ReviewRecordSize) == ReviewRecordBytes(ann).value());
    return 0;
}
