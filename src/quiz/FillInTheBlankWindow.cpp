/*
 * Runs a typed word test, one question after another, in either direction between the foreign
 * language and English. judge() checks the answer and hands the verdict to the session, which
 * steps to the next question by itself; the window then either sets up that question or goes to
 * sessionEnded(). The answer can be typed on the real keyboard or with on-screen keys, which edit
 * the box at the position eventFilter() saved in caret_. restart() puts a new session into the
 * same window.
 */
#include "quiz/FillInTheBlankWindow.h"

#include "base/AnswerEditing.h"
#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/Platform.h"
#include "quiz/QuizRules.h"
#include "quiz/WordTestEnd.h"
#include "widgets/HelpKey.h"
#include "widgets/SpeakButton.h"
#include "widgets/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace vb {

namespace {
// The design captions of the special keys; the launch replaces them.
const std::array<QString, 8> DesignSpecialKeys = {
    QStringLiteral("â"), QStringLiteral("à"), QStringLiteral("ç"), QStringLiteral("ê"),
    QStringLiteral("é"), QStringLiteral("è"), QStringLiteral("î"), QStringLiteral("ï")};
} // namespace

// The captions given here are starting values: setUpQuestion() replaces "Spanish:" and "English:"
// at the end of the constructor, and showInWorkspace() replaces the special characters.
FillInTheBlankWindow::FillInTheBlankWindow(AppContext ctx, Session session, QWidget* parent)
    : QWidget(parent), ctx_(ctx), session_(std::move(session)), hold_(ctx.shell) {
    setObjectName(QStringLiteral("frmForm1"));
    SetHelpTopic(this, WhatToTypeHelpTopic);
    setWindowTitle(QStringLiteral("Fill in the Blank"));
    setFont(BoldFont(18));

    txtTest_ = MakeHeadingBox(this, 9.75);
    SetTextColour(txtTest_, RightColour);

    lblQuest_ = MakeLabel(this, QStringLiteral("lblQuest"), QStringLiteral("Spanish:"), 8.25);
    lblQuestion_ = MakeLabel(this, QStringLiteral("lblQuestion"), QString(), 24);
    lblQuestion_->setWordWrap(true);
    lblAnswer_ = MakeLabel(this, QStringLiteral("lblAnswer"), QStringLiteral("English:"), 8.25);
    txtAnswer_ = new QLineEdit(this);
    txtAnswer_->setObjectName(QStringLiteral("txtAnswer"));
    txtAnswer_->setFont(BoldFont(24));
    {
        QPalette p = txtAnswer_->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        txtAnswer_->setPalette(p);
    }
    // eventFilter() needs the box's events to judge on ENTER and to save the caret for the
    // on-screen keys.
    txtAnswer_->installEventFilter(this);
    // The stored text of an answer right only thanks to an option; hidden,
    // and keeping its room, until then.
    lblExactly_ = MakeLabel(this, QStringLiteral("lblExactly"), QString(), 12, RightColour);
    KeepRoomWhenHidden(lblExactly_);
    lblExactly_->hide();

    auto* headC =
        MakeLabel(this, QStringLiteral("Label3"), QStringLiteral("Correct:"), 12, RightColour);
    auto* headW =
        MakeLabel(this, QStringLiteral("Label4"), QStringLiteral("Incorrect:"), 12, WrongColour);
    lblCorrect_ =
        MakeLabel(this, QStringLiteral("lblCorrect"), QStringLiteral("0"), 13.5, RightColour);
    lblWrong_ = MakeLabel(this, QStringLiteral("lblWrong"), QStringLiteral("0"), 13.5, WrongColour);
    lblPerCorr_ =
        MakeLabel(this, QStringLiteral("lblPerCorr"), QStringLiteral("  0%"), 13.5, RightColour);
    lblPerWrong_ =
        MakeLabel(this, QStringLiteral("lblPerWrong"), QStringLiteral("  0%"), 13.5, WrongColour);
    // Aligned to the right so that the digits of the two rows stay under each other as the numbers
    // grow.
    for (QLabel* l : {lblCorrect_, lblWrong_, lblPerCorr_, lblPerWrong_})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* keysHead = MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("Special Keys:"),
                               8.25, RightColour);
    auto* specialRow = new QHBoxLayout;
    specialRow->addWidget(keysHead);
    for (int i = 0; i < 8; ++i) {
        QPushButton* key = MakeKey(this, QStringLiteral("SKey%1").arg(i + 1),
                                   DesignSpecialKeys[static_cast<size_t>(i)], EnterKey::Clicks);
        // The key's own caption, with no case change.
        connect(key, &QPushButton::clicked, this, [this, key] { insertIntoAnswer(key->text()); });
        specialKeys_[static_cast<size_t>(i)] = key;
        specialRow->addWidget(key);
    }
    specialRow->addStretch();

    cmdOK_ = MakeButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"), EnterKey::Clicks);
    cmdCountRight_ = MakeButton(this, QStringLiteral("cmdCountRight"),
                                QStringLiteral("Count Last as &Right"), EnterKey::Clicks);
    KeepRoomWhenHidden(cmdCountRight_);
    cmdCountRight_->hide();
    connect(cmdCountRight_, &QPushButton::clicked, this, &FillInTheBlankWindow::countLastAsRight);
    cmdQuit_ =
        MakeButton(this, QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), EnterKey::Clicks);
    connect(cmdOK_, &QPushButton::clicked, this, &FillInTheBlankWindow::judge);
    connect(cmdQuit_, &QPushButton::clicked, this, &FillInTheBlankWindow::quit);
    // The foreign question; asked in English, the right answer once judged.
    speak_ = new SpeakButton(
        ctx_, this, [this] { return foreignToEnglish() ? asked().Foreign : judgedForeign_; });

    // The on-screen keyboard.
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* keys = new QGridLayout(frame);
    // Makes a key and places it in the keyboard's grid; span is the number of columns it covers,
    // one unless stated. The key is returned so that the caller can connect it.
    auto addKey = [&](const QString& name, const QString& caption, int row, int column,
                      int span = 1) {
        QPushButton* key = MakeKey(frame, name, caption, EnterKey::Clicks);
        keys->addWidget(key, row, column, 1, span);
        return key;
    };
    // The letter and punctuation keys share one body: the caption in lower case.
    auto typeCaption = [this](QPushButton* key) {
        // The caption is read at the click: Q types "q". Lower case leaves the comma, period,
        // question mark, hyphen and apostrophe as they are, so these keys can share the code.
        connect(key, &QPushButton::clicked, this,
                [this, key] { insertIntoAnswer(key->text().toLower()); });
    };
    const QString rows[3] = {QStringLiteral("QWERTYUIOP"), QStringLiteral("ASDFGHJKL"),
                             QStringLiteral("ZXCVBNM")};
    // Each row begins one column further right than the one above, as c + r: A stands in column 1
    // and M, the seventh letter of row 2, in column 8. That leaves columns 9 to 11 of the last
    // letter row free for the punctuation below.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString letter = rows[r].mid(c, 1);
            typeCaption(addKey(QStringLiteral("cmd") + letter, letter, r, c + r));
        }
    typeCaption(addKey(QStringLiteral("cmdComma"), QStringLiteral(","), 2, 9));
    typeCaption(addKey(QStringLiteral("cmdPeriod"), QStringLiteral("."), 2, 10));
    typeCaption(addKey(QStringLiteral("cmdQuestion"), QStringLiteral("?"), 2, 11));
    typeCaption(addKey(QStringLiteral("cmdHyphen"), QStringLiteral("-"), 1, 10));
    typeCaption(addKey(QStringLiteral("cmdAposte"), QStringLiteral("'"), 1, 11));
    // Covers columns 2 to 9, which leaves 10 and 11 for ENTER in the same row.
    QPushButton* space = addKey(QStringLiteral("Command27"), QStringLiteral("Space"), 3, 2, 8);
    connect(space, &QPushButton::clicked, this, [this] { insertIntoAnswer(QStringLiteral(" ")); });
    // P ends the first row in column 9, so BS takes columns 10 and 11.
    QPushButton* bs = addKey(QStringLiteral("cmdBS"), QStringLiteral("BS"), 0, 10, 2);
    QFont underlined = bs->font();
    underlined.setUnderline(true);
    bs->setFont(underlined);
    connect(bs, &QPushButton::clicked, this, &FillInTheBlankWindow::backSpace);
    QPushButton* enter = addKey(QStringLiteral("cmdEnter"), QStringLiteral("ENTER"), 3, 10, 2);
    // The same slot as OK, and the same method the real ENTER key reaches through eventFilter().
    connect(enter, &QPushButton::clicked, this, &FillInTheBlankWindow::judge);

    auto* counts = new QGridLayout;
    counts->addWidget(headC, 0, 0);
    counts->addWidget(lblCorrect_, 0, 1);
    counts->addWidget(lblPerCorr_, 0, 2);
    counts->addWidget(headW, 1, 0);
    counts->addWidget(lblWrong_, 1, 1);
    counts->addWidget(lblPerWrong_, 1, 2);
    counts->setColumnMinimumWidth(1, 50);
    counts->setColumnMinimumWidth(2, 70);
    auto* commands = new QVBoxLayout;
    auto* okRow = new QHBoxLayout;
    okRow->addWidget(cmdOK_);
    okRow->addWidget(cmdCountRight_);
    commands->addLayout(okRow);
    commands->addWidget(cmdQuit_);
    commands->addWidget(speak_->button());
    auto* middle = new QHBoxLayout;
    middle->addLayout(counts);
    middle->addStretch();
    middle->addLayout(commands);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtTest_);
    layout->addWidget(lblQuest_);
    layout->addWidget(lblQuestion_);
    layout->addWidget(lblAnswer_);
    layout->addWidget(txtAnswer_);
    layout->addWidget(lblExactly_);
    layout->addLayout(middle);
    layout->addLayout(specialRow);
    layout->addWidget(frame);
    layout->addStretch();

    // Last, because it fills the labels made above and calls speak_.
    setUpQuestion();
}

