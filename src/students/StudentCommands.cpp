#include "students/StudentCommands.h"

// Placeholder until the student windows land.
namespace vb {
void OpenNamesEditor(AppContext&) {}
void ViewTestScores(AppContext&) {}
void ShowTopTen(AppContext&) {}
void OfferToSaveScore(AppContext&) {}
} // namespace vb
