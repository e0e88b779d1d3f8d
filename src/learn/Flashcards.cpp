#include "learn/Flashcards.h"

// Placeholder until the flashcard windows land.
namespace vb {
void OpenWordFlashcards(AppContext&) {}
void OpenConjugationFlashcards(AppContext&) {}
} // namespace vb
