#pragma once

namespace vb {

struct AppContext;

// Opens WordFlashcardWindow on entries 0 to EntryCount - 1 of Words (a Learn command or
// the results window's Review). The main menus stay disabled until its Quit.
void OpenWordFlashcards(AppContext& ctx);
// Opens ConjugationFlashcardWindow on entries 0 to EntryCount - 1 of Conjugations.
void OpenConjugationFlashcards(AppContext& ctx);

} // namespace vb
