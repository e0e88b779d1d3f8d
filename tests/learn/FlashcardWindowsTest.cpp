/*
 * Drives the word and conjugation flashcard windows as a user would, by button clicks, the Escape
 * key and timer ticks, and checks the labels, buttons, timer and main menus that result. A test
 * fills the lists in Env, opens a window from them, acts on it, then reads widgets by object name
 * or the calls the scripted platform recorded. Lists and settings have to be in place before the
 * window opens, and scripted answers before the click that asks for them. No test waits for real
 * time: timer events and the deletion of closed windows are delivered by hand.
 */
#include "learn/FlashcardWindow.h"
#include "learn/Flashcards.h"
#include "learn/WordList.h"

#include "FakeShell.h"
#include "ScriptedPlatform.h"
#include "WidgetTest.h"
#include "base/AppContext.h"
#include "base/AppState.h"

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace vb;
using vb::test::clickNamed;
using vb::test::named;

namespace {

// One run of the program around the window under test.
struct Env {
    // The order of these members counts: shell is built from state, and ctx from all three, so
    // each has to be declared after what it uses. Destruction runs the other way round, so the
    // shell and the windows inside it go before the platform and the state.
    AppState state;
    test::ScriptedPlatform platform;
    test::FakeShell shell{state};
    AppContext ctx{state, platform, shell};
    QList<WordPair> wordList;
    QList<ConjugationEntry> verbList;

    // Starting with the menus disabled gives Quit something to undo: the quit test finds them all
    // enabled afterwards.
    Env() {
        state.Library.Header.LanguageName = QStringLiteral("Spanish");
        DisableMainMenus(shell);
        shell.show();
    }

    // Refills the list rather than adding to it. The number in each text is the zero-based card
    // number, so a label such as foreign 2 tells which card is showing.
    void words(int count) {
        wordList.clear();
        for (int i = 0; i < count; ++i)
            wordList.append(
                {QStringLiteral("english %1").arg(i), QStringLiteral("foreign %1").arg(i)});
    }

    void verbs(int count) {
        verbList.clear();
        for (int i = 0; i < count; ++i) {
            ConjugationEntry e;
            e.Infinitive = QStringLiteral("verb %1").arg(i);
            for (int f = 0; f < 6; ++f)
                e.Forms[size_t(f)] = QStringLiteral("form %1.%2").arg(i).arg(f + 1);
            verbList.append(e);
        }
    }

    // The review a Learn command hands the window.
    Session review(Category category) const {
        SessionInfo info;
        info.title = QStringLiteral("Noun Review");
        info.language = state.Library.Header.LanguageName;
        info.category = category;
        info.mode = SessionMode::Review;
        // The ranges are copied into new lists here, so a change to wordList or verbList after
        // this call does not reach the cards of a window already open.
        return Session(info,
                       category == Category::Conjugations
                           ? VerbItems({verbList.begin(), verbList.end()}, info.language)
                           : WordItems({wordList.begin(), wordList.end()}, info.language, category,
                                       info.direction),
                       {});
    }

    FlashcardWindow* openWords() {
        OpenWordFlashcards(ctx, review(Category::Nouns));
        return shell.findChild<FlashcardWindow*>(QStringLiteral("frmForm3"));
    }

