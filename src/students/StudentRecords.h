#pragma once

// What the names and scores files of the working folder hold: their names,
// their headers, a score record's fields, and the code page of their texts.

#include "practice/ScoreRecord.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace vb {

// NAMES.VBT and SCORES.VBT live in the working folder (AppState::DataFolder).
QString NamesFilePath(const QString& folder);
QString ScoresFilePath(const QString& folder);

// The names file: the 9-byte header, then each name followed by byte 2.
inline constexpr char NamesHeader[] = "NAMES.VBT";
inline constexpr int NamesHeaderSize = 9;
// The most names a names file holds, and so its largest size: each name of
// at most 30 characters (what a score record holds) and its end mark. A
// larger file is refused before it is read.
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

// Names and scores are single-byte texts in Windows-1252.
QString NameBytesToText(const QByteArray& bytes);
// False when text holds a character Windows-1252 cannot store.
bool NameTextToBytes(const QString& text, QByteArray& bytes);

} // namespace vb
