/*
 * Runs a conjugation test in one window, verb by verb. showVerb() puts up the infinitive and loads
 * the right forms into hidden labels, judge() compares the six boxes with those labels and passes
 * the verdicts to the session, and next() moves the session on or, after the last verb, goes to
 * quit(). OK and Next take turns being shown, and the hidden one marks which step the test is in.
 * The session keeps the counts, while the window keeps what belongs to the verb on screen. Once
 * ended_ is set, judging, overruling, moving on and quitting do nothing.
 */
#include "quiz/ConjugationTestWindow.h"

#include "base/AnswerEditing.h"
#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/Platform.h"
#include "base/Shell.h"
#include "base/Speech.h"
#include "quiz/QuizRules.h"
#include "students/StudentCommands.h"
#include "widgets/HelpKey.h"
#include "widgets/SpeakButton.h"
#include "widgets/Widgets.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace vb {

namespace {
// Changes the text colour on a copy of the box's own palette, so the white background set in the
// constructor is kept.
void setBoxColour(QLineEdit* box, const QColor& colour) {
    QPalette p = box->palette();
    p.setColor(QPalette::Text, colour);
    box->setPalette(p);
}
} // namespace

// Builds the widgets with stand-by captions: the special keys read K1 to K8 until open() gives
// them the language's characters, and the person labels read L1 to L6 until showVerb() fills them.
ConjugationTestWindow::ConjugationTestWindow(AppContext ctx, Session session, QWidget* parent)
    : QWidget(parent), ctx_(ctx), session_(std::move(session)), hold_(ctx.shell) {
    setObjectName(QStringLiteral("frmForm6"));
    SetHelpTopic(this, ConjugationTestHelpTopic);
    setWindowTitle(QStringLiteral("Verb Conjugation"));
    setFont(BoldFont(8.25));

    lblHead_ =
        MakeLabel(this, QStringLiteral("lblHead"), QStringLiteral("Present Tense:"), 12, Qt::black);
    lblInfinitive_ = MakeLabel(this, QStringLiteral("lblInfinitive"), QStringLiteral("Infinitive"),
                               24, RightColour);

    auto* grid = new QGridLayout;
    for (int k = 0; k < 6; ++k) {
        const size_t i = static_cast<size_t>(k);
        persons_[i] = MakeLabel(this, QStringLiteral("Label%1").arg(k + 1),
                                QStringLiteral("L%1").arg(k + 1), 9.75);
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text%1").arg(k + 1));
        box->setFont(BoldFont(12));
        QPalette p = box->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        box->setPalette(p);
        // eventFilter() learns from these events which box had the focus and where its caret was;
        // without them the special keys would have no place to type.
        box->installEventFilter(this);
        boxes_[i] = box;
        // The right form for this row. Rows 0 to 5 give the names Label7 to Label12, following on
        // from the person labels Label1 to Label6.
        forms_[i] = MakeLabel(this, QStringLiteral("Label%1").arg(k + 7),
                              QStringLiteral("Label%1").arg(k + 7), 12, RightColour);
        forms_[i]->hide();
        grid->addWidget(persons_[i], k, 0);
        grid->addWidget(box, k, 1);
        grid->addWidget(forms_[i], k, 2);
    }
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 2);
    // Reserves width for the right forms even while all six of their labels are hidden.
    grid->setColumnMinimumWidth(2, 200);
    // The stored forms that were right only thanks to an option.
    lblExactly_ = MakeLabel(this, QStringLiteral("lblExactly"), QString(), 12, RightColour);
    KeepRoomWhenHidden(lblExactly_);
    lblExactly_->hide();

    // The counters, shown once a verb is judged.
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Frame1_ = frame;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(9.75);
    fixed.setBold(true);
    // The counts are padded with blanks, as in "  0", so they line up only in a fixed-width font;
    // it replaces the font that MakeLabel set.
    auto fixedLabel = [&](const QString& name, const QString& text, const QColor& colour) {
        QLabel* l = MakeLabel(frame, name, text, 9.75, colour);
        l->setFont(fixed);
        return l;
    };
    auto* Label13 =
        MakeLabel(frame, QStringLiteral("Label13"), QStringLiteral("Correct:"), 8.25, RightColour);
    auto* Label14 = MakeLabel(frame, QStringLiteral("Label14"), QStringLiteral("Incorrect:"), 8.25,
                              WrongColour);
    Label15_ = fixedLabel(QStringLiteral("Label15"), QStringLiteral("  0"), RightColour);
    Label16_ = fixedLabel(QStringLiteral("Label16"), QStringLiteral("  0"), WrongColour);
    Label17_ = fixedLabel(QStringLiteral("Label17"), QStringLiteral("  0%"), RightColour);
    Label18_ = fixedLabel(QStringLiteral("Label18"), QStringLiteral("  0%"), WrongColour);
    auto* counts = new QGridLayout(frame);
    counts->addWidget(Label13, 0, 0);
    counts->addWidget(Label15_, 0, 1);
    counts->addWidget(Label17_, 0, 2);
    counts->addWidget(Label14, 1, 0);
    counts->addWidget(Label16_, 1, 1);
    counts->addWidget(Label18_, 1, 2);
    frame->hide();

    auto* specialRow = new QHBoxLayout;
    for (int i = 0; i < 8; ++i) {
        QPushButton* key = MakeKey(this, QStringLiteral("SKey%1").arg(i + 1),
                                   QStringLiteral("K%1").arg(i + 1), EnterKey::Clicks);
        key->setFont(BoldFont(12));
        // The caption is read at the moment of the click, so the key types the character open()
        // gave it and not the one it was built with.
        connect(key, &QPushButton::clicked, this, [this, key] { insertIntoBox(key->text()); });
        specialKeys_[static_cast<size_t>(i)] = key;
        specialRow->addWidget(key);
    }
    specialRow->addStretch();

    cmdOK_ = MakeButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"), EnterKey::Clicks);
    cmdNext_ =
        MakeButton(this, QStringLiteral("cmdNext"), QStringLiteral("&Next"), EnterKey::Clicks);
    cmdQuit_ =
        MakeButton(this, QStringLiteral("cmdQuit"), QStringLiteral("&Quit"), EnterKey::Clicks);
    connect(cmdOK_, &QPushButton::clicked, this, &ConjugationTestWindow::judge);
    connect(cmdNext_, &QPushButton::clicked, this, &ConjugationTestWindow::next);
    connect(cmdQuit_, &QPushButton::clicked, this, &ConjugationTestWindow::quit);
    cmdCountRight_ = MakeButton(this, QStringLiteral("cmdCountRight"),
                                QStringLiteral("Count Last as &Right"), EnterKey::Clicks);
    KeepRoomWhenHidden(cmdCountRight_);
    cmdCountRight_->hide();
    connect(cmdCountRight_, &QPushButton::clicked, this, &ConjugationTestWindow::countLastAsRight);
    // The infinitive; once judged, the six right forms.
    speak_ = new SpeakButton(
        ctx_, this, [this] { return judged_ ? FormsSpeech(verb().Forms) : verb().Infinitive; });
    // OK and Next share one place: only one of them shows at a time.
    cmdNext_->hide();
    auto* commands = new QHBoxLayout;
    commands->addWidget(frame);
    commands->addStretch();
    commands->addWidget(cmdOK_, 0, Qt::AlignBottom);
    commands->addWidget(cmdNext_, 0, Qt::AlignBottom);
    commands->addWidget(cmdCountRight_, 0, Qt::AlignBottom);
    commands->addWidget(cmdQuit_, 0, Qt::AlignBottom);
    commands->addWidget(speak_->button(), 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblHead_);
    layout->addWidget(lblInfinitive_);
    layout->addLayout(grid);
    layout->addWidget(lblExactly_);
    layout->addLayout(specialRow);
    layout->addLayout(commands);
    layout->addStretch();

    // Focus order: the six boxes, OK, Quit, the special keys, Next.
    QWidget* previous = boxes_[0];
    // setTabOrder() links just two widgets, so each call hangs w behind the one before and makes
    // it the start of the next link. The order of the calls below is therefore the focus order.
    auto chain = [&](QWidget* w) {
        setTabOrder(previous, w);
        previous = w;
    };
    for (size_t i = 1; i < boxes_.size(); ++i)
        chain(boxes_[i]);
    chain(cmdOK_);
    chain(cmdQuit_);
    for (QPushButton* key : specialKeys_)
        chain(key);
    chain(cmdNext_);
    chain(cmdCountRight_);

    // Comes last because it writes to the labels and calls speak_, which must all exist by then.
    showVerb();
}

