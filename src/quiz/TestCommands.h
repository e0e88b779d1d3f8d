#pragma once

#include "quiz/TestLaunch.h"

namespace vb {

struct AppContext;

// A Test menu command: count checks, loading, then the test window the
// settings select.
void RunTestCommand(AppContext& ctx, CategoryCommand category);
// A Learn menu command: the same launch with ReviewMode set, then a
// flashcard window.
void RunLearnCommand(AppContext& ctx, CategoryCommand category);

} // namespace vb
