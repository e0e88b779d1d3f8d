/*
 * Runs a word test as a loop between setUpQuestion, which draws four entries and fills the
 * options, and judge, which records the answer and either sets up the next question or ends the
 * test. The session holds the position and the score; the window keeps only what the question on
 * screen needs, above all the captions that judge compares. Mouse clicks and the number keys both
 * arrive at judge through the clicked signal of the options. Once ended_ is set, judge ignores
 * further clicks, and the hold on the menus has been passed on.
 */
#include "quiz/MultipleChoiceWindow.h"

#include "base/HelpTopics.h"
#include "base/Platform.h"
#include "quiz/QuizRules.h"
#include "quiz/WordTestEnd.h"
#include "widgets/HelpKey.h"
#include "widgets/SpeakButton.h"
#include "widgets/Widgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace vb {

MultipleChoiceWindow::MultipleChoiceWindow(AppContext ctx, Session session, QWidget* parent)
    : QWidget(parent), ctx_(ctx), session_(std::move(session)), hold_(ctx.shell) {
    setObjectName(QStringLiteral("frmForm2"));
    SetHelpTopic(this, TestHelpTopic);
    setWindowTitle(QStringLiteral("Multiple Choice"));
    setFont(BoldFont(24));

    txtTest_ = MakeHeadingBox(this, 12);

    lblQuestion_ = MakeLabel(this, QStringLiteral("lblQuestion"), QString(), 24, RightColour);
    lblQuestion_->setAlignment(Qt::AlignCenter);
    lblQuestion_->setWordWrap(true);

    auto* optionBox = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRadioButton(this);
        option->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        option->setFont(BoldFont(13.5));
        // The clicked signal comes from a user's click or from click(), not from setChecked().
        // Clearing the options for a new question therefore judges nothing.
        connect(option, &QRadioButton::clicked, this, [this, i] { judge(i); });
        options_[static_cast<size_t>(i)] = option;
        optionBox->addWidget(option);
    }

    auto* headC = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("Correct:"), 12);
    headC->setProperty("index", 0);
    auto* headW = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("Incorrect:"), 12);
    headW->setProperty("index", 1);
    lblCorrect_ =
        MakeLabel(this, QStringLiteral("lblCorrect"), QStringLiteral("0"), 12, RightColour);
    lblWrong_ = MakeLabel(this, QStringLiteral("lblWrong"), QStringLiteral("0"), 12, WrongColour);
    lblPerCentC_ =
        MakeLabel(this, QStringLiteral("lblPerCentC"), QStringLiteral("  0%"), 18, RightColour);
    lblPerCentW_ =
        MakeLabel(this, QStringLiteral("lblPerCentW"), QStringLiteral("  0%"), 18, WrongColour);
    for (QLabel* l : {lblCorrect_, lblWrong_, lblPerCentC_, lblPerCentW_})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    cmdQuit_ =
        MakeButton(this, QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), EnterKey::Clicks);
    connect(cmdQuit_, &QPushButton::clicked, this, &MultipleChoiceWindow::quit);
    // The foreign question; asked in English, the right answer once judged.
    speak_ = new SpeakButton(
        ctx_, this, [this] { return foreignToEnglish() ? asked().Foreign : judgedForeign_; });

    auto* counts = new QGridLayout;
    counts->addWidget(headC, 0, 0);
    counts->addWidget(lblCorrect_, 0, 1);
    counts->addWidget(lblPerCentC_, 0, 2);
    counts->addWidget(headW, 1, 0);
    counts->addWidget(lblWrong_, 1, 1);
    counts->addWidget(lblPerCentW_, 1, 2);
    counts->setColumnMinimumWidth(1, 60);
    counts->setColumnMinimumWidth(2, 110);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(counts);
    bottom->addStretch();
    bottom->addWidget(speak_->button(), 0, Qt::AlignBottom);
    bottom->addWidget(cmdQuit_, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtTest_);
    layout->addStretch(1);
    layout->addWidget(lblQuestion_);
    layout->addStretch(1);
    auto* optionRow = new QHBoxLayout;
    optionRow->addStretch(1);
    optionRow->addLayout(optionBox, 4);
    optionRow->addStretch(1);
    layout->addLayout(optionRow);
    layout->addStretch(1);
    layout->addLayout(bottom);

    // Quit first in the focus order, so that no option holds the focus.
    setTabOrder(cmdQuit_, options_[0]);
    for (size_t i = 0; i + 1 < options_.size(); ++i)
        setTabOrder(options_[i], options_[i + 1]);
    setTabOrder(options_[3], txtTest_);

    // Has to come last: it writes to the labels and options and calls the speak button, which must
    // all exist by then.
    setUpQuestion();
}

