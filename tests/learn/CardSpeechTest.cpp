/*
 * Checks that the word and conjugation flashcard windows speak their cards, on a press of Speak or
 * by themselves when the option is on, and that speaking leaves the timer alone. Each test runs
 * once per window kind, opens a window on three cards, moves it by timer or buttons, and compares
 * what the scripted platform recorded with the expected texts. Options and installed voices have
 * to be set before the window opens, because it may speak its first card while opening.
 */
#include "learn/FlashcardWindow.h"
#include "learn/Flashcards.h"

#include "FakeShell.h"
#include "ScriptedPlatform.h"
#include "WidgetTest.h"
#include "base/AppContext.h"
#include "base/AppState.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace vb;
using namespace vb::test;

namespace {

struct Env {
    AppState state;
    ScriptedPlatform platform;
    FakeShell shell{state};
    AppContext ctx{state, platform, shell};

    Env() {
        state.Library.Header.LanguageName = QStringLiteral("German");
        DisableMainMenus(shell);
        shell.show();
    }

    // Opens the word cards (words) or the conjugation cards on three entries.
    FlashcardWindow* open(bool verbs) {
        std::vector<WordPair> words;
        std::vector<ConjugationEntry> conjugations(3);
        for (int i = 0; i < 3; ++i) {
            words.push_back(
                {QStringLiteral("english %1").arg(i), QStringLiteral("Wort %1").arg(i)});
            ConjugationEntry& e = conjugations[size_t(i)];
            e.Infinitive = QStringLiteral("verb%1").arg(i);
            for (int f = 0; f < 6; ++f)
                e.Forms[size_t(f)] = QStringLiteral("f%1").arg(f + 1);
        }
        SessionInfo info;
        info.title = QStringLiteral("Noun Review");
        info.language = state.Library.Header.LanguageName;
        info.mode = SessionMode::Review;
        if (verbs) {
            info.category = Category::Conjugations;
            OpenConjugationFlashcards(ctx,
                                      Session(info, VerbItems(conjugations, info.language), {}));
            return shell.findChild<FlashcardWindow*>(QStringLiteral("frmForm7"));
        }
        OpenWordFlashcards(
            ctx, Session(info, WordItems(words, info.language, info.category, info.direction), {}));
        return shell.findChild<FlashcardWindow*>(QStringLiteral("frmForm3"));
    }

    QStringList spoken() const {
        QStringList said;
        // German is the language of the review, so a text spoken in it stands alone. Any other
        // gets its language added, and a card said in the wrong language then fails the
        // comparison.
        for (const SpokenText& s : platform.spoken)
            said.append(s.language == QLatin1String("German") ? s.text
                                                              : s.text + " in " + s.language);
        return said;
    }
};

// Fires the timer by hand with its current id, so a test steps to the next card without waiting
// for the delay.
void tick(FlashcardWindow* w) {
    QTimerEvent event(w->timer()->timerId());
    QCoreApplication::sendEvent(w->timer(), &event);
}

// What card n says.
QString said(bool verbs, int n) {
    // A conjugation card is said as its infinitive, a full stop and the six forms with commas; a
    // word card says only the foreign word, not the English one.
    return verbs ? QStringLiteral("verb%1. f1, f2, f3, f4, f5, f6").arg(n)
                 : QStringLiteral("Wort %1").arg(n);
}

} // namespace

class CardSpeechTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Holds the rows for all tests here. Qt Test does not run slots ending in _data as tests, so
    // this one takes effect only through the _data slots that call it.
    void bothWindows_data() {
        QTest::addColumn<bool>("verbs");
        QTest::newRow("word cards") << false;
        QTest::newRow("conjugation cards") << true;
    }

    // Speak says the card shown; the cards go on stepping meanwhile.
    void speakSaysTheCardAndTheTimerRuns_data() { bothWindows_data(); }
    void speakSaysTheCardAndTheTimerRuns() {
        QFETCH(bool, verbs);
        Env env;
        FlashcardWindow* w = env.open(verbs);
        QVERIFY(w);
        auto* speak = named<QPushButton>(w, "cmdSpeak");
        QVERIFY(speak && speak->isEnabled());
        QCOMPARE(speak->text(), QString("S&peak"));
        // The option is off unless a test sets it, so neither opening the window nor the tick
        // below says anything by itself.
        QVERIFY(env.platform.spoken.isEmpty());
        QVERIFY(clickNamed(w, "cmdSpeak"));
        QVERIFY(w->timer()->isActive());
        tick(w);
        QVERIFY(clickNamed(w, "cmdSpeak"));
        QVERIFY(w->timer()->isActive());
        // Paused cards stay paused.
        QVERIFY(clickNamed(w, "Command1"));
        QVERIFY(clickNamed(w, "cmdSpeak"));
        QVERIFY(!w->timer()->isActive());
        QCOMPARE(env.spoken(), QStringList({said(verbs, 0), said(verbs, 1), said(verbs, 1)}));
    }

    // With the option on each new card is said as it shows; a card shown
    // again by the timer on the last card is not.
    void theOptionSaysEachNewCard_data() { bothWindows_data(); }
    void theOptionSaysEachNewCard() {
        QFETCH(bool, verbs);
        Env env;
        env.state.Options.SpeakForeignWords = true;
        FlashcardWindow* w = env.open(verbs);
        QCOMPARE(env.spoken(), QStringList({said(verbs, 0)}));
        // Three ticks from card 0 run 1, 2, 2, and the repeat of card 2 stays silent. cmdFirst
        // then brings back card 0, which counts as new although it was said before.
        tick(w);
        tick(w);
        tick(w); // the last card stays
        QVERIFY(clickNamed(w, "cmdFirst"));
        QCOMPARE(env.spoken(),
                 QStringList({said(verbs, 0), said(verbs, 1), said(verbs, 2), said(verbs, 0)}));
        QVERIFY(w->timer()->isActive());
    }

    void noVoice_data() { bothWindows_data(); }
    void noVoice() {
        QFETCH(bool, verbs);
        Env env;
        env.platform.voices = {QStringLiteral("Spanish"), QStringLiteral("French")};
        env.state.Options.SpeakForeignWords = true;
        FlashcardWindow* w = env.open(verbs);
        auto* speak = named<QPushButton>(w, "cmdSpeak");
        QVERIFY(!speak->isEnabled());
        QCOMPARE(speak->toolTip(),
                 QString("No German voice is installed (Debian: speech-dispatcher-espeak-ng)"));
        tick(w);
        QVERIFY(env.platform.spoken.isEmpty());
        QCOMPARE(w->card(), 1);
        QVERIFY(w->timer()->isActive());
    }

    void accessKeysDoNotClash_data() { bothWindows_data(); }
    void accessKeysDoNotClash() {
        QFETCH(bool, verbs);
        Env env;
        FlashcardWindow* w = env.open(verbs);
        const QStringList keys = accessKeys(w);
        // P comes from S&peak, Q from the Quit button and S from the delay caption. Two buttons
        // with one letter would make the key move the focus between them instead of pressing one.
        QCOMPARE(keys, QStringList({"P", "Q", "S"}));
    }
};

QTEST_MAIN(CardSpeechTest)
#include "CardSpeechTest.moc"
