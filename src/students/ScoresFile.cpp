/*
 * Turns test scores into fixed-size records, appends them to the scores file and reads them back.
 * The file is a header followed by records of equal size, so a record's place follows from its
 * index alone and a partial record at the end is ignored. Saving encodes the score first, then
 * takes an exclusive lock, and only then measures the file and writes. Reading either parses the
 * whole file into a list or hands raw records to a callback.
 */
#include "students/ScoresFile.h"

#include "base/FileSystem.h"
#include "base/SaveIntent.h"
#include "practice/ScoreRecord.h"
#include "students/DataFiles.h"
#include "students/ScoreScan.h"

namespace vb {

// A name that is too long or cannot be encoded is refused rather than altered, because
// RecordBelongsTo finds a student's records by the name alone.
Result<QByteArray> ScoreRecordBytes(const ScoreRecord& r) {
    const QString& name = r.RecordName;
    QByteArray nameBytes;
    if (name.size() > RecordNameWidth)
        return Failure{QStringLiteral("The name \"%1\" has more than %2 characters, which a "
                                      "saved test score cannot hold.")
                           .arg(name)
                           .arg(RecordNameWidth)};
    // NameEnd also closes the record, so a name may not contain it.
    if (!NameTextToBytes(name, nameBytes) || nameBytes.contains(NameEnd))
        return Failure{
            QStringLiteral("The name \"%1\" cannot be stored in the scores file.").arg(name)};
    if (r.RecordCorrect < 0 || r.RecordWrong < 0 || r.RecordCorrect > MaxRecordCount ||
        r.RecordWrong > MaxRecordCount)
        return Failure{
            QStringLiteral("A saved test score holds at most %1 right and %1 wrong answers.")
                .arg(MaxRecordCount)};
    // Unlike the name, a library or code that cannot be encoded does not stop the save: it falls
    // back to Latin-1, which may lose characters.
    QByteArray libraryBytes;
    if (!NameTextToBytes(r.RecordLibrary.trimmed(), libraryBytes))
        libraryBytes = r.RecordLibrary.trimmed().toLatin1();
    QByteArray codeBytes;
    if (!NameTextToBytes(r.RecordCode, codeBytes))
        codeBytes = r.RecordCode.toLatin1();

    // The order and widths of these fields are the file format. Each field fills its full width,
    // which keeps the records equal in size for the index arithmetic in ParseScoreRecords and
    // SaveScore.
    QByteArray record;
    record.reserve(ScoreRecordSize);
    record.append(LeftAligned(nameBytes, RecordNameWidth));
    record.append(LeftAligned(r.RecordDate.toLatin1(), RecordDateWidth));
    record.append(LeftAligned(libraryBytes, RecordLibraryWidth));
    record.append(LeftAligned(codeBytes, RecordCodeWidth));
    record.append(LeftAligned(QByteArray::number(r.RecordCorrect), RecordCountWidth));
    record.append(LeftAligned(QByteArray::number(r.RecordWrong), RecordCountWidth));
    record.append(NameEnd);
    return record;
}

// Skips blanks wherever they stand and stops at the first other character that is no digit: " 12 "
// gives 12, "1 2x3" gives 12, and "-5" or an empty field gives 0.
std::int64_t RecordCountValue(const QString& field) {
    std::int64_t value = 0;
    for (QChar c : field) {
        if (c == QLatin1Char(' '))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

QList<ScoreRecord> ParseScoreRecords(const QByteArray& file) {
    QList<ScoreRecord> records;
    if (file.size() < ScoresHeaderSize)
        return records;
    // Integer division drops a torn tail: a header with two and a half records after it gives a
    // count of 2.
    const qsizetype count = (file.size() - ScoresHeaderSize) / ScoreRecordSize;
    records.reserve(count);
    for (qsizetype k = 0; k < count; ++k)
        records.append(ParseScoreRecord(file.constData() + ScoresHeaderSize + k * ScoreRecordSize));
    return records;
}

// Both sides are trimmed, so the padding of the stored field does not matter, but case does.
bool RecordBelongsTo(const ScoreRecord& record, const QString& student) {
    return record.RecordName.trimmed() == student.trimmed();
}

// A student without records gets 0, the same as one whose records add up to nothing.
std::int64_t Rating(const QList<ScoreRecord>& records, const QString& student) {
    std::int64_t rating = 0;
    for (const ScoreRecord& r : records)
        if (RecordBelongsTo(r, student))
            rating += ScoreRating(r.RecordCorrect, r.RecordWrong);
    return rating;
}

// A blank name counts as success with nothing written, so an empty status does not prove that a
// record was added.
FileStatus SaveScore(FileSystem& fs, const QString& folder, const ScoreRecord& score) {
    // Outer blanks are no part of a name; without them a name of 30
    // characters still fits its field.
    ScoreRecord trimmed = score;
    trimmed.RecordName = score.RecordName.trimmed();
    if (trimmed.RecordName.isEmpty())
        return {};
    const QString notSaved = QStringLiteral("\r\n\r\nThe test score was not saved.");
    // A library name longer than the field keeps its first 8 characters: the
    // field is only shown, never used to find a record.
    const Result<QByteArray> record = ScoreRecordBytes(trimmed);
    if (!record)
        return Failure{record.error() + notSaved};

    const QString path = ScoresFilePath(folder);
    // Asked before the open, after which a newly created file would look like an old one. It only
    // selects the wording of the failure.
    const bool existed = fs.exists(path);
    // The length is read under the lock: no other writer takes the same slot.
    const FileResult<HeldLock> held = LockSharedFolderFile(fs, path, LockMode::Exclusive, notSaved);
    // The lock call was already given notSaved, so it is not appended here as it is for the other
    // failures.
    if (!held)
        return Failure{held.error()};
    auto opened = fs.open(path, OpenMode::ReadWrite);
    if (!opened)
        return Failure{(existed ? QStringLiteral("Could not open %1: %2")
                                : QStringLiteral("Could not create %1: %2"))
                           .arg(ShownPath(path), opened.error()) +
                       notSaved};
    FileHandle& file = **opened;
    const qint64 length = file.size();
    // A file too short for its header holds no record: it starts afresh.
    // Otherwise the record goes right after the last whole record, over a
    // torn tail left by an interrupted save.
    qint64 pos = 0;
    QByteArray bytes;
    if (length < ScoresHeaderSize) {
        bytes = QByteArray(ScoresHeader) + *record;
    } else {
        // Rounds down to a whole record: with two and a half records stored, the division gives 2
        // and pos lies right after the second. The new record is longer than the torn half, so it
        // covers it completely.
        pos = ScoresHeaderSize + (length - ScoresHeaderSize) / ScoreRecordSize * ScoreRecordSize;
        bytes = *record;
    }
    QString message;
    // The first step that fails skips the rest. The message is built before the truncate, so it
    // tells of the write's failure. Going back to the old length leaves at most a partial record
    // at the end, which readers ignore.
    if (!file.seek(pos) || !file.write(bytes.constData(), bytes.size()) || !file.flush()) {
        message = QStringLiteral("Could not write %1: %2").arg(ShownPath(path), file.error());
        // Take back a part written; the records before it are untouched.
        if (file.truncate(length))
            file.flush();
    }
    // held is still in scope here, so the file is closed before the lock can go.
    file.close();
    if (!message.isEmpty())
        return Failure{message + notSaved};
    return {};
}

FileResult<ScoresFile> ReadScoreRecords(FileSystem& fs, const QString& folder, bool writeHeader) {
    const QString path = ScoresFilePath(folder);
    const FileResult<SharedReadFile> opened = OpenSharedForReading(
        fs, path, writeHeader ? QByteArray(ScoresHeader) : QByteArray(), ScoresHeaderSize);
    if (!opened)
        return Failure{opened.error()};
    const Result<QByteArray> bytes = ReadOpenFile(*opened->file, path);
    // Closed before the result is checked, so a failed read does not leave the file open.
    opened->file->close();
    if (!bytes)
        return Failure{bytes.error()};
    ScoresFile scores;
    // Counts all bytes read, header and any torn tail included, so it can exceed what the records
    // account for.
    scores.length = bytes->size();
    scores.records = ParseScoreRecords(*bytes);
    return scores;
}

// Does the same opening as ReadScoreRecords but builds no list: visit gets raw record bytes, which
// it must decode itself. The value returned is the length found at opening, not a count of
// records.
FileResult<qint64>
ScanScoreRecords(FileSystem& fs, const QString& folder, bool writeHeader,
                 const std::function<void(const char* records, qint64 count)>& visit) {
    const QString path = ScoresFilePath(folder);
    const FileResult<SharedReadFile> opened = OpenSharedForReading(
        fs, path, writeHeader ? QByteArray(ScoresHeader) : QByteArray(), ScoresHeaderSize);
    if (!opened)
        return Failure{opened.error()};
    const Status read = ForEachScoreBlock(*opened->file, path, opened->length, visit);
    opened->file->close();
    if (!read)
        return Failure{read.error()};
    return opened->length;
}

} // namespace vb