// The constructor has set up the first question already; showInWorkspace() adds what depends on
// the library and the open window.
FillInTheBlankWindow* FillInTheBlankWindow::open(AppContext& ctx, Session session) {
    auto* form = new FillInTheBlankWindow(ctx, std::move(session));
    form->showInWorkspace();
    return form;
}

void FillInTheBlankWindow::showInWorkspace() {
    // One entry of the library's SpecialKeys is read for each of the eight keys, so it must hold
    // at least eight.
    for (size_t i = 0; i < specialKeys_.size(); ++i)
        specialKeys_[i]->setText(ctx_.state.Library.SpecialKeys[i]);
    OpenChildWindow(ctx_.shell, this, ChildPlacement::MaximizedNoSystemMenu);
    txtAnswer_->setFocus();
}

// Starts another test without building the window anew. The session is replaced first, since
// showCounts() and setUpQuestion() both read from it.
void FillInTheBlankWindow::restart(Session session) {
    session_ = std::move(session);
    // Without this reset judge() and countLastAsRight() would return at once in the new test.
    ended_ = false;
    cmdCountRight_->hide();
    lblExactly_->hide();
    showCounts(0);
    // Written over what showCounts(0) has just put there, so a restarted test opens with the same
    // percentages as a new window.
    lblPerCorr_->setText(QStringLiteral("  0%"));
    lblPerWrong_->setText(QStringLiteral("  0%"));
    txtAnswer_->clear();
    txtAnswer_->setFocus();
    setUpQuestion();
}

