#pragma once

// REVIEWS.VBT: every answer of every saved test, one record an answer, kept
// in a working folder whose teacher chose to keep word histories.
//
// The file is a 16-byte header, then records of 96 bytes appended in the
// order the tests were saved. It is read and written under the same lock
// discipline as SCORES.VBT: one locked write per test after the last whole
// record, a torn tail ignored and written over, a record whose check byte
// does not match skipped and never trusted.
//
// Header:   0  11  "REVIEWS.VBT"
//          11   1  version (1)
//          12   2  record size, little-endian (96)
//          14   1  desired retention in percent (80 to 95)
//          15   1  check byte of bytes 0 to 14
// Record:   0  30  student name, Windows-1252, left-aligned, blanks after
//                  (as a score record holds it: renames and deletion marks
//                  rewrite it)
//          30   8  library name, its first 8 characters, blanks after
//          38   8  language as the library's header names it ("Spanish")
//          46   1  category letter N V M C P
//          47   1  direction: F (the foreign text shown) or E (the English)
//          48   1  mode letter: M multiple choice, F fill in the blank,
//                  C conjugation
//          49   1  grade: 1 Again, 2 Hard, 3 Good, 4 Easy
//          50   1  flags (ReviewFlag)
//          51   1  0
//          52   4  day: Julian day number, little-endian
//          56   2  minute of the day, 0 to 1439, little-endian
//          58   8  ForeignHash of the foreign text, little-endian: the
//                  word's identity with language, category and direction
//          66  29  the foreign text's first 29 characters as library bytes
//                  (any text a library holds fits), blanks after; only shown
//          95   1  check byte of bytes 0 to 94
//
// 96 bytes a record: a year of a class of 30 answering 80 questions a day
// on 180 school days (432,000 answers) makes 41 MB.

#include "base/FileSystem.h"
#include "base/SaveIntent.h"
#include "history/Fsrs.h"
#include "practice/WordKey.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace vb {

QString ReviewsFilePath(const QString& folder);

inline constexpr char ReviewsMagic[] = "REVIEWS.VBT";
inline constexpr int ReviewsHeaderSize = 16;
inline constexpr int ReviewsVersion = 1;
inline constexpr int ReviewRecordSize = 96;
inline constexpr int ReviewNameWidth = 30;
inline constexpr int ReviewLibraryWidth = 8;
inline constexpr int ReviewLanguageWidth = 8;
inline constexpr int ReviewWordWidth = 29;
// The offsets of a record's fields.
inline constexpr int ReviewLibraryAt = 30;
inline constexpr int ReviewLanguageAt = 38;
inline constexpr int ReviewCategoryAt = 46;
inline constexpr int ReviewDirectionAt = 47;
inline constexpr int ReviewModeAt = 48;
inline constexpr int ReviewGradeAt = 49;
inline constexpr int ReviewFlagsAt = 50;
inline constexpr int ReviewDayAt = 52;
inline constexpr int ReviewMinuteAt = 56;
inline constexpr int ReviewHashAt = 58;
inline constexpr int ReviewWordAt = 66;
inline constexpr int ReviewCheckAt = 95;

// The desired retention a teacher may choose, in percent, and the one a new
// file starts with.
inline constexpr int MinRetentionPercent = 80;
inline constexpr int MaxRetentionPercent = 95;
inline constexpr int DefaultRetentionPercent = 90;

// A file larger than this is not taken for a word history: 11 million
// answers, 25 years of a class of 30.
inline constexpr qint64 MaxReviewsFileSize = qint64(1) << 30;

// The name field of a deleted student's records: the scores file's mark.
inline constexpr char ReviewDeletionMark[] = "D E L";

// What a record's flags say of its answer.
enum ReviewFlag : std::uint8_t {
    Forgiven = 1,     // right only thanks to a leniency option
    CountedRight = 2, // counted right by the learner
    InReview = 4,     // part of a review of due words, not of a test
    WordCut = 8,      // the foreign text is longer than the record shows
};
inline constexpr std::uint8_t KnownReviewFlags = Forgiven | CountedRight | InReview | WordCut;

// The mode letters of a record.
inline constexpr char MultipleChoiceMode = 'M';
inline constexpr char FillInTheBlankMode = 'F';
inline constexpr char ConjugationMode = 'C';

// One answer as a record holds it, its texts without the blanks that fill
// their fields.
struct ReviewRecord {
    QString Student;
    QString Library;
    QString Language;
    Category category = Category::Nouns;
    Direction direction = Direction::ForeignToEnglish;
    char Mode = FillInTheBlankMode;
    Grade grade = Grade::Good;
    std::uint8_t Flags = 0;
    // The Julian day and the minute of the day the answer was given.
    qint64 Day = 0;
    int Minute = 0;
    std::uint64_t Hash = 0;
    // The foreign text, at most ReviewWordWidth characters of it.
    QString Word;

    bool operator==(const ReviewRecord&) const = default;
};

