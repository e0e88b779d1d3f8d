#pragma once

namespace vb {

struct AppContext;
class Session;

// Opens WordFlashcardWindow on the session's word pairs, in stored order (a
// Learn command or the results window's Review). The main menus stay
// disabled until its Quit.
void OpenWordFlashcards(AppContext& ctx, Session session);
// Opens ConjugationFlashcardWindow on the session's verbs.
void OpenConjugationFlashcards(AppContext& ctx, Session session);

} // namespace vb