MultipleChoiceWindow* MultipleChoiceWindow::open(AppContext& ctx, Session session) {
    auto* form = new MultipleChoiceWindow(ctx, std::move(session));
    OpenChildWindow(ctx.shell, form, ChildPlacement::MaximizedNoSystemMenu);
    form->cmdQuit_->setFocus();
    return form;
}

bool MultipleChoiceWindow::foreignToEnglish() const {
    return session_.info().direction == Direction::ForeignToEnglish;
}

// An item without a word yields a shared empty pair, so the returned reference is valid in that
// case too. A reference to a real pair belongs to the session; a caller that goes on to answer
// should take a copy, as judge does.
const WordPair& MultipleChoiceWindow::asked() const {
    static const WordPair none;
    const WordPair* word = session_.current().word();
    return word ? *word : none;
}

void MultipleChoiceWindow::setUpQuestion() {
    currentEntry_ = session_.currentIndex();
    for (QRadioButton* option : options_) {
        // Qt refuses to uncheck the checked button of an exclusive group. Exclusivity is lifted
        // for a moment so that the last choice can be cleared, and then restored for the new
        // question.
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    const WordPair& entry = asked();
    // questionNumber() counts the answers given so far, so the first question has 0 there and is
    // shown as 1.
    txtTest_->setPlainText(
        CounterLine(session_.info().title, session_.questionNumber() + 1, session_.count()));

    // The draw knows nothing of the entry asked. The second call makes sure that it is among the
    // four, and must run before the captions are filled from the candidates.
    candidates_ = DrawCandidates(session_.count(), ctx_.platform);
    PutRightEntryInPlace(candidates_, currentEntry_);

    for (size_t i = 0; i < 4; ++i) {
        const SessionItem& item = session_.item(candidates_[i]);
        const WordPair offered = item.word() ? *item.word() : WordPair{};
        // The text is stored before LiteralCaption prepares it for the button. Comparing the
        // button's own text instead could fail for a caption that had to be changed for display.
        captions_[i] = foreignToEnglish() ? offered.English : offered.Foreign;
        options_[i]->setText(LiteralCaption(captions_[i]));
    }
    lblQuestion_->setText(foreignToEnglish() ? entry.Foreign : entry.English);
    if (foreignToEnglish())
        speak_->announce();
    else
        speak_->update();
}

void MultipleChoiceWindow::judge(int option) {
    if (ended_)
        return;
    // A copy, since answer() moves the session on and asked() may then give the next pair. The
    // message below and the speak button still need the pair just judged.
    const WordPair entry = asked();
    const QString& expected = foreignToEnglish() ? entry.English : entry.Foreign;
    // Texts are compared, not entry numbers. If two entries share the translation "dog" and both
    // are offered, either option counts as right.
    const bool right = captions_[static_cast<size_t>(option)] == expected;
    session_.answer({right, {}});
    // Stored before the next setUpQuestion, whose update of the speak button may ask for this text
    // when the test runs from English.
    judgedForeign_ = entry.Foreign;
    if (right) {
        lblCorrect_->setText(QString::number(session_.rightCount()));
    } else {
        lblWrong_->setText(QString::number(session_.wrongCount()));
        ctx_.platform.beep();
        ctx_.platform.messageBox(
            MultipleChoiceWrongText(entry, session_.info().language, foreignToEnglish()),
            MultipleChoiceWrongTitle(foreignToEnglish()), MsgIcon::Exclamation, MsgButtons::Ok);
    }
    // Read after answer(), so it includes the question just judged. With 2 right and 1 wrong it is
    // 3, and the labels show 67% and 33%.
    const int answered = session_.questionNumber();
    lblPerCentC_->setText(PercentText(session_.rightCount(), answered));
    lblPerCentW_->setText(PercentText(session_.wrongCount(), answered));
    if (!session_.ended()) {
        setUpQuestion();
        cmdQuit_->setFocus();
        return;
    }
    // Set before the end of the test is handled, so that a click or key arriving meanwhile cannot
    // answer again. The context is copied so that the call does not depend on a member of this
    // window.
    ended_ = true;
    AppContext ctx = ctx_;
    EndWordTest(ctx, this, session_.result(ctx.platform.today()), std::move(hold_));
}

// The result is taken as it stands, so it covers just the questions answered before Quit.
void MultipleChoiceWindow::quit() {
    QuitWordTest(ended_, ctx_, this, session_.result(ctx_.platform.today()), hold_);
}

void MultipleChoiceWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Digits on the numeric keypad carry an extra modifier, which is masked out so that they work
    // like the top row. With Ctrl, Alt or Shift held, the key goes on to the base class.
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (key >= Qt::Key_1 && key <= Qt::Key_4 && modifiers == Qt::NoModifier) {
        // The key codes are consecutive: key 3 gives index 2, the third option.
        QRadioButton* option = options_[static_cast<size_t>(key - Qt::Key_1)];
        if (option->isEnabled())
            option->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vb
