/*
 * Shows the score of a word test with the words to study, and leads on to flashcards or a new
 * library. load() copies the missed pairs into missed_, which the list and the saving share, while
 * the review is built from the whole result. There are two ways out: Done, Esc or the frame give
 * the menus back through giveBack, while Review carries the hold on to the flashcards. Both set
 * ended_ before closing, which keeps closeEvent from giving the menus back a second time. Saving
 * leaves the window open.
 */
#include "quiz/QuizResultsWindow.h"

#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/Platform.h"
#include "base/Shell.h"
#include "learn/Flashcards.h"
#include "library/NewLibraryName.h"
#include "quiz/QuizRules.h"
#include "widgets/HelpKey.h"
#include "widgets/Widgets.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace vb {

QuizResultsWindow::QuizResultsWindow(AppContext ctx, SessionResult result, MenuHold hold,
                                     QWidget* parent)
    : QDialog(parent), ctx_(ctx), result_(std::move(result)), hold_(std::move(hold)) {
    setObjectName(QStringLiteral("frmResults"));
    SetHelpTopic(this, ResultsHelpTopic);
    setWindowTitle(QStringLiteral("Quiz Results"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(BoldFont(8.25));

    // This text and those of the next three labels are replaced by load() before the window is
    // shown.
    lblCorrect_ = MakeLabel(this, QStringLiteral("lblCorrect"), QStringLiteral("Correct: 53"), 12,
                            RightColour);
    lblWrong_ = MakeLabel(this, QStringLiteral("lblWrong"), QStringLiteral("Incorrect: 47"), 12,
                          WrongColour);
    lblPerCorr_ =
        MakeLabel(this, QStringLiteral("lblPerCorr"), QStringLiteral("53%"), 13.5, RightColour);
    lblPerWrong_ =
        MakeLabel(this, QStringLiteral("lblPerWrong"), QStringLiteral("47%"), 13.5, WrongColour);
    QLabel* heading =
        MakeLabel(this, QStringLiteral("Label1"), QStringLiteral("Words to Study"), 9.75);
    heading->setFrameShape(QFrame::Box);
    heading->setAlignment(Qt::AlignCenter);

    List1_ = new QListWidget(this);
    List1_->setObjectName(QStringLiteral("List1"));
    List1_->setFont(BoldFont(9.75));
    // Keeps the words in the order of the test result.
    List1_->setSortingEnabled(false);
    QPalette p = List1_->palette();
    p.setColor(QPalette::Base, QColor(0, 128, 128));
    p.setColor(QPalette::Text, Qt::white);
    List1_->setPalette(p);

    cmdFlash_ =
        MakeButton(this, QStringLiteral("cmdFlash"), QStringLiteral("&Review"), EnterKey::Clicks);
    cmdOK_ = MakeButton(this, QStringLiteral("cmdOK"), QStringLiteral("&Done"), EnterKey::Clicks);
    connect(cmdFlash_, &QPushButton::clicked, this, &QuizResultsWindow::review);
    connect(cmdOK_, &QPushButton::clicked, this, [this] { done(); });
    cmdSaveLibrary_ = MakeButton(this, QStringLiteral("cmdSaveLibrary"),
                                 QStringLiteral("Save as &Library..."), EnterKey::Clicks);
    connect(cmdSaveLibrary_, &QPushButton::clicked, this, &QuizResultsWindow::saveLibrary);

    auto* counts = new QGridLayout;
    counts->addWidget(lblCorrect_, 0, 0);
    counts->addWidget(lblPerCorr_, 0, 1, Qt::AlignRight);
    counts->addWidget(lblWrong_, 1, 0);
    counts->addWidget(lblPerWrong_, 1, 1, Qt::AlignRight);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdFlash_);
    buttons->addWidget(cmdSaveLibrary_);
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(counts);
    layout->addWidget(heading);
    layout->addWidget(List1_, 1);
    layout->addLayout(buttons);
    resize(360, 420);

    load();
}

// winId() forces the native window into being while it is still hidden; before that there is no
// frame whose size could be counted in centring.
QuizResultsWindow* QuizResultsWindow::open(AppContext& ctx, SessionResult result, MenuHold hold) {
    auto* w =
        new QuizResultsWindow(ctx, std::move(result), std::move(hold), ctx.shell.mainWindow());
    // Placed before it is shown, its frame counted.
    w->winId();
    CentreOverOwner(w);
    w->show();
    return w;
}

void QuizResultsWindow::load() {
    const int total = result_.right + result_.wrong;
    lblCorrect_->setText(ResultsCountText(QStringLiteral("Correct: "), result_.right));
    lblWrong_->setText(ResultsCountText(QStringLiteral("Incorrect: "), result_.wrong));
    lblPerCorr_->setText(ResultsPercentText(result_.right, total));
    lblPerWrong_->setText(ResultsPercentText(result_.wrong, total));
    // Review depends on the count of wrong answers, Save as Library on the pairs actually
    // collected. Without a wrong answer missed_ stays empty and both buttons are hidden.
    cmdFlash_->setVisible(result_.wrong > 0);
    if (result_.wrong > 0) {
        missed_ = MissedWordsOf(result_);
        for (const WordPair& w : missed_.entries)
            List1_->addItem(w.Foreign);
    }
    cmdSaveLibrary_->setVisible(!missed_.entries.isEmpty());
}

void QuizResultsWindow::done() {
    if (ended_)
        return;
    // Runs before close(), so that closeEvent finds ended_ set and only accepts the event.
    giveBack();
    close();
}

void QuizResultsWindow::giveBack() {
    ended_ = true;
    // This window's own hold is let go before the menus are enabled.
    hold_.release();
    EnableMainMenus(ctx_.shell);
    List1_->clear();
}

void QuizResultsWindow::review() {
    if (ended_)
        return;
    // Set by hand instead of through giveBack, which would release the hold that the flashcards
    // are to take over.
    ended_ = true;
    // All that the flashcards need is moved or copied into locals first, because closing this
    // window also deletes it.
    AppContext ctx = ctx_;
    Session review = MissedWordsReview(result_);
    MenuHold hold = std::move(hold_);
    close();
    OpenWordFlashcards(ctx, std::move(review), std::move(hold));
}

void QuizResultsWindow::saveLibrary() {
    if (ended_)
        return;
    Platform& platform = ctx_.platform;
    const QString typed = platform.inputBox(LibraryNamePrompt, LibraryNameTitle, QString());
    // The busy state covers only the checks and the write; it is off again before the message
    // waits for the user. missed_ is not changed, so after a refusal the button can be used again
    // with another name.
    platform.setBusy(true);
    const SaveAsLibraryOutcome outcome = SaveMissedWords(
        missed_, typed, platform.files(), ctx_.state.Program.DataFolder, platform.today());
    platform.setBusy(false);
    platform.messageBox(outcome.text, outcome.title, outcome.icon, MsgButtons::Ok);
}

void QuizResultsWindow::keyPressEvent(QKeyEvent* event) {
    // A button with the focus takes Enter itself; the list leaves it alone.
    if (IsEnterKey(event))
        return;
    // Esc is handled here: QDialog turns it into reject(), which calls the overridden done(int)
    // and so ends like Done.
    QDialog::keyPressEvent(event);
}

void QuizResultsWindow::closeEvent(QCloseEvent* event) {
    if (!ended_)
        giveBack();
    // The handler of QDialog is not called. It would go through reject() to done(), which returns
    // at once when ended_ is set, and the window, still visible, would refuse to close.
    event->accept();
}

} // namespace vb
