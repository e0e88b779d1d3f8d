#pragma once

#include "learn/FlashcardWindow.h"

class QLabel;

namespace vb {

// Word flashcards: the session's word pairs in stored order, the foreign
// text above the English one. On leaving the user may print the word list.
class WordFlashcardWindow : public FlashcardWindow {
    Q_OBJECT
public:
    WordFlashcardWindow(const AppContext& ctx, Session session, MenuHold hold);

protected:
    void showCard(int index) override;
    QString cardSpeech(int index) const override;
    void beforeLeaving() override;

private:
    QLabel* Label5_;
    QLabel* Label1_;
    QLabel* Label3_;
    QLabel* Label2_;
    QLabel* Label4_;
    QLabel* Label6_;
};

} // namespace vb