// The constructor has already put up the first verb, so what remains is the key captions, the
// place in the workspace and the focus.
ConjugationTestWindow* ConjugationTestWindow::open(AppContext& ctx, Session session) {
    auto* form = new ConjugationTestWindow(ctx, std::move(session));
    // Reads one entry of the library's SpecialKeys for each of the eight keys, so that list must
    // hold at least eight.
    for (size_t i = 0; i < form->specialKeys_.size(); ++i)
        form->specialKeys_[i]->setText(ctx.state.Library.SpecialKeys[i]);
    OpenChildWindow(ctx.shell, form, ChildPlacement::MaximizedNoSystemMenu);
    // When the focus arrives, eventFilter() sets currentBox_ to 1, which gives the special keys a
    // box to type into.
    form->boxes_[0]->setFocus();
    return form;
}

// If the current question carries no verb, a shared empty entry is returned, so callers get a
// valid reference and blank texts and need no null check.
const ConjugationEntry& ConjugationTestWindow::verb() const {
    static const ConjugationEntry none;
    const ConjugationEntry* asked = session_.current().verb();
    return asked ? *asked : none;
}

// The labels in forms_ are data as well as display: judge() reads the expected answers back from
// them. Any change to the text stored here, such as added decoration, would change what counts as
// right.
void ConjugationTestWindow::showVerb() {
    const AppState& s = ctx_.state;
    // questionNumber() counts from 0, so the first verb is announced as number 1.
    lblHead_->setText(ConjugationHeadLine(session_.questionNumber() + 1, session_.count()));
    Frame1_->hide();
    for (size_t i = 0; i < persons_.size(); ++i)
        persons_[i]->setText(s.Library.PersonLabels[i]);
    const ConjugationEntry& asked = verb();
    lblInfinitive_->setText(asked.Infinitive);
    for (size_t i = 0; i < forms_.size(); ++i) {
        forms_[i]->hide();
        forms_[i]->setText(asked.Forms[i]);
    }
    // Reset before announce(), so that the speech callback gives the infinitive and not the forms
    // the learner has yet to type.
    judged_ = false;
    speak_->announce();
}

