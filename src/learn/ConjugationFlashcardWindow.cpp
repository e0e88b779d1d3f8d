/*
 * Lays out a verb card and fills it from the session whenever the base class asks. The constructor
 * builds the labels, hands the pause label to the base class's button row and starts the review
 * last. From then on the base class chooses the card and calls showCard to draw it and cardSpeech
 * to get its spoken text.
 */
#include "learn/ConjugationFlashcardWindow.h"

#include "base/AppState.h"
#include "base/Speech.h"
#include "learn/CardRules.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <utility>

namespace vb {

namespace {

QLabel* headLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    l->setPalette(p);
    return l;
}

// An item that holds no verb yields an empty entry, so the card shows blank fields and no null
// pointer is followed.
ConjugationEntry verbOf(const Session& session, int index) {
    const ConjugationEntry* verb = session.item(index).verb();
    return verb ? *verb : ConjugationEntry{};
}

} // namespace

ConjugationFlashcardWindow::ConjugationFlashcardWindow(const AppContext& ctx, Session session,
                                                       MenuHold hold)
    : FlashcardWindow(ctx, QStringLiteral("frmForm7"), std::move(session), std::move(hold)) {
    Label7_ = cardLabel(QStringLiteral("Label7"), 12, false, this);
    Label7_->setAlignment(Qt::AlignCenter);
    lblInf_ = cardLabel(QStringLiteral("lblInf"), 24, false, this);
    lblInf_->setAlignment(Qt::AlignCenter);
    QPalette red = lblInf_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblInf_->setPalette(red);
    // Only created and named here; buildButtonRow moves it into the button row and sets its
    // colour, alignment and text format.
    lblPaused_ = new QLabel(this);
    lblPaused_->setObjectName(QStringLiteral("lblPaused"));

    auto* grid = new QGridLayout;
    grid->addWidget(headLabel(QStringLiteral("Label11"), QStringLiteral("Singular"), this), 0, 1);
    grid->addWidget(headLabel(QStringLiteral("Label12"), QStringLiteral("Plural"), this), 0, 2);
    grid->addWidget(headLabel(QStringLiteral("Label8"), QStringLiteral("1st"), this), 1, 0);
    grid->addWidget(headLabel(QStringLiteral("Label9"), QStringLiteral("2nd"), this), 2, 0);
    grid->addWidget(headLabel(QStringLiteral("Label10"), QStringLiteral("3rd"), this), 3, 0);
    for (int i = 0; i < 6; ++i) {
        // Names run from Label1 to Label6 while the index runs from 0. Index 4, the fifth form,
        // becomes Label5 in row 2, column 2: 2nd person plural.
        QLabel* box = cardLabel(QStringLiteral("Label%1").arg(i + 1), 18, true, this);
        box->setMinimumHeight(56);
        // Forms 1 to 3 fill the Singular column, 4 to 6 the Plural column.
        grid->addWidget(box, 1 + i % 3, 1 + i / 3);
        forms_[static_cast<size_t>(i)] = box;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setVerticalSpacing(16);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label7_);
    layout->addStretch(1);
    layout->addWidget(lblInf_);
    layout->addSpacing(16);
    layout->addLayout(grid);
    layout->addStretch(1);
    layout->addWidget(buildButtonRow(lblPaused_));

    // This has to come last: it calls showCard at once, which writes to the labels above, and it
    // sets up buttons that buildButtonRow creates. It also cannot move into the base constructor,
    // where a virtual call would not yet reach this class's showCard.
    startReview();
}

// The index is 0-based, and CardCounterText adds the one for display.
void ConjugationFlashcardWindow::showCard(int index) {
    const ConjugationEntry verb = verbOf(session_, index);
    Label7_->setText(CardCounterText(ConjugationCardTitle(), index, session_.count()));
    lblInf_->setText(verb.Infinitive);
    for (size_t i = 0; i < forms_.size(); ++i)
        forms_[i]->setText(verb.Forms[i]);
}

// Reads the verb from the session again and not from the labels, so the speech depends only on the
// index passed in.
QString ConjugationFlashcardWindow::cardSpeech(int index) const {
    const ConjugationEntry verb = verbOf(session_, index);
    return ConjugationSpeech(verb.Infinitive, verb.Forms);
}

} // namespace vb