bool FillInTheBlankWindow::foreignToEnglish() const {
    return session_.info().direction == Direction::ForeignToEnglish;
}

// If the current question carries no word, a shared empty pair is returned, so callers get blank
// texts instead of a null pointer.
const WordPair& FillInTheBlankWindow::asked() const {
    static const WordPair none;
    const WordPair* word = session_.current().word();
    return word ? *word : none;
}

// Takes everything from the session's current question, so it must run after the session has moved
// on or been replaced.
void FillInTheBlankWindow::setUpQuestion() {
    // The answer box first in the focus order.
    setTabOrder(txtAnswer_, cmdOK_);
    const WordPair& entry = asked();
    // questionNumber() counts from 0, so the counter line shows one more.
    txtTest_->setPlainText(
        CounterLine(session_.info().title, session_.questionNumber() + 1, session_.count()));
    const QString language = session_.info().language + QStringLiteral(":");
    const QString english = QStringLiteral("English:");
    // The direction swaps captions and text together. With Spanish as the language, a foreign
    // question reads "Spanish:" above the word and "English:" above the box; asked in English, the
    // two captions change places.
    lblQuest_->setText(foreignToEnglish() ? language : english);
    lblAnswer_->setText(foreignToEnglish() ? english : language);
    lblQuestion_->setText(foreignToEnglish() ? entry.Foreign : entry.English);
    // Asked in English, the speech callback gives the word judged last, which is not this
    // question, so the button is updated and nothing is announced.
    if (foreignToEnglish())
        speak_->announce();
    else
        speak_->update();
}

