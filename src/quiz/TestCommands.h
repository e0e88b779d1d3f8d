#pragma once

namespace vb {

struct AppContext;

// The five categories as the Test and Learn menus name them.
enum class CategoryCommand { Nouns, Verbs, Conjugation, Misc, Phrases };

// A Test menu command: count checks, loading, then the test window the
// settings select.
void RunTestCommand(AppContext& ctx, CategoryCommand category);
// A Learn menu command: the same launch with ReviewMode set, then a
// flashcard window.
void RunLearnCommand(AppContext& ctx, CategoryCommand category);

} // namespace vb
