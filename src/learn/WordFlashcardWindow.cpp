/*
 * Lays out a card with the foreign text above the English one and fills it from the session
 * whenever the base class asks for a card. The constructor builds the labels and the button row
 * before it starts the review, because the first card is written into them. Leaving passes through
 * a print question that covers the whole session.
 */
#include "learn/WordFlashcardWindow.h"

#include "base/AppState.h"
#include "base/Platform.h"
#include "learn/CardRules.h"
#include "learn/WordList.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <utility>
#include <vector>

namespace vb {

namespace {

// An item without a word pair gives an empty pair, so the card stays blank and no null pointer is
// followed.
WordPair wordOf(const Session& session, int index) {
    const WordPair* word = session.item(index).word();
    return word ? *word : WordPair{};
}

} // namespace

WordFlashcardWindow::WordFlashcardWindow(const AppContext& ctx, Session session, MenuHold hold)
    : FlashcardWindow(ctx, QStringLiteral("frmForm3"), std::move(session), std::move(hold)) {
    Label5_ = cardLabel(QStringLiteral("Label5"), 12, false, this);
    Label5_->setAlignment(Qt::AlignCenter);
    Label1_ = cardLabel(QStringLiteral("Label1"), font().pointSizeF(), false, this);
    Label2_ = cardLabel(QStringLiteral("Label2"), font().pointSizeF(), false, this);
    // cardLabel makes its text bold; the weight is taken off again for these two tags.
    for (QLabel* tag : {Label1_, Label2_}) {
        QFont f = tag->font();
        f.setBold(false);
        tag->setFont(f);
        tag->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    Label3_ = cardLabel(QStringLiteral("Label3"), 24, true, this);
    Label4_ = cardLabel(QStringLiteral("Label4"), 24, true, this);
    Label6_ = new QLabel(this);
    Label6_->setObjectName(QStringLiteral("Label6"));

    auto* card = new QGridLayout;
    card->addWidget(Label1_, 0, 0);
    card->addWidget(Label3_, 0, 1);
    card->addWidget(Label2_, 1, 0);
    card->addWidget(Label4_, 1, 1);
    card->setColumnStretch(1, 1);
    card->setVerticalSpacing(24);
    for (QLabel* box : {Label3_, Label4_})
        box->setMinimumHeight(80);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label5_);
    layout->addStretch(1);
    layout->addLayout(card);
    layout->addStretch(1);
    layout->addWidget(buildButtonRow(Label6_));

    Label1_->setText(session_.info().language + QStringLiteral(": "));
    Label2_->setText(QStringLiteral("English: "));
    // Must stay last: showCard writes to Label5_, Label3_ and Label4_, which hold no valid pointer
    // until the lines above have set them.
    startReview();
}

void WordFlashcardWindow::showCard(int index) {
    const WordPair word = wordOf(session_, index);
    Label5_->setText(CardCounterText(session_.info().title, index, session_.count()));
    Label3_->setText(word.Foreign);
    Label4_->setText(word.English);
    // The size follows from the length of the text, so this comes after setText. Each box gets its
    // own size.
    for (QLabel* box : {Label3_, Label4_}) {
        QFont f = box->font();
        f.setPointSizeF(CardFontPoints(box->text().size()));
        box->setFont(f);
    }
}

void WordFlashcardWindow::beforeLeaving() {
    if (ctx_.platform.messageBox(PrintQuestionText(), PrintQuestionTitle(), MsgIcon::Question,
                                 MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // Collected from the session and not from the cards seen, so words the user never reached are
    // printed too.
    std::vector<WordPair> words;
    for (int i = 0; i < session_.count(); ++i)
        words.push_back(wordOf(session_, i));
    if (const Status printed = PrintWordList(session_.info().language, words, ctx_.platform);
        !printed)
        ctx_.platform.messageBox(printed.error(), PrintQuestionTitle(), MsgIcon::Exclamation,
                                 MsgButtons::Ok);
}

QString WordFlashcardWindow::cardSpeech(int index) const {
    return wordOf(session_, index).Foreign;
}

} // namespace vb
