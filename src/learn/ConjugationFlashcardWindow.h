#pragma once

#include "learn/FlashcardWindow.h"

#include <array>

class QLabel;

namespace vb {

// Conjugation flashcards: the session's verbs, each card the infinitive
// above its six forms in a Singular and a Plural column.
class ConjugationFlashcardWindow : public FlashcardWindow {
    Q_OBJECT
public:
    ConjugationFlashcardWindow(const AppContext& ctx, Session session, MenuHold hold);

protected:
    void showCard(int index) override;
    QString cardSpeech(int index) const override;

private:
    QLabel* lblInf_;
    QLabel* Label7_;
    QLabel* lblPaused_;
    // Label1 to Label6: forms 1 to 6.
    std::array<QLabel*, 6> forms_{};
};

} // namespace vb
