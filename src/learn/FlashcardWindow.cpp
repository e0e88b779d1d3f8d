/*
 * Drives a timed card review and leaves drawing and wording to the derived window. A derived
 * constructor creates its labels, calls buildButtonRow and then startReview, in that order. Timer
 * ticks and the step buttons all end in AdvanceCard, which moves card_ forward by one, updates the
 * buttons and calls showCard. Going back means first setting card_ to a point before the wanted
 * card. The delay is kept in the application settings, so startReview picks up the last one
 * stored. Closing stops the timer and gives the menus back once.
 */
#include "learn/FlashcardWindow.h"

#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/Platform.h"
#include "base/Shell.h"
#include "learn/CardRules.h"
#include "widgets/HelpKey.h"
#include "widgets/SpeakButton.h"
#include "widgets/Widgets.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>
#include <utility>

namespace vb {

namespace {

QPushButton* makeButton(const QString& name, const QString& caption, bool large, QWidget* parent) {
    QPushButton* b = MakeButton(parent, name, caption);
    b->setAutoDefault(false);
    if (large)
        b->setFont(BoldFont(18, b->font()));
    // A hidden step button keeps its place, so the others do not move.
    QSizePolicy p = b->sizePolicy();
    // Qt otherwise drops a hidden widget from the layout, and the row would shift under the mouse
    // when "<" or ">" disappears.
    p.setRetainSizeWhenHidden(true);
    b->setSizePolicy(p);
    b->setMinimumWidth(90);
    return b;
}

} // namespace

FlashcardWindow::FlashcardWindow(const AppContext& ctx, const QString& name, Session session,
                                 MenuHold hold)
    : ctx_(ctx), session_(std::move(session)), hold_(std::move(hold)) {
    setObjectName(name);
    SetHelpTopic(this, FlashcardsHelpTopic);
    setWindowTitle(QStringLiteral("FlashCard"));
    // The timer repeats, so it goes on ticking on the last card until it is paused or the window
    // closes. It gets its interval and starts in startReview.
    Timer1_ = new QTimer(this);
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1_, &QTimer::timeout, this, &FlashcardWindow::AdvanceCard);
}

FlashcardWindow::~FlashcardWindow() = default;

QLabel* FlashcardWindow::cardLabel(const QString& name, double points, bool boxed,
                                   QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    // Card text is shown literally; Qt's automatic detection could otherwise read characters such
    // as "<" as markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(BoldFont(points, l->font()));
    if (boxed) {
        l->setFrameShape(QFrame::Box);
        l->setAutoFillBackground(true);
        QPalette p = l->palette();
        p.setColor(QPalette::Window, Qt::white);
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->setMargin(6);
    }
    return l;
}

// Must run before startReview, which uses the buttons made here. The pause label is created by the
// derived window but becomes a child of this row.
QWidget* FlashcardWindow::buildButtonRow(QLabel* pauseLabel) {
    auto* row = new QWidget(this);
    auto* grid = new QGridLayout(row);
    cmdFirst_ = makeButton(QStringLiteral("cmdFirst"), QStringLiteral("<<<"), true, row);
    cmdLast_ = makeButton(QStringLiteral("cmdLast"), QStringLiteral("<"), true, row);
    cmdNext_ = makeButton(QStringLiteral("cmdNext"), QStringLiteral(">"), true, row);
    Command1_ = makeButton(QStringLiteral("Command1"), QStringLiteral("lll"), true, row);
    // The caption stays empty until startReview writes the current delay into it.
    cmdTime_ = makeButton(QStringLiteral("cmdTime"), QString(), false, row);
    cmdQuit_ = makeButton(QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), false, row);

    pauseLabel_ = pauseLabel;
    pauseLabel_->setParent(row);
    pauseLabel_->setTextFormat(Qt::PlainText);
    pauseLabel_->setAlignment(Qt::AlignCenter);
    QPalette p = pauseLabel_->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    pauseLabel_->setPalette(p);

    // Column 3 is the column of Command1_, the fourth button, so the pause text stands directly
    // above the button that toggles it.
    grid->addWidget(pauseLabel_, 0, 3);
    int column = 0;
    for (QPushButton* b : {cmdFirst_, cmdLast_, cmdNext_, Command1_, cmdTime_, cmdQuit_})
        grid->addWidget(b, 1, column++);
    // Saying the card leaves the timer running.
    speak_ = new SpeakButton(ctx_, row, [this] {
        // Evaluated when the speech is asked for, so it follows the current card. With an empty
        // session card_ stays -1, and the empty string keeps cardSpeech from getting an invalid
        // index.
        return card_ >= 0 && card_ < entryCount() ? cardSpeech(card_) : QString();
    });
    speak_->button()->setMinimumWidth(90);
    grid->addWidget(speak_->button(), 1, column++);

    connect(cmdFirst_, &QPushButton::clicked, this, &FlashcardWindow::firstClicked);
    connect(cmdLast_, &QPushButton::clicked, this, &FlashcardWindow::previousClicked);
    connect(cmdNext_, &QPushButton::clicked, this, &FlashcardWindow::nextClicked);
    connect(Command1_, &QPushButton::clicked, this, &FlashcardWindow::pauseClicked);
    connect(cmdTime_, &QPushButton::clicked, this, &FlashcardWindow::delayClicked);
    connect(cmdQuit_, &QPushButton::clicked, this, &FlashcardWindow::quitClicked);
    return row;
}

