#pragma once

namespace vb {

struct AppContext;

// File > Keep Word Histories: asks for the desired retention (an input box)
// and makes REVIEWS.VBT in the working folder, or changes the retention of
// the one there; says what was done or why nothing was.
void KeepWordHistories(AppContext& ctx);

// File > Hardest Words: reads the word histories for the open library and
// opens HardestWordsWindow, or says why not (no word histories kept here, a
// file that cannot be read).
void ShowHardestWords(AppContext& ctx);

// Test > Review Due Words: asks for the student (the name dialog without
// Add; Cancel does nothing), says how many of the open library's words are
// due for them, and opens ReviewDueWindow on them; or says why not (no word
// histories kept here, none due, a file that cannot be read).
void ReviewDueWords(AppContext& ctx);

} // namespace vb