// Reached from OK, from the on-screen ENTER and from the real one. An empty box is not turned away
// here; it goes to CheckAnswer() like any other text.
void FillInTheBlankWindow::judge() {
    if (ended_)
        return;
    // A copy and not a reference, because the session steps on in answer() while this word is
    // still needed for the message and the speech. expected refers into the copy.
    const WordPair entry = asked();
    const QString& expected = foreignToEnglish() ? entry.English : entry.Foreign;
    const AnswerVerdict verdict = CheckAnswer(txtAnswer_->text(), expected, AnswerKind::TypedAnswer,
                                              AnswerOptionsOf(ctx_.state.Options));
    // From here on asked() and questionNumber() speak of the next question.
    session_.answer(verdict);
    // What the answer before showed or offered ends with this one.
    cmdCountRight_->hide();
    // Shown for an answer that was right only through an option; for other answers the line from
    // the question before disappears.
    lblExactly_->setVisible(verdict.forgiven());
    if (verdict.forgiven())
        lblExactly_->setText(ExactlyText(expected));
    // Must be set before setUpQuestion(), whose call to speak_ depends on it when the question is
    // in English.
    judgedForeign_ = entry.Foreign;
    // The question and the typed answer are still in the window during the message, since both are
    // replaced only after the call returns.
    if (!verdict.Right) {
        ctx_.platform.beep();
        ctx_.platform.messageBox(
            FillInTheBlankWrongText(entry, session_.info().language, foreignToEnglish()),
            FillInTheBlankWrongTitle, MsgIcon::Exclamation, MsgButtons::Ok);
    }
    // The session has already moved on, so its index equals the number of questions answered: 1
    // after the first answer. No one is added here, unlike in setUpQuestion().
    showCounts(session_.questionNumber());
    if (!session_.ended()) {
        // The offer concerns the answer just judged, although the next question is already on
        // screen by the time it can be taken up.
        cmdCountRight_->setVisible(session_.canCountLastAsRight());
        txtAnswer_->clear();
        txtAnswer_->setFocus();
        setUpQuestion();
        return;
    }
    sessionEnded();
}

// ended_ is set first, so judge() and countLastAsRight() do nothing from then on. The context is
// copied to a local, which stays usable in the call even if the window does not outlast it.
void FillInTheBlankWindow::sessionEnded() {
    ended_ = true;
    AppContext ctx = ctx_;
    EndWordTest(ctx, this, session_.result(ctx.platform.today()), std::move(hold_));
}

// Takes the counts from the session but the number of answers from the caller, because restart()
// passes a plain 0 and the others pass the session's index.
void FillInTheBlankWindow::showCounts(int answered) {
    lblCorrect_->setText(QString::number(session_.rightCount()));
    lblPerCorr_->setText(PercentText(session_.rightCount(), answered));
    lblWrong_->setText(QString::number(session_.wrongCount()));
    lblPerWrong_->setText(PercentText(session_.wrongCount(), answered));
}

void FillInTheBlankWindow::countLastAsRight() {
    // The session is asked again, so a call made when there is nothing to overrule changes no
    // count.
    if (ended_ || !session_.canCountLastAsRight())
        return;
    session_.countLastAsRight();
    cmdCountRight_->hide();
    showCounts(session_.questionNumber());
    // The box is not cleared: the learner may have begun typing the answer to the next question.
    txtAnswer_->setFocus();
}

// Passes the result as it stands so far, together with ended_ and hold_, and leaves the ending
// itself to QuitWordTest().
void FillInTheBlankWindow::quit() {
    QuitWordTest(ended_, ctx_, this, session_.result(ctx_.platform.today()), hold_);
}

// Works from the saved caret_, not from the box's present cursor, and leaves caret_ as it is;
// eventFilter() renews it.
void FillInTheBlankWindow::insertIntoAnswer(const QString& s) {
    const EditedAnswer edited =
        InsertIntoAnswer(txtAnswer_->text(), caret_.position, caret_.selectionLength, s);
    txtAnswer_->setText(edited.text);
    txtAnswer_->setFocus();
    // Comes after setText(), which moves the cursor to the end of the text.
    txtAnswer_->setCursorPosition(edited.caret);
}

// Removes text at the saved caret for the BS key. The focus goes back to the box first, so both
// ways out leave it ready for typing.
void FillInTheBlankWindow::backSpace() {
    const QString text = txtAnswer_->text();
    txtAnswer_->setFocus();
    // A caret at 0 removes nothing even if text is selected; the selection is put back instead.
    if (text.isEmpty() || caret_.position <= 0) {
        // Nothing removed: the box keeps the caret and selection it had.
        if (caret_.selectionLength > 0)
            txtAnswer_->setSelection(caret_.position, caret_.selectionLength);
        else
            txtAnswer_->setCursorPosition(caret_.position);
        return;
    }
    const EditedAnswer edited = BackSpaceAnswer(text, caret_.position, caret_.selectionLength);
    txtAnswer_->setText(edited.text);
    txtAnswer_->setCursorPosition(edited.caret);
}

bool FillInTheBlankWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtAnswer_) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (IsEnterKey(event)) {
                // ENTER judges and never reaches the box.
                judge();
                return true;
            }
            break;
        // Saving on key release keeps caret_ in step with typing while the box holds the focus;
        // FocusOut also catches a caret placed with the mouse.
        case QEvent::KeyRelease:
        case QEvent::FocusOut:
            caret_ = CaretOf(txtAnswer_);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vb