// One answer of a test for the student `student`, given at `when`, for the
// word `key` of the library `library`.
ReviewRecord MakeReviewRecord(const QString& student, const QString& library, const WordKey& key,
                              char mode, Grade grade, std::uint8_t flags, const QDateTime& when);

// The check byte of `size` bytes: a CRC-8 made never to be 0 over bytes
// that are all 0 (a record of zeros, as a crash may leave, is not valid).
std::uint8_t ReviewCheckByte(const char* bytes, int size);

// The name field (30 bytes) of a student's records, or why the file cannot
// hold the name.
Result<QByteArray> ReviewNameField(const QString& student);

// The 96 bytes of a record, or why the file cannot hold it (a student name
// of more than 30 characters or with characters Windows-1252 lacks, a word
// with characters no library byte stands for, a grade, mode or time out of
// range).
Result<QByteArray> ReviewRecordBytes(const ReviewRecord& record);

// The record of 96 bytes, or none when its check byte or a field is wrong.
std::optional<ReviewRecord> ParseReviewRecord(const char* bytes);

// Whether the record's check byte and fields are right, and its name field is
// as the program writes it, without reading its other texts.
bool IsSoundReviewRecord(const char* bytes);

// The 16 bytes of a header.
QByteArray ReviewsHeaderBytes(int retentionPercent);

// What a header says.
struct ReviewsHeader {
    int retentionPercent = DefaultRetentionPercent;
    double retention() const { return retentionPercent / 100.0; }
};

// The header of a file of `length` bytes whose first bytes are `bytes` (at
// most 16 of them), or why the file is no word history the program can read;
// the message names path.
Result<ReviewsHeader> ParseReviewsHeader(const QByteArray& bytes, qint64 length,
                                         const QString& path);

// The routines below work on REVIEWS.VBT of the working folder under a lock
// of the file, shared for reading and exclusive for writing, as the scores
// file's routines do (students/ScoresFile.h). A failure is a message for
// the user that names the file; the file is then as it was.

// Whether the folder keeps word histories: REVIEWS.VBT is there.
bool KeepsHistories(FileSystem& fs, const QString& folder);

// Keep Word Histories: makes REVIEWS.VBT with the desired retention (80 to
// 95). Refuses a folder whose REVIEWS.VBT holds anything already.
FileStatus CreateReviewsFile(FileSystem& fs, const QString& folder, int retentionPercent);

// The header of REVIEWS.VBT, read under a shared lock: the desired
// retention Keep Word Histories offers to change. A folder without the file
// is a failure that says so.
FileResult<ReviewsHeader> ReadReviewsHeader(FileSystem& fs, const QString& folder);

// Sets the desired retention of an existing REVIEWS.VBT.
FileStatus SetReviewRetention(FileSystem& fs, const QString& folder, int retentionPercent);

// Appends a test's answers, all for one student, in one write after the
// last whole record (over a torn tail), pushed to the disk; a failed write
// is taken back. Nothing is done in a folder without REVIEWS.VBT, nor for no
// answers or answers without a student's name (as SaveScore does); answers
// the file cannot hold are refused before anything is written.
FileStatus AppendReviews(FileSystem& fs, const QString& folder, const QList<ReviewRecord>& answers);

// Reads REVIEWS.VBT under a shared lock in one pass, a block at a time, and
// hands each block of whole records to visit(records, count, first): `count`
// records of 96 bytes from `records`, the first being the file's record
// number `first`; the records are as stored (check them with
// IsSoundReviewRecord). Memory stays the same whatever the file's size.
// A folder without REVIEWS.VBT is a failure that says so; nothing is made.
using ReviewBlockVisit = std::function<void(const char* records, qint64 count, qint64 first)>;
FileResult<ReviewsHeader> ScanReviews(FileSystem& fs, const QString& folder,
                                      const ReviewBlockVisit& visit);

// Renames and deletion marks: gives each sound record the name field that
// newField(field) returns for its 30-byte name field (an empty array: the
// field stays), with its check byte made again, in one write of the span
// from the first changed record to the last; a failed write is taken back.
// A folder without REVIEWS.VBT has nothing to change.
FileStatus ChangeReviewNames(FileSystem& fs, const QString& folder,
                             const std::function<QByteArray(const QByteArray& field)>& newField);
// The same as the part of a save's intent (base/SaveIntent.h) that changes
// several shared files at once, the names editor's Save: every sound record
// whose name field newField changes, with its field before and after. The
// caller holds the exclusive lock of REVIEWS.VBT, which must exist; nothing
// is written.
Result<IntentPart>
ReviewNameChangesPart(FileSystem& fs, const QString& folder,
                      const std::function<QByteArray(const QByteArray& field)>& newField);
// The same for a caller that holds the exclusive lock of REVIEWS.VBT
// already (the names editor's Save locks all its files before it writes);
// REVIEWS.VBT must exist. The message of a failure, or an empty text.
QString
ChangeReviewNamesUnderLock(FileSystem& fs, const QString& folder,
                           const std::function<QByteArray(const QByteArray& field)>& newField);

} // namespace vb
