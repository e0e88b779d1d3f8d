#pragma once

namespace vb {

// The manual's file name; it lies in the program's folder.
inline constexpr const char* ManualFileName = "verblang.hlp";

// The topics of the manual that F1 and Help > Manual open: the main
// window's, and the builder's for a new library and for editing one.
inline constexpr int MainHelpTopic = 41003;
inline constexpr int NewLibraryHelpTopic = 41001;
inline constexpr int EditLibraryHelpTopic = 41004;

// A window's help topic is kept in this dynamic property of the window.
inline constexpr const char* HelpTopicProperty = "helpTopic";

} // namespace vb