    FlashcardWindow* openVerbs() {
        OpenConjugationFlashcards(ctx, review(Category::Conjugations));
        return shell.findChild<FlashcardWindow*>(QStringLiteral("frmForm7"));
    }
};

// A missing label gives a marker text instead of a crash, and the marker keeps it apart from a
// label that is present but empty, as several tests expect of the pause label.
QString text(QObject* w, const QString& name) {
    auto* l = named<QLabel>(w, name);
    return l ? l->text() : QStringLiteral("<no %1>").arg(name);
}

QString caption(QObject* w, const QString& name) {
    auto* b = named<QPushButton>(w, name);
    return b ? b->text() : QStringLiteral("<no %1>").arg(name);
}

// One tick of the window's timer, as the event loop would deliver it when
// the period ends.
void tick(FlashcardWindow* w) {
    // The event goes straight to the timer and is handled before sendEvent returns. QTimer answers
    // only to its current id, which can change when it is started again, so the id is read at each
    // call.
    QTimerEvent event(w->timer()->timerId());
    QCoreApplication::sendEvent(w->timer(), &event);
}

// The buttons that show, left to right.
QStringList shownButtons(QObject* w) {
    QStringList shown;
    // The order of the result comes from this list, not from positions on the screen. cmdSpeak is
    // left out, so comparisons against the result say nothing about it.
    for (const char* name : {"cmdFirst", "cmdLast", "cmdNext", "Command1", "cmdTime", "cmdQuit"}) {
        auto* b = named<QPushButton>(w, QString::fromLatin1(name));
        // isHidden asks whether the button itself is hidden; isVisible would also depend on the
        // windows around it. A button that does not exist counts as not shown.
        if (b && !b->isHidden())
            shown << QString::fromLatin1(name);
    }
    return shown;
}

double points(QObject* w, const QString& name) {
    return named<QLabel>(w, name)->font().pointSizeF();
}

// Lets the closed window go.
void settle() {
    // A window released with deleteLater is destroyed only when its DeferredDelete event is
    // handled, which would normally need control to return to an event loop. Sending those events
    // by hand, for all receivers, makes the deletion happen now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const QStringList AllButtons{"cmdFirst", "cmdLast", "cmdNext", "Command1", "cmdTime", "cmdQuit"};
const QStringList NoSteps{"Command1", "cmdTime", "cmdQuit"};

} // namespace

class FlashcardWindowsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wordWindowOpensOnCardZero() {
        Env env;
        env.state.Settings.CardSeconds = 7;
        env.words(3);
        FlashcardWindow* w = env.openWords();
        QVERIFY(w);
        auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
        QVERIFY(frame);
        QCOMPARE(env.shell.workspace()->subWindowList().size(), 1);
        QVERIFY(frame->isMaximized());
        QCOMPARE(w->windowTitle(), QStringLiteral("FlashCard"));
        QVERIFY(!(frame->windowFlags() & Qt::WindowSystemMenuHint));

        QCOMPARE(w->card(), 0);
        QCOMPARE(text(w, "Label1"), QStringLiteral("Spanish: "));
        QCOMPARE(text(w, "Label2"), QStringLiteral("English: "));
        QCOMPARE(text(w, "Label3"), QStringLiteral("foreign 0"));
        QCOMPARE(text(w, "Label4"), QStringLiteral("english 0"));
        QCOMPARE(text(w, "Label5"), QStringLiteral("Noun Review ( 1 of  3)"));
        QCOMPARE(text(w, "Label6"), QString());
        QCOMPARE(caption(w, "cmdFirst"), QStringLiteral("<<<"));
        QCOMPARE(caption(w, "cmdLast"), QStringLiteral("<"));
        QCOMPARE(caption(w, "cmdNext"), QStringLiteral(">"));
        QCOMPARE(caption(w, "Command1"), QStringLiteral("lll"));
        QCOMPARE(caption(w, "cmdTime"), QStringLiteral(" 7 &Seconds"));
        QCOMPARE(caption(w, "cmdQuit"), QStringLiteral("&Quit"));
        QCOMPARE(w->timer()->objectName(), QStringLiteral("Timer1"));
        QCOMPARE(w->timer()->interval(), 7000);
        QVERIFY(w->timer()->isActive());
        QVERIFY(env.shell.allMenusDisabled());
    }

    // A word is shown as it stands, never as markup.
    void cardTextIsPlain() {
        Env env;
        env.words(1);
        env.wordList[0] = {QStringLiteral("<b>bold</b> & co"), QStringLiteral("R&D")};
        FlashcardWindow* w = env.openWords();
        // QLabel's default format guesses from the text and would treat the English side here as
        // rich text. text() returns the string as it was set in either case, so the format has to
        // be checked by itself.
        for (const char* name : {"Label3", "Label4"})
            QCOMPARE(named<QLabel>(w, name)->textFormat(), Qt::PlainText);
        QCOMPARE(text(w, "Label3"), QStringLiteral("R&D"));
    }

