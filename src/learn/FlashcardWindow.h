#pragma once

#include "base/AppContext.h"
#include "base/Shell.h"
#include "practice/Session.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

namespace vb {

class SpeakButton;

// The machine both flashcard windows share: the step buttons and when they
// show, the timer that steps on its own, pause and resume, the delay box and
// leaving. A window of its own kind adds the card's controls and shows a card.
class FlashcardWindow : public QWidget {
    Q_OBJECT
public:
    ~FlashcardWindow() override;

    // One step forward (the last card stays); the timer's tick runs it too.
    void AdvanceCard();

    QTimer* timer() const { return Timer1_; }
    // The review shown, and the card shown (-1 before the first).
    const Session& session() const { return session_; }
    int card() const { return card_; }

protected:
    FlashcardWindow(const AppContext& ctx, const QString& name, Session session, MenuHold hold);

    // The row of buttons, left to right: cmdFirst, cmdLast, cmdNext,
    // Command1, cmdTime, cmdQuit, cmdSpeak; with the pause label above
    // Command1.
    QWidget* buildButtonRow(QLabel* pauseLabel);
    // Puts the review on its first card and starts the timer.
    void startReview();

    // Shows card `index` (0 to the count - 1) in the window's own controls.
    virtual void showCard(int index) = 0;
    // What card `index` says aloud: its foreign text.
    virtual QString cardSpeech(int index) const = 0;
    // Runs before the window goes when the user quits.
    virtual void beforeLeaving() {}

    // A label of the card: plain text (a word is never markup), bold, at
    // `points`, in a white box with a border when `boxed`.
    static QLabel* cardLabel(const QString& name, double points, bool boxed, QWidget* parent);

    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    AppContext ctx_;
    Session session_;
    // The review's hold on the main menus, released when it closes.
    MenuHold hold_;

private:
    void firstClicked();
    void previousClicked();
    void nextClicked();
    void pauseClicked();
    void delayClicked();
    void quitClicked();
    int entryCount() const;

    QPushButton* cmdFirst_ = nullptr;
    QPushButton* cmdLast_ = nullptr;
    QPushButton* cmdNext_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QPushButton* cmdTime_ = nullptr;
    QPushButton* cmdQuit_ = nullptr;
    SpeakButton* speak_ = nullptr;
    QLabel* pauseLabel_ = nullptr;
    QTimer* Timer1_ = nullptr;
    // The card showing now; -1 before the first.
    int card_ = -1;
    // The card last shown: a card shown again is not announced again.
    int shownCard_ = -1;
    bool left_ = false;
};

} // namespace vb
