// The scores readers on any bytes: the records, the scores window's lines,
// the progress chart's series, the CSV export, the top ten (the quick
// readers give what the reading rule gives record by record); and the
// writers on the same file: a new score goes right after the last whole
// record, deletion marks and renames change only name fields.
//
// The input is the scores file; the names file holds every name found in it.

#include "FuzzCheck.h"
#include "MemoryFileSystem.h"
#include "base/AppState.h"
#include "library/Csv.h"
#include "students/NameChanges.h"
#include "students/NamesFile.h"
#include "students/ScoreProgress.h"
#include "students/ScoreReport.h"
#include "students/ScoresExport.h"
#include "students/ScoresFile.h"

#include <QSet>
#include <cstdint>
#include <memory>

using namespace vb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<ScoreRecord> records = ParseScoreRecords(bytes);
    const qsizetype whole =
        bytes.size() < ScoresHeaderSize ? 0 : (bytes.size() - ScoresHeaderSize) / ScoreRecordSize;
    FUZZ_CHECK(records.size() == whole);

    // The names of the records, each once, as a names list holds them.
    QStringList names;
    QSet<QString> seen;
    for (const ScoreRecord& r : records) {
        FUZZ_CHECK(r.RecordName.size() == RecordNameWidth);
        FUZZ_CHECK(r.RecordCorrect >= 0 && r.RecordCorrect <= 999);
        FUZZ_CHECK(r.RecordWrong >= 0 && r.RecordWrong <= 999);
        const QString name = r.RecordName.trimmed();
        if (!seen.contains(name) && names.size() < 150) {
            seen.insert(name);
            names << name;
        }
    }

    // The scores window of every student.
    for (const QString& name : names) {
        const ScoreListing listing = BuildScoreListing(records, name);
        for (const QString& line : listing.lines)
            FUZZ_CHECK(line.endsWith(QLatin1Char('%')));
        FUZZ_CHECK(listing.totals.isEmpty() == (listing.correct + listing.wrong == 0));

        // The chart: the same tests in date order, each in its category's series.
        const StudentProgress progress = BuildStudentProgress(records, name);
        FUZZ_CHECK(progress.tests.size() == listing.lines.size());
        FUZZ_CHECK(progress.hasOverall == !listing.totals.isEmpty());
        qsizetype points = 0;
        for (const ProgressSeries& s : progress.series)
            points += s.points.size();
        FUZZ_CHECK(points == progress.tests.size());
        for (qsizetype i = 0; i + 1 < progress.tests.size(); ++i) {
            const QDate a = progress.tests[i].day;
            const QDate b = progress.tests[i + 1].day;
            FUZZ_CHECK(!b.isValid() ? !a.isValid() : !a.isValid() || a <= b);
        }
    }

    // The CSV export reads back as a row of ten fields per record not
    // marked deleted, its name and counts as the record holds them.
    const CsvResult rows = ParseCsv(ScoresCsv(records, true));
    FUZZ_CHECK(rows.ok() && !rows->isEmpty());
    qsizetype row = 1;
    for (const ScoreRecord& r : records) {
        if (IsMarkedDeleted(r))
            continue;
        FUZZ_CHECK(row < rows->size());
        const QStringList& fields = rows->at(row++).fields;
        FUZZ_CHECK(fields.size() == 10);
        FUZZ_CHECK(fields[0] == r.RecordName.trimmed());
        FUZZ_CHECK(fields[6].toLongLong() == r.RecordCorrect);
        FUZZ_CHECK(fields[9].toLongLong() == r.RecordCorrect - 2 * r.RecordWrong);
    }

    // The top ten, through the files as the program reads them.
    const QString folder = QStringLiteral("data");
    fuzz::MemoryFileSystem fs;
    fs.files.insert(ScoresFilePath(folder), bytes);
    // A name that a names file cannot hold (one with an end mark, say)
    // leaves the folder without one: the top ten then ranks nobody.
    QStringList stored;
    if (const Result<QByteArray> namesFile = StudentNamesBytes(names)) {
        fs.files.insert(NamesFilePath(folder), *namesFile);
        stored = ParseStudentNames(*namesFile);
    }
    const Result<TopTen> top = ComputeTopTen(fs, folder);
    FUZZ_CHECK(top.ok());
    const QStringList lines = TopTenLines(*top);
    FUZZ_CHECK(lines.size() == 1 + qMin(top->studentCount, 10));
    for (qsizetype k = 0; k + 1 < top->ranks.size(); ++k)
        FUZZ_CHECK(top->ranks[k].rating >= top->ranks[k + 1].rating);
    FUZZ_CHECK(fs.files.value(ScoresFilePath(folder)) == bytes);

    // The quick readers, which judge each distinct name field once, follow
    // the reading rule.
    const QList<StudentRank> ranked = RankStudents(stored, records);
    FUZZ_CHECK(top->studentCount == ranked.size());
    for (qsizetype k = 0; k < top->ranks.size(); ++k)
        FUZZ_CHECK(top->ranks[k].name == ranked[k].name &&
                   top->ranks[k].rating == ranked[k].rating);
    for (const QString& name : names.mid(0, 20)) {
        const FileResult<StudentScores> quick = ReadStudentScores(fs, folder, name);
        FUZZ_CHECK(quick.ok());
        const ScoreListing plain = BuildScoreListing(records, name);
        FUZZ_CHECK(quick->listing.lines == plain.lines && quick->listing.totals == plain.totals);
    }
    fs.files.insert(ScoresFilePath(folder), bytes);

    const Result<ScoresFile> read = ReadScoreRecords(fs, folder, false);
    FUZZ_CHECK(read.ok());
    FUZZ_CHECK(read->records == records && read->length == bytes.size());

    // A deletion mark changes name fields of whole records only.
    const QString victim = names.isEmpty() ? QStringLiteral("Ann") : names.first();
    FUZZ_CHECK(MarkScoresDeleted(fs, folder, victim).ok());
    const QByteArray marked = fs.files.value(ScoresFilePath(folder));
    FUZZ_CHECK(marked.size() == bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const qsizetype inRecord = (i - ScoresHeaderSize) % ScoreRecordSize;
        if (marked[i] != bytes[i])
            FUZZ_CHECK(i >= ScoresHeaderSize && inRecord < RecordNameWidth &&
                       i < ScoresHeaderSize + whole * ScoreRecordSize);
    }
    for (const ScoreRecord& r : ParseScoreRecords(marked))
        FUZZ_CHECK(r.RecordName.trimmed().toUpper() != victim.trimmed().toUpper() ||
                   victim.trimmed().toUpper() == QStringLiteral("D E L"));

    // A visit's deletions and renames: every whole record's name field
    // becomes what ChangedNameField says, nothing else changes.
    fs.files.insert(ScoresFilePath(folder), bytes);
    const QList<NameChange> visit{
        {NameChange::Rename, names.value(0, QStringLiteral("Ann")), QStringLiteral("Renamed")},
        {NameChange::Delete, names.value(1, QStringLiteral("Bob")), QString()}};
    FUZZ_CHECK(ApplyScoreChanges(fs, folder, visit).ok());
    const QByteArray changed = fs.files.value(ScoresFilePath(folder));
    FUZZ_CHECK(changed.size() == bytes.size());
    for (qsizetype k = 0; k < whole; ++k) {
        const qsizetype at = ScoresHeaderSize + k * ScoreRecordSize;
        const QByteArray field = bytes.mid(at, RecordNameWidth);
        const QByteArray next = ChangedNameField(field, visit);
        FUZZ_CHECK(changed.mid(at, RecordNameWidth) == (next.isEmpty() ? field : next));
        FUZZ_CHECK(changed.mid(at + RecordNameWidth, ScoreRecordSize - RecordNameWidth) ==
                   bytes.mid(at + RecordNameWidth, ScoreRecordSize - RecordNameWidth));
    }
    FUZZ_CHECK(changed.left(ScoresHeaderSize) == bytes.left(ScoresHeaderSize));
    FUZZ_CHECK(changed.mid(ScoresHeaderSize + whole * ScoreRecordSize) ==
               bytes.mid(ScoresHeaderSize + whole * ScoreRecordSize));

    // A new score goes right after the last whole record.
    fs.files.insert(ScoresFilePath(folder), bytes);
    const ScoreRecord ann =
        MakeScoreRecord(QStringLiteral("Ann"), QDate(1996, 3, 15), QStringLiteral("SPANISH"),
                        QStringLiteral("NMSE"), 7, 3);
    FUZZ_CHECK(SaveScore(fs, folder, ann).ok());
    const QByteArray appended = fs.files.value(ScoresFilePath(folder));
    const QList<ScoreRecord> after = ParseScoreRecords(appended);
    if (bytes.size() < ScoresHeaderSize) {
        FUZZ_CHECK(appended.startsWith(ScoresHeader));
        FUZZ_CHECK(after.size() == 1);
    } else {
        FUZZ_CHECK(appended.left(ScoresHeaderSize + whole * ScoreRecordSize) ==
                   bytes.left(ScoresHeaderSize + whole * ScoreRecordSize));
        FUZZ_CHECK(after.size() == whole + 1);
        FUZZ_CHECK(after.mid(0, whole) == records);
    }
    FUZZ_CHECK(after.last().RecordName.trimmed() == QStringLiteral("Ann"));
    FUZZ_CHECK(after.last().RecordCorrect == 7 && after.last().RecordWrong == 3);
    return 0;
}
