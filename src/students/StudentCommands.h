#pragma once

#include <QString>
#include <optional>

namespace vb {

struct AppContext;
struct SessionResult;

// File > Add/Edit Names: opens NamesEditorWindow (modeless).
void OpenNamesEditor(AppContext& ctx);
// File > View Test Scores: StudentNameDialog without Add, then ScoresWindow.
void ViewTestScores(AppContext& ctx);
// File > Top Ten Students: ComputeTopTen, then TopTenWindow.
void ShowTopTen(AppContext& ctx);
// File > Progress Chart: StudentNameDialog without Add, then ProgressChartWindow for the
// student, or a message when the student has no saved scores.
void ShowProgress(AppContext& ctx);
// File > Export Scores: asks where to save, then writes the scores as CSV.
void ExportScores(AppContext& ctx);

// The end of every test: asks "Do You wish to save this test score?"; on Yes
// shows StudentNameDialog modally and, when a student was chosen, saves the test's
// record under that name with SaveScore (a failure is shown to the user). Once
// the score is saved, in a folder that keeps word histories, the test's
// answers are appended to the student's history; a history that cannot be
// kept is said, and the score stays saved.
void OfferToSaveScore(AppContext& ctx, const SessionResult& result);

// Shows StudentNameDialog modally, with or without its Add button; the chosen
// student, or nothing when none was chosen.
std::optional<QString> ChooseStudent(AppContext& ctx, bool allowAdd);

} // namespace vb
