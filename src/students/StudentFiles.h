#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace vb {

class FileSystem;

// NAMES.VBT and SCORES.VBT live in the working folder (AppState::DataFolder).
QString NamesFilePath(const QString& folder);
QString ScoresFilePath(const QString& folder);
QString NamesTempPath(const QString& folder);

// The names file: the 9-byte header, then each name followed by byte 2.
inline constexpr char NamesHeader[] = "NAMES.VBT";
inline constexpr int NamesHeaderSize = 9;
inline constexpr char NameEnd = '\x02';

// The scores file: the 10-byte header, then records of 57 bytes.
inline constexpr char ScoresHeader[] = "SCORES.VBT";
inline constexpr int ScoresHeaderSize = 10;
inline constexpr int ScoreRecordSize = 57;
// The widths of a record's fields.
inline constexpr int RecordNameWidth = 30;
inline constexpr int RecordDateWidth = 8;
inline constexpr int RecordLibraryWidth = 8;
inline constexpr int RecordCodeWidth = 4;
inline constexpr int RecordCountWidth = 3;
// The largest count a record's three digits hold.
inline constexpr int MaxRecordCount = 999;

// The name field of a deleted student's records.
QString DeletionMark();

// One record of the scores file, its texts as stored (blanks kept) and its
// two counts read as numbers.
struct ScoreRecord {
    QString RecordName;
    QString RecordDate;
    QString RecordLibrary;
    QString RecordCode;
    std::int64_t RecordCorrect = 0;
    std::int64_t RecordWrong = 0;
    bool operator==(const ScoreRecord&) const = default;
};

// Names and scores are single-byte texts in Windows-1252.
QString NameBytesToText(const QByteArray& bytes);
// False when text holds a character Windows-1252 cannot store.
bool NameTextToBytes(const QString& text, QByteArray& bytes);

// Whether a name typed into a names dialog can be stored; the failure says
// why not (the name then stays out of the list). The name is judged with its
// outer blanks removed, as the names file will hold it.
Status CheckStudentName(const QString& typed);

// The index of the last entry of list equal to typed, compared without regard
// to case and outer blanks; -1 when there is none.
int FindDuplicateName(const QStringList& list, const QString& typed);

// Where name goes into a list sorted without regard to case (equal names in
// any case go after the ones already there).
int SortedInsertPosition(const QStringList& list, const QString& name);

// The names of a names file's bytes, in file order, exactly as stored.
QStringList ParseStudentNames(const QByteArray& file);
// The bytes of a names file holding names (outer blanks removed) in list
// order, or why a name cannot be stored.
Result<QByteArray> StudentNamesBytes(const QStringList& names);

// The date field of a record: "mm/dd/yy".
QString RecordDateText(const QDate& date);

// The record of a test's score, for the student `name` (outer blanks
// removed), taken on `date`: the library name without outer blanks, the test
// code of category, mode and direction letters, and the two counts.
ScoreRecord MakeScoreRecord(const QString& name, const QDate& date, const QString& library,
                            const QString& code, std::int64_t correct, std::int64_t wrong);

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

// A failure of each routine is a message for the user; stored data is then as
// it was.

// The names of NAMES.VBT in file order; a missing file is created empty.
Result<QStringList> ReadStudentNames(FileSystem& fs, const QString& folder);
// Replaces NAMES.VBT by the names in list order, through NAMES.TMP.
Status WriteStudentNames(FileSystem& fs, const QString& folder, const QStringList& names);
// Gives NAMES.VBT its header when it is missing or shorter than minLength.
Status EnsureNamesHeader(FileSystem& fs, const QString& folder, qint64 minLength);
// Appends the record to SCORES.VBT (nothing when its name is empty).
Status SaveScore(FileSystem& fs, const QString& folder, const ScoreRecord& record);
// Writes the deletion mark into every record of the student.
Status MarkScoresDeleted(FileSystem& fs, const QString& folder, const QString& name);

// What ReadScoreRecords read: the whole records and the file's length.
struct ScoresFile {
    QList<ScoreRecord> records;
    qint64 length = 0;
};
// Reads the whole records of SCORES.VBT and its length; a missing file is
// created empty, and with writeHeader a file shorter than its header gets one.
Result<ScoresFile> ReadScoreRecords(FileSystem& fs, const QString& folder, bool writeHeader);

} // namespace vb
