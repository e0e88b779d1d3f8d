#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace vb {

class FileSystem;
struct AppState;

// NAMES.VBT and SCORES.VBT live in the working folder (AppState::DataFolder).
QString NamesFilePath(const QString& folder);
QString ScoresFilePath(const QString& folder);

// Each routine returns an empty text on success, else a message for the user;
// stored data is then as it was.

// The names of NAMES.VBT in file order; a missing file is created empty.
QString ReadStudentNames(FileSystem& fs, const QString& folder, QStringList& names);
// Replaces NAMES.VBT by the names in list order, through NAMES.TMP.
QString WriteStudentNames(FileSystem& fs, const QString& folder, const QStringList& names);
// Appends one record for state.StudentName (nothing when it is empty).
QString SaveScore(const AppState& state, FileSystem& fs, const QDate& today);
// Writes the deletion mark into every record of the student.
QString MarkScoresDeleted(FileSystem& fs, const QString& folder, const QString& name);

} // namespace vb
