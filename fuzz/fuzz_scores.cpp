// The scores readers on any bytes: the records, the scores window's lines,
// the top ten; and the two writers on the same file: a new score goes right
// after the last whole record, a deletion mark changes only name fields.
//
// The input is the scores file; the names file holds every name found in it.

#include "FuzzCheck.h"
#include "MemoryFileSystem.h"
#include "app/AppState.h"
#include "students/ScoreReport.h"
#include "students/StudentFiles.h"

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
    }

    // The top ten, through the files as the program reads them.
    const QString folder = QStringLiteral("data");
    fuzz::MemoryFileSystem fs;
    fs.files.insert(ScoresFilePath(folder), bytes);
    QByteArray namesFile;
    if (StudentNamesBytes(names, namesFile).isEmpty())
        fs.files.insert(NamesFilePath(folder), namesFile);
    auto state = std::make_unique<AppState>();
    state->DataFolder = folder;
    int count = 0;
    FUZZ_CHECK(ComputeTopTen(*state, fs, count).isEmpty());
    const QStringList lines = TopTenLines(*state, count);
    FUZZ_CHECK(lines.size() == 1 + qMin(count, 10));
    for (int k = 1; k < 10; ++k)
        FUZZ_CHECK(state->TopTenScores[k] >= state->TopTenScores[k + 1] || k >= count);
    FUZZ_CHECK(fs.files.value(ScoresFilePath(folder)) == bytes);

    qint64 length = 0;
    QList<ScoreRecord> read;
    FUZZ_CHECK(ReadScoreRecords(fs, folder, false, read, length).isEmpty());
    FUZZ_CHECK(read == records && length == bytes.size());

    // A deletion mark changes name fields of whole records only.
    const QString victim = names.isEmpty() ? QStringLiteral("Ann") : names.first();
    FUZZ_CHECK(MarkScoresDeleted(fs, folder, victim).isEmpty());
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

    // A new score goes right after the last whole record.
    fs.files.insert(ScoresFilePath(folder), bytes);
    state->StudentName = QStringLiteral("Ann");
    state->LibraryName = QStringLiteral("SPANISH");
    state->CategoryLetter = QStringLiteral("N");
    state->ModeLetter = QStringLiteral("M");
    state->DirectionLetters = QStringLiteral("SE");
    state->CorrectCount = 7;
    state->WrongCount = 3;
    FUZZ_CHECK(SaveScore(*state, fs, QDate(1996, 3, 15)).isEmpty());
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
