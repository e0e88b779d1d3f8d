#include "students/StudentFiles.h"

// Placeholder until the student files land.
namespace vb {
QString NamesFilePath(const QString& folder) { return folder + QStringLiteral("/NAMES.VBT"); }
QString ScoresFilePath(const QString& folder) { return folder + QStringLiteral("/SCORES.VBT"); }
QString ReadStudentNames(FileSystem&, const QString&, QStringList&) { return {}; }
QString WriteStudentNames(FileSystem&, const QString&, const QStringList&) { return {}; }
QString SaveScore(const AppState&, FileSystem&, const QDate&) { return {}; }
QString MarkScoresDeleted(FileSystem&, const QString&, const QString&) { return {}; }
} // namespace vb