int FlashcardWindow::entryCount() const {
    return session_.count();
}

void FlashcardWindow::startReview() {
    card_ = -1;
    const int seconds = ctx_.state.Settings.CardSeconds;
    Timer1_->setInterval(CardIntervalMs(seconds));
    cmdTime_->setText(CardDelayCaptionOnOpen(seconds));
    // Shows the first card immediately; the timer alone would leave the window blank for one whole
    // delay. Starting it afterwards gives this card its full time.
    AdvanceCard();
    Timer1_->start();
}

void FlashcardWindow::AdvanceCard() {
    const int count = entryCount();
    int& number = card_;
    // The bound keeps the position between -1 and the last card before the step. With 5 cards, 1
    // becomes 2 and 4 stays 4; with none, the result is -1.
    number = AdvancedCardNumber(qBound(-1, number, count - 1), count);
    const CardButtons shown = CardButtonsFor(number, count);
    cmdFirst_->setVisible(shown.first);
    cmdLast_->setVisible(shown.previous);
    cmdNext_->setVisible(shown.next);
    // Reached with an empty session: all three step buttons are hidden by now and there is no card
    // to draw.
    if (number < 0)
        return;
    showCard(number);
    // On the last card every tick arrives here with the same number. Comparing with shownCard_
    // keeps such a tick from announcing the card again.
    if (number != shownCard_) {
        shownCard_ = number;
        speak_->announce();
    } else {
        speak_->update();
    }
}

// Stepping forward from -1 lands on card 0. The step buttons do not restart the timer, so the next
// automatic step may follow sooner than a full delay, and a paused review stays paused.
void FlashcardWindow::firstClicked() {
    card_ = -1;
    AdvanceCard();
}

void FlashcardWindow::previousClicked() {
    card_ = PreviousCardStart(card_);
    AdvanceCard();
}

void FlashcardWindow::nextClicked() {
    if (card_ < entryCount())
        AdvanceCard();
}

// The timer's own active state is the only record of a pause. Resuming begins a full interval; the
// time left at the pause is not kept.
void FlashcardWindow::pauseClicked() {
    if (Timer1_->isActive()) {
        pauseLabel_->setText(PausedText());
        Timer1_->stop();
    } else {
        pauseLabel_->clear();
        Timer1_->start();
    }
}

void FlashcardWindow::delayClicked() {
    const QString answer = ctx_.platform.inputBox(CardDelayPrompt(), CardDelayTitle());
    const std::optional<int> seconds = CardSecondsFromAnswer(answer);
    // Cancel and a non-numeric answer both end here. The stored setting falls back to the default,
    // which the next startReview will read, while this window's timer and caption stay as they
    // are.
    if (!seconds) {
        ctx_.platform.messageBox(IllegalDelayText(), IllegalDelayTitle(), MsgIcon::Exclamation,
                                 MsgButtons::Ok);
        ctx_.state.Settings.CardSeconds = DefaultCardSeconds;
        return;
    }
    ctx_.state.Settings.CardSeconds = *seconds;
    Timer1_->setInterval(CardIntervalMs(*seconds));
    cmdTime_->setText(CardDelayCaption(*seconds));
    // A full period of the new length begins, and the cards run again: a
    // paused review resumes, so the pause label goes.
    Timer1_->stop();
    Timer1_->start();
    pauseLabel_->clear();
}

// beforeLeaving runs while the window is still whole, and with the timer stopped no card step can
// come in between. closeEvent does not call it, so it belongs to quitting by this button.
void FlashcardWindow::quitClicked() {
    Timer1_->stop();
    beforeLeaving();
    // The MDI frame closes the window, which gives the menus back.
    CloseChildWindow(this);
}

void FlashcardWindow::keyPressEvent(QKeyEvent* event) {
    // Escape presses "<", the window's Cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Works even when "<" is hidden: on card 0 the position goes to -1 and back to 0, which
        // redraws the same card.
        previousClicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FlashcardWindow::closeEvent(QCloseEvent* event) {
    // left_ limits the release to the first close event, so a repeated one cannot release the hold
    // or enable the menus a second time.
    if (!left_) {
        left_ = true;
        Timer1_->stop();
        hold_.release();
        EnableMainMenus(ctx_.shell);
    }
    event->accept();
}

} // namespace vb
