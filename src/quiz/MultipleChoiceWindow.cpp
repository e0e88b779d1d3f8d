#include "quiz/MultipleChoiceWindow.h"

#include "base/AppState.h"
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

namespace vb {

MultipleChoiceWindow::MultipleChoiceWindow(AppContext ctx, QWidget* parent)
    : QWidget(parent), ctx_(ctx) {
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
    speak_ = new SpeakButton(ctx_, this, [this] {
        return ctx_.state.Settings.ForeignToEnglish ? ctx_.state.Test.CurrentForeign
                                                    : judgedForeign_;
    });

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

    setUpQuestion();
}

MultipleChoiceWindow* MultipleChoiceWindow::open(AppContext& ctx) {
    auto* form = new MultipleChoiceWindow(ctx);
    OpenChildWindow(ctx.shell, form, ChildPlacement::MaximizedNoSystemMenu);
    form->cmdQuit_->setFocus();
    return form;
}

void MultipleChoiceWindow::setUpQuestion() {
    AppState& s = ctx_.state;
    currentEntry_ = CurrentEntryIndex(s);
    for (QRadioButton* option : options_) {
        option->setAutoExclusive(false);
        option->setChecked(false);
        option->setAutoExclusive(true);
    }
    const WordPair& entry = s.Test.Words[static_cast<size_t>(currentEntry_)];
    s.Test.CurrentForeign = entry.Foreign;
    s.Test.CurrentEnglish = entry.English;
    txtTest_->setPlainText(
        CounterLine(s.Test.TestTitle, s.Test.QuestionNumber + 1, s.Test.EntryCount));

    candidates_ = DrawCandidates(s.Test.EntryCount, ctx_.platform);
    PutRightEntryInPlace(candidates_, currentEntry_);

    s.Test.DirectionLetters =
        DirectionLettersFor(s.Library.Header.LanguageName, s.Settings.ForeignToEnglish);
    for (size_t i = 0; i < 4; ++i) {
        const WordPair& offered = s.Test.Words[static_cast<size_t>(candidates_[i])];
        captions_[i] = s.Settings.ForeignToEnglish ? offered.English : offered.Foreign;
        options_[i]->setText(LiteralCaption(captions_[i]));
    }
    lblQuestion_->setText(s.Settings.ForeignToEnglish ? s.Test.CurrentForeign
                                                      : s.Test.CurrentEnglish);
    if (s.Settings.ForeignToEnglish)
        speak_->announce();
    else
        speak_->update();
}

void MultipleChoiceWindow::judge(int option) {
    if (ended_)
        return;
    AppState& s = ctx_.state;
    const QString& expected =
        s.Settings.ForeignToEnglish ? s.Test.CurrentEnglish : s.Test.CurrentForeign;
    const bool right = captions_[static_cast<size_t>(option)] == expected;
    CountWordAnswer(s, currentEntry_, right);
    judgedForeign_ = s.Test.CurrentForeign;
    if (right) {
        lblCorrect_->setText(QString::number(s.Test.CorrectCount));
    } else {
        lblWrong_->setText(QString::number(s.Test.WrongCount));
        ctx_.platform.beep();
        ctx_.platform.messageBox(MultipleChoiceWrongText(s, s.Settings.ForeignToEnglish),
                                 MultipleChoiceWrongTitle(s.Settings.ForeignToEnglish),
                                 MsgIcon::Exclamation, MsgButtons::Ok);
    }
    ++s.Test.QuestionNumber;
    lblPerCentC_->setText(PercentText(s.Test.CorrectCount, s.Test.QuestionNumber));
    lblPerCentW_->setText(PercentText(s.Test.WrongCount, s.Test.QuestionNumber));
    if (s.Test.QuestionNumber < s.Test.EntryCount) {
        setUpQuestion();
        cmdQuit_->setFocus();
        return;
    }
    ended_ = true;
    AppContext ctx = ctx_;
    EndWordTest(ctx, this);
}

void MultipleChoiceWindow::quit() {
    QuitWordTest(ended_, ctx_, this);
}

void MultipleChoiceWindow::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (key >= Qt::Key_1 && key <= Qt::Key_4 && modifiers == Qt::NoModifier) {
        QRadioButton* option = options_[static_cast<size_t>(key - Qt::Key_1)];
        if (option->isEnabled())
            option->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace vb
