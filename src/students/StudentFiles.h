#pragma once

#include "base/FileSystem.h"
#include "base/Result.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace vb {

// NAMES.VBT and SCORES.VBT live in the working folder (AppState::DataFolder).
QString NamesFilePath(const QString& folder);
QString ScoresFilePath(const QString& folder);
QString NamesTempPath(const QString& folder);

// The names file: the 9-byte header, then each name followed by byte 2.
inline constexpr char NamesHeader[] = "NAMES.VBT";
inline constexpr int NamesHeaderSize = 9;
// The most names a names file holds, and so its largest size: each name of
// at most RecordNameWidth characters and its end mark. A larger file is
// refused before it is read.
inline constexpr qint64 MaxStudentNames = 500000;
inline constexpr qint64 MaxNamesFileSize = NamesHeaderSize + MaxStudentNames * 31;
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

// The files of the working folder are shared: many computers may read and
// write them at once. Each routine below runs under a lock of the file it
// works on, shared for reading and exclusive for writing, and reads what it
// depends on under that lock. A failure is a message for the user; stored
// data is then as it was. A failure with `busy` set means another computer
// held the file for the whole wait (FileSystem::lock); nothing was changed,
// and the same call may be tried again.

// The names of NAMES.VBT in file order; a missing file is created empty.
FileResult<QStringList> ReadStudentNames(FileSystem& fs, const QString& folder);
// The bytes of NAMES.VBT (ParseStudentNames reads them), read under one
// shared lock; a missing file or one shorter than its header is first given
// the header.
FileResult<QByteArray> ReadStudentNamesFile(FileSystem& fs, const QString& folder);
// Replaces NAMES.VBT by the names in list order, through NAMES.TMP.
FileStatus WriteStudentNames(FileSystem& fs, const QString& folder, const QStringList& names);
// Gives NAMES.VBT its header when it is missing or shorter than minLength.
FileStatus EnsureNamesHeader(FileSystem& fs, const QString& folder, qint64 minLength);
// Appends the record to SCORES.VBT (nothing when its name is empty).
FileStatus SaveScore(FileSystem& fs, const QString& folder, const ScoreRecord& record);
// Writes the deletion mark into every record of the student.
FileStatus MarkScoresDeleted(FileSystem& fs, const QString& folder, const QString& name);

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

// What AddStudentName found and did.
struct AddedName {
    // The names of NAMES.VBT as they stand now, in file order.
    QStringList names;
    // The name was on the file already (compared as FindDuplicateName
    // does); nothing was written.
    bool duplicate = false;
};
// frmGetName's Enter: adds the typed name to NAMES.VBT as the file stands
// now, names added on other computers meanwhile kept: the file's names in
// the dialogs' sorted order, the typed name inserted (SortedInsertPosition),
// written through NAMES.TMP. A name the file holds already in any case is
// not added again.
FileResult<AddedName> AddStudentName(FileSystem& fs, const QString& folder, const QString& typed);

// One change the names editor made during a visit, in the order made.
struct NameChange {
    enum Kind {
        Add,    // a name typed and accepted
        Delete, // Delete: the name leaves the list and its scores are marked deleted
        Remove, // taken out by Edit and never put back: the name leaves, its scores stay
        Rename, // Edit, then Enter: name becomes newName, and so do its scores
    } kind = Add;
    QString name;
    QString newName;
    bool operator==(const NameChange&) const = default;
};

// The list of names after a visit: `names` (as a names file holds them)
// sorted as the dialogs sort them, then each change applied in turn. An
// added name, or the new name of a rename, that the list holds already in
// any case is not added again; a removed name is found by its text, else
// without regard to case and outer blanks.
QStringList ApplyNameChanges(const QStringList& names, const QList<NameChange>& changes);

// The name field (RecordNameWidth bytes) that a record with `field` gets
// from a visit's changes, or an empty array when it keeps its own. The
// changes apply in turn to the record's name, compared as MarkScoresDeleted
// compares (without regard to case and outer blanks): a rename gives the new
// name, left-aligned; a deletion marks the record with DeletionMark unless
// the same name is added again later in the visit (the record then keeps
// its scores, under the name as added).
QByteArray ChangedNameField(const QByteArray& field, const QList<NameChange>& changes);

// Whether a visit's changes touch the scores file (a deletion or a rename).
bool ChangesScores(const QList<NameChange>& changes);

// Writes a visit's deletion marks and renames into SCORES.VBT, all in one
// write of the span from the first changed record to the last; a write that
// fails is taken back.
FileStatus ApplyScoreChanges(FileSystem& fs, const QString& folder,
                             const QList<NameChange>& changes);

// What SaveNameChanges did once the names were saved.
struct SavedNames {
    // Empty, or why the scores file kept the marks or renames (the names
    // were saved all the same).
    QString scoresError;
};
// frmAddName's Save, under the locks of NAMES.VBT and then SCORES.VBT: reads
// NAMES.VBT as it stands, applies the visit's changes (ApplyNameChanges),
// replaces it through NAMES.TMP, then applies the deletion marks and renames
// to SCORES.VBT (ApplyScoreChanges). The names go first: a failure between
// the two files leaves scores unmarked or under the old name, never scores
// marked for a student still listed. The failure: the names were not saved,
// nor any score changed.
FileResult<SavedNames> SaveNameChanges(FileSystem& fs, const QString& folder,
                                       const QList<NameChange>& changes);

} // namespace vb
