#pragma once

#include <QString>

namespace vb {

struct AppState;

// The main window's topic in the manual.
inline constexpr int MainHelpTopic = 41003;
// The builder's topics: a new library and editing a library.
inline constexpr int NewLibraryHelpTopic = 41001;
inline constexpr int EditLibraryHelpTopic = 41004;

// The manual's file name; it lies in the program's folder.
inline constexpr const char* ManualFileName = "verblang.hlp";

// Start-up before the main window exists: the fixed texts, the flashcard delay,
// the manual in the program's folder, and the working folder made current
// (the program's folder, or `workingFolder` when given; a missing working
// folder is created). DataFolder is set to the working folder, where the
// names and scores files live. Returns an empty text, or a message for the
// user when the working folder cannot be used.
QString PrepareStartup(AppState& state, const QString& programFolder,
                       const QString& workingFolder = QString());

} // namespace vb
