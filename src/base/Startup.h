#pragma once

#include "base/Result.h"

#include <QString>

namespace vb {

struct AppState;

// Start-up before the main window exists: the fixed texts, the flashcard delay,
// the manual in the program's folder, and the working folder made current
// (the program's folder, or `workingFolder` when given; a missing working
// folder is created). DataFolder is set to the working folder, where the
// names and scores files live. Fails with a message for the user when the
// working folder cannot be used.
Status PrepareStartup(AppState& state, const QString& programFolder,
                      const QString& workingFolder = QString());

} // namespace vb