    // Each button, pressed on a card of a review of `count`, and what shows then.
    void stepping_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("presses"); // button names, or "tick"
        QTest::addColumn<int>("card");
        QTest::addColumn<QStringList>("shown");
        // The window is on card 0 before any press, so three cards need two steps to reach card 2,
        // and further ticks stay there. cmdLast goes back one card, not to the end: tick, tick,
        // cmdLast runs 0, 1, 2, 1. cmdFirst gets from card 2 to 0 in one press.
        QTest::newRow("one card") << 1 << QStringList{} << 0 << NoSteps;
        QTest::newRow("one card, ticks stay") << 1 << QStringList{"tick", "tick"} << 0 << NoSteps;
        QTest::newRow("first of three")
            << 3 << QStringList{} << 0 << QStringList{"cmdNext", "Command1", "cmdTime", "cmdQuit"};
        QTest::newRow("next") << 3 << QStringList{"cmdNext"} << 1 << AllButtons;
        QTest::newRow("tick steps like next") << 3 << QStringList{"tick"} << 1 << AllButtons;
        QTest::newRow("last card hides next")
            << 3 << QStringList{"cmdNext", "cmdNext"} << 2
            << QStringList{"cmdFirst", "cmdLast", "Command1", "cmdTime", "cmdQuit"};
        QTest::newRow("last card stays on ticks")
            << 3 << QStringList{"tick", "tick", "tick", "tick"} << 2
            << QStringList{"cmdFirst", "cmdLast", "Command1", "cmdTime", "cmdQuit"};
        QTest::newRow("previous from card 1 to card 0")
            << 3 << QStringList{"cmdNext", "cmdLast"} << 0
            << QStringList{"cmdNext", "Command1", "cmdTime", "cmdQuit"};
        QTest::newRow("previous from the last card")
            << 3 << QStringList{"tick", "tick", "cmdLast"} << 1 << AllButtons;
        QTest::newRow("first from the last card")
            << 3 << QStringList{"tick", "tick", "cmdFirst"} << 0
            << QStringList{"cmdNext", "Command1", "cmdTime", "cmdQuit"};
        QTest::newRow("buttons step while paused")
            << 3 << QStringList{"Command1", "cmdNext", "cmdNext"} << 2
            << QStringList{"cmdFirst", "cmdLast", "Command1", "cmdTime", "cmdQuit"};
    }
    void stepping() {
        QFETCH(int, count);
        QFETCH(QStringList, presses);
        QFETCH(int, card);
        QFETCH(QStringList, shown);
        // Both windows have to step alike, so each row runs on both. Each turn has an Env of its
        // own, and a window or setting left from the first cannot reach the second.
        for (bool verbs : {false, true}) {
            Env env;
            verbs ? env.verbs(count) : env.words(count);
            FlashcardWindow* w = verbs ? env.openVerbs() : env.openWords();
            QVERIFY(w);
            for (const QString& press : presses) {
                if (press == QLatin1String("tick"))
                    tick(w);
                else
                    QVERIFY2(clickNamed(w, press), qPrintable(press));
            }
            // The number, the buttons and the labels are checked separately, since a window could
            // move its number and leave old text behind. The counter prints card + 1, so card 2 of
            // 3 reads 3 of 3.
            QCOMPARE(w->card(), card);
            QCOMPARE(shownButtons(w), shown);
            if (verbs) {
                QCOMPARE(text(w, "lblInf"), QStringLiteral("verb %1").arg(card));
                QCOMPARE(text(w, "Label7"),
                         QStringLiteral("Verb Conjugation ( %1 of  %2)").arg(card + 1).arg(count));
            } else {
                QCOMPARE(text(w, "Label3"), QStringLiteral("foreign %1").arg(card));
                QCOMPARE(text(w, "Label4"), QStringLiteral("english %1").arg(card));
                QCOMPARE(text(w, "Label5"),
                         QStringLiteral("Noun Review ( %1 of  %2)").arg(card + 1).arg(count));
            }
        }
    }

    // A button step leaves the timer's period alone: it neither stops nor
    // restarts it.
    void buttonStepKeepsTimerRunning() {
        Env env;
        env.words(3);
        FlashcardWindow* w = env.openWords();
        // Starting a running QTimer again registers it under another id, so an unchanged id shows
        // that the current period went on. isActive alone could not tell a restart from a timer
        // left alone.
        const int id = w->timer()->timerId();
        QVERIFY(clickNamed(w, "cmdNext"));
        QVERIFY(w->timer()->isActive());
        QCOMPARE(w->timer()->timerId(), id);
    }

    void escapePressesPrevious() {
        Env env;
        env.words(3);
        FlashcardWindow* w = env.openWords();
        QVERIFY(clickNamed(w, "cmdNext"));
        QVERIFY(clickNamed(w, "cmdNext"));
        // The key is sent to the pause button, so Escape has to work from a button other than
        // cmdLast. The two steps lead to card 2, and Escape goes back to 1.
        QTest::keyClick(named<QPushButton>(w, "Command1"), Qt::Key_Escape);
        QCOMPARE(w->card(), 1);
    }

    void pauseAndResume() {
        for (const char* windowName : {"frmForm3", "frmForm7"}) {
            Env env;
            env.words(2);
            const bool verbs = QByteArray(windowName) == "frmForm7";
            FlashcardWindow* w = verbs ? env.openVerbs() : env.openWords();
            // The pause label has a different object name in each window, while the pause button
            // is Command1 in both and undoes itself on the second press.
            const char* pauseLabel = verbs ? "lblPaused" : "Label6";
            QVERIFY(clickNamed(w, "Command1"));
            QVERIFY(!w->timer()->isActive());
            QCOMPARE(text(w, pauseLabel), QStringLiteral("paused"));
            QVERIFY(clickNamed(w, "Command1"));
            QVERIFY(w->timer()->isActive());
            QCOMPARE(text(w, pauseLabel), QString());
        }
    }

    void fontSizesFollowTextLength_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<double>("points");
        QTest::newRow("19") << 19 << 24.0;
        QTest::newRow("20") << 20 << 18.0;
        QTest::newRow("29") << 29 << 18.0;
        QTest::newRow("30") << 30 << 13.5;
        QTest::newRow("39") << 39 << 13.5;
        QTest::newRow("40") << 40 << 12.0;
    }
    // The foreign text of each length on card 1 beside a short English
    // text; card 0 is long, so the sizes are set anew on every card.
    void fontSizesFollowTextLength() {
        QFETCH(int, length);
        QFETCH(double, points);
        Env env;
        env.words(2);
        // Forty-five characters give both labels 12 points at first. On card 1 the short English
        // text has to grow back to 24 while the foreign text takes its own size, so the two labels
        // are sized independently and nothing carries over.
        env.wordList[0] = {QString(45, QLatin1Char('e')), QString(45, QLatin1Char('f'))};
        env.wordList[1] = {QStringLiteral("cat"), QString(length, QLatin1Char('f'))};
        FlashcardWindow* w = env.openWords();
        QCOMPARE(::points(w, "Label3"), 12.0);
        QCOMPARE(::points(w, "Label4"), 12.0);
        QVERIFY(clickNamed(w, "cmdNext"));
        QCOMPARE(::points(w, "Label3"), points);
        QCOMPARE(::points(w, "Label4"), 24.0);
        QVERIFY(named<QLabel>(w, "Label3")->font().bold());
    }

    // The delay box, in both windows: clamped, rounded, and a full period of
    // the new length begins; an answer that is not a number sets 10 for later
    // windows but leaves this window's timer and caption as they were.
    void delay_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("answer");
        // The seconds column is the setting kept for later windows, while interval and caption
        // belong to the open window. They part ways on a refused answer: starting from 7, abc
        // leaves 7000 ms and the old caption here but puts 10 in the setting. Cancel arrives as an
        // empty answer and is refused likewise, message included.
        QTest::addColumn<int>("seconds");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("illegal");
        for (const char* window : {"frmForm3", "frmForm7"}) {
            // The row is handed back as a pointer because a lambda's deduced return type drops the
            // reference, and QTestData cannot be copied. The window name in the tag keeps the rows
            // of the two windows apart.
            const auto row = [&](const char* name) {
                return &QTest::addRow("%s %s", window, name);
            };
            *row("0.3") << window << "0.3" << 1 << 1000 << " 1 &Second" << false;
            *row("2.5") << window << "2.5" << 3 << 3000 << " 3 &Seconds" << false;
            *row("75") << window << "75" << 60 << 60000 << " 60 &Seconds" << false;
            *row("abc") << window << "abc" << 10 << 7000 << " 7 &Seconds" << true;
            *row("Cancel") << window << "" << 10 << 7000 << " 7 &Seconds" << true;
        }
    }
    void delay() {
        QFETCH(QString, window);
        QFETCH(QString, answer);
        QFETCH(int, seconds);
        QFETCH(int, interval);
        QFETCH(QString, caption);
        QFETCH(bool, illegal);
        Env env;
        env.state.Settings.CardSeconds = 7;
        env.words(3);
        env.verbs(3);
        FlashcardWindow* w =
            window == QLatin1String("frmForm7") ? env.openVerbs() : env.openWords();
        env.platform.inputAnswers << answer;
        QVERIFY(clickNamed(w, "cmdTime"));

        QCOMPARE(env.platform.inputs.size(), 1);
        QCOMPARE(env.platform.inputs[0].prompt, QStringLiteral("Set Timer Delay"));
        QCOMPARE(env.platform.inputs[0].title, QStringLiteral("Enter Seconds: "));
        QCOMPARE(env.state.Settings.CardSeconds, seconds);
        QCOMPARE(w->timer()->interval(), interval);
        QCOMPARE(::caption(w, "cmdTime"), caption);
        QVERIFY(w->timer()->isActive());
        if (illegal) {
            QCOMPARE(env.platform.messages.size(), 1);
            QCOMPARE(env.platform.messages[0].text, QStringLiteral("Illegal Input!"));
            QCOMPARE(env.platform.messages[0].title, QStringLiteral("Input Error"));
            QCOMPARE(env.platform.messages[0].icon, MsgIcon::Exclamation);
            QCOMPARE(env.platform.messages[0].buttons, MsgButtons::Ok);
        } else {
            QVERIFY(env.platform.messages.isEmpty());
        }
    }

    // A new delay restarts a paused review (and the pause label goes with
    // the pause); a refused one leaves it paused.
    void delayWhilePaused_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("label");
        QTest::newRow("new delay resumes") << "5" << true << "";
        QTest::newRow("refused delay stays paused") << "abc" << false << "paused";
    }
    void delayWhilePaused() {
        QFETCH(QString, answer);
        QFETCH(bool, running);
        QFETCH(QString, label);
        Env env;
        env.words(2);
        FlashcardWindow* w = env.openWords();
        // The pause comes before the delay box, so a timer that runs afterwards was started by the
        // new delay.
        QVERIFY(clickNamed(w, "Command1"));
        env.platform.inputAnswers << answer;
        QVERIFY(clickNamed(w, "cmdTime"));
        QCOMPARE(w->timer()->isActive(), running);
        QCOMPARE(text(w, "Label6"), label);
    }

    // CardSeconds is one for the run: a delay set in either window is the
    // delay of the next window of either kind.
    void delayCarriesToTheNextWindow_data() {
        QTest::addColumn<bool>("firstVerbs");
        QTest::addColumn<bool>("secondVerbs");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("interval");
        QTest::addColumn<QString>("caption");
        QTest::newRow("conjugations to words") << true << false << "5" << 5000 << " 5 &Seconds";
        QTest::newRow("words to conjugations") << false << true << "5" << 5000 << " 5 &Seconds";
        // One second reads Second right after the change but Seconds when a window opens with it,
        // so the caption differs between the first window and the second.
        QTest::newRow("one second opens plural") << false << true << "1" << 1000 << " 1 &Seconds";
        QTest::newRow("illegal gives 10 later")
            << true << false << "abc" << 10000 << " 10 &Seconds";
    }
    void delayCarriesToTheNextWindow() {
        QFETCH(bool, firstVerbs);
        QFETCH(bool, secondVerbs);
        QFETCH(QString, answer);
        QFETCH(int, interval);
        QFETCH(QString, caption);
        Env env;
        // Twenty matches none of the intervals in the table, so a second window that ignored the
        // answer given in the first would fail the comparison.
        env.state.Settings.CardSeconds = 20;
        env.words(2);
        env.verbs(2);
        FlashcardWindow* first = firstVerbs ? env.openVerbs() : env.openWords();
        env.platform.inputAnswers << answer;
        QVERIFY(clickNamed(first, "cmdTime"));
        QVERIFY(clickNamed(first, "cmdQuit"));
        // The first window is deleted before the second opens, so the delay has to come through
        // the shared state.
        settle();
        FlashcardWindow* second = secondVerbs ? env.openVerbs() : env.openWords();
        QVERIFY(second);
        QCOMPARE(second->timer()->interval(), interval);
        QCOMPARE(::caption(second, "cmdTime"), caption);
    }

    // Quit asks the print question in the word window only, and both give
    // the main menus back and end review mode.
    void quit_data() {
        QTest::addColumn<bool>("verbs");
        QTest::addColumn<bool>("print");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QStringList>("messages");
        const QString question = PrintQuestionText();
        QTest::newRow("words, no print")
            << false << false << int(PrintOutcome::Printed) << QStringList{question};
        QTest::newRow("words, printed")
            << false << true << int(PrintOutcome::Printed) << QStringList{question};
        // Cancelling the print is not an error: no message follows the question. A failure adds
        // one that ends with the reason the platform gave.
        QTest::newRow("words, print cancelled")
            << false << true << int(PrintOutcome::Cancelled) << QStringList{question};
        QTest::newRow("words, print failed")
            << false << true << int(PrintOutcome::Failed)
            << QStringList{question, "The word list could not be printed.\n\nNo printer."};
        QTest::newRow("conjugations: no question")
            << true << false << int(PrintOutcome::Printed) << QStringList{};
    }
    void quit() {
        QFETCH(bool, verbs);
        QFETCH(bool, print);
        QFETCH(int, outcome);
        QFETCH(QStringList, messages);
        Env env;
        env.verbs(2);
        env.words(60);
        env.platform.answers << (print ? MsgAnswer::Yes : MsgAnswer::No);
        env.platform.printOutcome = {PrintOutcome::Kind(outcome), QStringLiteral("No printer.")};
        // QPointer turns null when the window is destroyed, so the check after settle shows that
        // Quit deletes the window and does not merely hide it.
        QPointer<FlashcardWindow> w = verbs ? env.openVerbs() : env.openWords();
        QVERIFY(clickNamed(w, "cmdQuit"));
        settle();

        QVERIFY(w.isNull());
        QVERIFY(env.shell.workspace()->subWindowList().isEmpty());
        QVERIFY(env.shell.allMenusEnabled());
        QStringList shown;
        for (const auto& m : env.platform.messages)
            shown << m.text;
        QCOMPARE(shown, messages);
        if (!verbs) {
            const auto& q = env.platform.messages[0];
            QCOMPARE(q.title, QStringLiteral("Print Word List"));
            QCOMPARE(q.icon, MsgIcon::Question);
            QCOMPARE(q.buttons, MsgButtons::YesNo);
        }
        // A job is recorded once printing is tried, whatever comes of it, so the cancelled and
        // failed rows count one as well.
        QCOMPARE(env.platform.printJobs.size(), print ? 1 : 0);
        if (print) {
            const QList<QStringList>& pages = env.platform.printJobs[0].second;
            QCOMPARE(pages.size(), 2);
            // Each page carries three lines besides its words, and the second page has them again:
            // 60 words make pages of 3 + 55 = 58 and 3 + 5 = 8 lines.
            QCOMPARE(pages[0].size(), 3 + 55);
            QCOMPARE(pages[1].size(), 3 + 5);
            QVERIFY(!env.platform.busy);
        }
    }

    void conjugationCard() {
        Env env;
        env.verbs(1);
        // The third form is empty and the fifth has a letter outside ASCII; both have to reach
        // their labels unchanged.
        env.verbList[0] = {QStringLiteral("hablar"),
                           {QStringLiteral("hablo"), QStringLiteral("hablas"), QString(),
                            QStringLiteral("hablamos"), QStringLiteral("habláis"),
                            QStringLiteral("hablan")}};
        FlashcardWindow* w = env.openVerbs();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("FlashCard"));
        QVERIFY(qobject_cast<QMdiSubWindow*>(w->parentWidget())->isMaximized());
        QCOMPARE(text(w, "Label7"), QStringLiteral("Verb Conjugation ( 1 of  1)"));
        QCOMPARE(text(w, "lblInf"), QStringLiteral("hablar"));
        const QStringList forms{"hablo", "hablas", "", "hablamos", "habláis", "hablan"};
        // Label1 to Label6 take the forms in list order, so the form at index i is in the label
        // numbered i + 1: hablamos, at index 3, is in Label4.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(text(w, QStringLiteral("Label%1").arg(i + 1)), forms[i]);
        QCOMPARE(text(w, "Label11"), QStringLiteral("Singular"));
        QCOMPARE(text(w, "Label12"), QStringLiteral("Plural"));
        QCOMPARE(text(w, "Label8"), QStringLiteral("1st"));
        QCOMPARE(text(w, "Label9"), QStringLiteral("2nd"));
        QCOMPARE(text(w, "Label10"), QStringLiteral("3rd"));
        QCOMPARE(text(w, "lblPaused"), QString());
        QCOMPARE(shownButtons(w), NoSteps);
        // This test sets no delay, so 10 is what a fresh AppState starts with.
        QCOMPARE(caption(w, "cmdTime"), QStringLiteral(" 10 &Seconds"));
        QCOMPARE(w->timer()->interval(), 10000);
        QVERIFY(w->timer()->isActive());
        // The empty form shows as an empty box, the same size as the others.
        auto* empty = named<QLabel>(w, "Label3");
        QVERIFY(!empty->isHidden());
        QCOMPARE(empty->frameShape(), QFrame::Box);
        // Conjugation cards keep their font sizes whatever the length.
        QCOMPARE(empty->font().pointSizeF(), 18.0);
        QCOMPARE(named<QLabel>(w, "lblInf")->font().pointSizeF(), 24.0);
    }
};

QTEST_MAIN(FlashcardWindowsTest)
#include "FlashcardWindowsTest.moc"
