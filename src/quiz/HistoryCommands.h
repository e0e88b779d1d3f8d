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

} // namespace vb