void ConjugationTestWindow::judge() {
    // A hidden OK means this verb has been judged already, and judging it again would count its
    // forms twice. isHidden() asks about the button itself, so it does not depend on whether the
    // window is on screen.
    if (ended_ || cmdOK_->isHidden())
        return;
    const AnswerOptions options = AnswerOptionsOf(ctx_.state.Options);
    QStringList forgiven;
    overrulable_.clear();
    std::array<AnswerVerdict, 6> verdicts{};
    for (size_t i = 0; i < boxes_.size(); ++i) {
        // Position i stands for the same person in the boxes, the labels and the verdicts, so the
        // three must keep one order.
        const AnswerVerdict verdict =
            CheckAnswer(boxes_[i]->text(), forms_[i]->text(), AnswerKind::Form, options);
        verdicts[i] = verdict;
        if (verdict.Right) {
            setBoxColour(boxes_[i], RightColour);
            // A right answer leaves its row's form hidden, so a spelling accepted only through an
            // option is gathered here and shown in lblExactly_.
            if (verdict.forgiven())
                forgiven.append(forms_[i]->text());
        } else {
            setBoxColour(boxes_[i], WrongColour);
            forms_[i]->show();
            overrulable_.append(boxes_[i]);
        }
    }
    // Must come before showCounts(), which takes its numbers from the session.
    session_.answerForms(verdicts);
    lblExactly_->setText(ExactlyText(forgiven));
    lblExactly_->setVisible(!forgiven.isEmpty());
    // The session stays on this verb until next() is called, so the verbs answered are one more
    // than its index: on the third verb the index is 2 and 3 is passed.
    showCounts(session_.questionNumber() + 1);
    Frame1_->show();
    // Set before update(), so that the speech callback now yields the six forms.
    judged_ = true;
    speak_->update();
    // Hiding OK also bars judge() until next() shows it again for the following verb.
    cmdOK_->hide();
    cmdNext_->show();
    cmdCountRight_->setVisible(!overrulable_.isEmpty());
    cmdNext_->setFocus();
}

// The percentages are worked out from the session's counts and a number of verbs, not a number of
// forms; callers pass the verb just judged as included.
void ConjugationTestWindow::showCounts(int verbsAnswered) {
    Label15_->setText(ConjugationCountLabel(session_.rightCount()));
    Label16_->setText(ConjugationCountLabel(session_.wrongCount()));
    Label17_->setText(ConjugationPercentLabel(session_.rightCount(), verbsAnswered));
    Label18_->setText(ConjugationPercentLabel(session_.wrongCount(), verbsAnswered));
}

