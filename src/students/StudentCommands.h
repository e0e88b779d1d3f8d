#pragma once

namespace vb {

struct AppContext;

// File > Add/Edit Names: opens frmAddName (modeless).
void OpenNamesEditor(AppContext& ctx);
// File > View Test Scores: frmGetName without Add, then frmForm4.
void ViewTestScores(AppContext& ctx);
// File > Top Ten Students: ComputeTopTen, then frmTopTen.
void ShowTopTen(AppContext& ctx);

// The end of every test: asks "Do You wish to save this test score?"; on Yes
// shows frmGetName modally and, when a student was chosen, runs SaveScore
// (a failure is shown to the user). Leaves the choice in StudentName.
void OfferToSaveScore(AppContext& ctx);

// Shows frmGetName modally, with or without its Add button, and leaves the
// chosen student in StudentName (empty when none). True when one was chosen.
bool ChooseStudent(AppContext& ctx, bool allowAdd);

} // namespace vb
