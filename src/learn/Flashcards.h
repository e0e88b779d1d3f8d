#pragma once

namespace vb {

struct AppContext;
class MenuHold;
class Session;

// Opens WordFlashcardWindow on the session's word pairs, in stored order (a
// Learn command or the results window's Review). The review keeps the hold
// on the menus it is given (the results window's), or holds all five, until
// its Quit.
void OpenWordFlashcards(AppContext& ctx, Session session);
void OpenWordFlashcards(AppContext& ctx, Session session, MenuHold hold);
// Opens ConjugationFlashcardWindow on the session's verbs, holding the
// menus.
void OpenConjugationFlashcards(AppContext& ctx, Session session);

} // namespace vb