// Corrects the session first and then the screen. The number of verbs answered is the same as
// after judge(), since overruling changes the verdicts and adds no verb.
void ConjugationTestWindow::countLastAsRight() {
    if (ended_ || overrulable_.isEmpty())
        return;
    session_.countLastAsRight();
    // The right forms stay shown beside the boxes the learner overruled.
    for (QLineEdit* box : overrulable_)
        setBoxColour(box, RightColour);
    // With the list empty, a second call returns at the top, so one verb cannot be overruled
    // twice.
    overrulable_.clear();
    cmdCountRight_->hide();
    showCounts(session_.questionNumber() + 1);
    cmdNext_->setFocus();
}

// The session has to move on before showVerb(), which reads the current question from it. The
// typed answers and their colours stay on screen until this point, so the learner can compare them
// with the right forms.
void ConjugationTestWindow::next() {
    if (ended_)
        return;
    Frame1_->hide();
    overrulable_.clear();
    cmdCountRight_->hide();
    lblExactly_->hide();
    session_.next();
    if (session_.ended()) {
        // quit() closes the window, so nothing after it may touch the widgets.
        quit();
        return;
    }
    showVerb();
    cmdNext_->hide();
    cmdOK_->show();
    // Removes the right and wrong colours judge() left, or the next answers would be typed in
    // them.
    for (QLineEdit* box : boxes_) {
        box->clear();
        setBoxColour(box, Qt::black);
    }
    // Next had the focus; the first box takes it on.
    boxes_[0]->setFocus();
}

// Serves both the Quit button and the end of the last verb. A result without a score closes the
// window with no message and no offer to save.
void ConjugationTestWindow::quit() {
    if (ended_)
        return;
    // Set before the message box, so that a handler called while the box is open finds the test
    // ended and returns.
    ended_ = true;
    // A local copy, usable after CloseChildWindow(this) whatever becomes of the window's members.
    AppContext ctx = ctx_;
    const SessionResult result = session_.result(ctx.platform.today());
    if (result.hasScore()) {
        ctx.platform.messageBox(WithLeniencyLine(ConjugationScoreText(result.right, result.wrong),
                                                 result.leniency, ScoreUnit::Forms),
                                ConjugationScoreTitle, MsgIcon::Information, MsgButtons::Ok);
        OfferToSaveScore(ctx, result);
    }
    // Moved out of the window for the same reason, so the hold lasts until the window is closed
    // and is released just before the menus are enabled.
    MenuHold hold = std::move(hold_);
    CloseChildWindow(this);
    hold.release();
    EnableMainMenus(ctx.shell);
}

// Types into the box that last had the focus, at the caret saved when it lost it. currentBox_
// counts from 1, so 3 means boxes_[2]; 0 means that no box has had the focus yet, and nothing is
// typed.
void ConjugationTestWindow::insertIntoBox(const QString& s) {
    if (currentBox_ < 1 || currentBox_ > 6)
        return;
    QLineEdit* box = boxes_[static_cast<size_t>(currentBox_ - 1)];
    const EditedAnswer edited =
        InsertIntoAnswer(box->text(), caret_.position, caret_.selectionLength, s);
    box->setText(edited.text);
    box->setFocus();
    // Comes after setText(), which leaves the cursor at the end of the text.
    box->setCursorPosition(edited.caret);
}

bool ConjugationTestWindow::eventFilter(QObject* watched, QEvent* event) {
    for (size_t i = 0; i < boxes_.size(); ++i) {
        QLineEdit* box = boxes_[i];
        if (watched != box)
            continue;
        switch (event->type()) {
        case QEvent::FocusIn:
            // Not reset on FocusOut, so a special key clicked afterwards still knows which box was
            // left.
            currentBox_ = static_cast<int>(i) + 1;
            break;
        case QEvent::FocusOut:
            // Saves caret and selection while the box can still tell them, for insertIntoBox() to
            // use.
            caret_ = CaretOf(box);
            break;
        case QEvent::KeyPress:
            if (IsEnterKey(event)) {
                // ENTER moves on to the next box, from the last one to OK
                // (to Next, which stands in its place, once the verb is judged).
                if (i + 1 < boxes_.size())
                    boxes_[i + 1]->setFocus();
                else if (!cmdOK_->isHidden())
                    cmdOK_->setFocus();
                else
                    cmdNext_->setFocus();
                // The event ends here, so the box does not handle ENTER as well; other events go
                // on to the base class.
                return true;
            }
            break;
        default:
            break;
        }
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vb
