#pragma once

#include "base/Result.h"
#include "students/ScoresFile.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace vb {

class FileSystem;

// The date of a record's "mm/dd/yy" field: years 80 to 99 are 1980 to 1999,
// 00 to 79 are 2000 to 2079. Invalid when the field holds no such date.
QDate RecordDateValue(const QString& field);

// A record's category spelled out: "Nouns", "Verbs", "Misc.", "Verb Conj."
// or "Phrases", chosen as the scores window chooses its category word (any
// unknown letter is Nouns).
QString CategoryName(const QString& code);

// A record's kind of test: "Conjugation" for every conjugation test, else
// "Multiple Choice" or "Fill in the Blank" by the mode letter; an unknown
// mode letter as stored.
QString ModeName(const QString& code);

// The direction letters of a record's code ("SE", "ES", ...), as stored.
QString DirectionText(const QString& code);

// The percentage right of one record as the scores window rounds it; 0 for
// a record without any answer, as the window shows it.
std::int64_t RecordPercent(const ScoreRecord& record);

// A record's share of its student's rating: right minus twice wrong. The
// rating the scores window and the top ten show is the sum of these over the
// student's records.
std::int64_t RecordRating(const ScoreRecord& record);

// Whether the record's name field is the deletion mark.
bool IsMarkedDeleted(const ScoreRecord& record);

// The header row of the scores' CSV.
QStringList ScoresCsvColumns();

// The scores as CSV (RFC 4180, UTF-8, CRLF): the header row, then one row
// per record not marked deleted, in file order. With byteOrderMark the text
// starts with the UTF-8 byte-order mark, by which spreadsheet programs
// (Excel above all) know the text is UTF-8.
QByteArray ScoresCsv(const QList<ScoreRecord>& records, bool byteOrderMark);

// The whole records of the working folder's SCORES.VBT; none when there is
// no scores file, which is then not created.
Result<QList<ScoreRecord>> ReadScoresIfAny(FileSystem& fs, const QString& folder);

// A text fit to stand as a file name: the characters that a file name on
// some desktop cannot hold (/ \ : * ? " < > | and controls) become "_".
QString FileNameText(const QString& text);

// path, with "." and suffix added when its file name has no suffix.
QString WithDefaultSuffix(const QString& path, const QString& suffix);

// Writes a file the user chose (a CSV file, a picture) through the atomic
// replace (ReplaceFile). The names, scores and word history files of the
// working folder are never written over, whatever the case, links or spelling
// of the path.
Status WriteExportFile(FileSystem& fs, const QString& folder, const QString& path,
                       const QByteArray& bytes);

// Reads the scores of the working folder and writes them to path as CSV,
// with the byte-order mark.
Status ExportScoresCsv(FileSystem& fs, const QString& folder, const QString& path);

} // namespace vb
