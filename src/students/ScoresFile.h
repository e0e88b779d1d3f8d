#pragma once

// SCORES.VBT: the score records, written one at a time and read in one pass.

#include "base/FileSystem.h"
#include "base/Result.h"
#include "students/StudentRecords.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>

namespace vb {

// The 57 bytes of a record, or why it cannot be stored (a name of more than
// 30 characters, a count past 999).
Result<QByteArray> ScoreRecordBytes(const ScoreRecord& record);

// A record's count field read as a number: blanks ignored, the leading digits.
std::int64_t RecordCountValue(const QString& field);

// The whole records of a scores file's bytes; a torn tail shorter than a
// record is left out.
QList<ScoreRecord> ParseScoreRecords(const QByteArray& file);

// The reading rule: a record belongs to the student whose name, outer blanks
// removed, equals its name field with outer blanks removed, case included.
bool RecordBelongsTo(const ScoreRecord& record, const QString& student);

// The right answers minus twice the wrong ones over the student's records.
std::int64_t Rating(const QList<ScoreRecord>& records, const QString& student);

// The files of the working folder are shared: many computers may read and
// write them at once. Each routine below runs under a lock of the file it
// works on, shared for reading and exclusive for writing, and reads what it
// depends on under that lock. A failure is a message for the user; stored
// data is then as it was. A failure with `busy` set means another computer
// held the file for the whole wait (FileSystem::lock); nothing was changed,
// and the same call may be tried again.

// Appends the record to SCORES.VBT (nothing when its name is empty).
FileStatus SaveScore(FileSystem& fs, const QString& folder, const ScoreRecord& record);

// What ReadScoreRecords read: the whole records and the file's length.
struct ScoresFile {
    QList<ScoreRecord> records;
    qint64 length = 0;
};
// Reads the whole records of SCORES.VBT and its length; a missing file is
// created empty, and with writeHeader a file shorter than its header gets one.
FileResult<ScoresFile> ReadScoreRecords(FileSystem& fs, const QString& folder, bool writeHeader);

// Reads SCORES.VBT under a shared lock in one pass, a block at a time, and
// hands each block of whole records to visit(records, count): `count`
// records of 57 bytes each, in file order; a missing file is created empty,
// and with writeHeader a file shorter than its header gets one. The file's
// length (with the header written).
FileResult<qint64>
ScanScoreRecords(FileSystem& fs, const QString& folder, bool writeHeader,
                 const std::function<void(const char* records, qint64 count)>& visit);

} // namespace vb
