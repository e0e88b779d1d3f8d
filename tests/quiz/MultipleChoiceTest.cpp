/*
 * Drives the multiple choice window with clicks and keys and checks its questions, options,
 * counters, messages and menus. QuizFixture supplies the words, settings, random draws and clock
 * value, and records seeds, beeps and messages. The tests set words and settings before
 * f.session() and the draws before open(), which already shows a question. The helpers read the
 * current question from the window's own session and find a right or wrong option by its caption.
 * An answer leads straight to the next question, and the last one closes the window, so options
 * have to be looked up anew for each answer.
 */
#include "quiz/MultipleChoiceWindow.h"
#include "quiz/QuizResultsWindow.h"

#include "QuizFixture.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>

using namespace vb;
using namespace vb::test;

namespace {

// Both texts of an entry carry its number, so a caption on the form tells which entry it came
// from, and no two captions are alike.
QList<WordPair> tenWords() {
    QList<WordPair> w;
    for (int i = 0; i < 10; ++i)
        w.append({QStringLiteral("english %1").arg(i), QStringLiteral("foreign %1").arg(i)});
    return w;
}

// Options are numbered from 1, unlike entries and session questions, which start at 0.
QRadioButton* option(QWidget* form, int i) {
    return named<QRadioButton>(form, QStringLiteral("Option%1").arg(i));
}

QStringList optionTexts(QWidget* form) {
    QStringList texts;
    for (int i = 1; i <= 4; ++i)
        texts.append(option(form, i)->text());
    return texts;
}

// Equal captions fall together in the set, so a size of 4 means that all options differ.
QSet<QString> optionSet(QWidget* form) {
    const QStringList texts = optionTexts(form);
    return QSet<QString>(texts.begin(), texts.end());
}

// The number (1 to 4) of an option showing the expected text, or of one
// that does not.
int optionFor(QWidget* form, const AppState& s, bool right) {
    // The form must be a MultipleChoiceWindow that is showing a word question: neither the cast
    // nor word() is checked before use.
    const Session& session = qobject_cast<MultipleChoiceWindow*>(form)->session();
    const WordPair& asked = *session.current().word();
    const QString expected = s.Settings.ForeignToEnglish ? asked.English : asked.Foreign;
    // Comparing the match with right serves both searches. If "english 0" is expected, right =
    // true finds the option with that text and right = false the first one with another text. If
    // there is none, the result is 0.
    for (int i = 1; i <= 4; ++i)
        if ((option(form, i)->text() == expected) == right)
            return i;
    return 0;
}

// The click alone gives the answer. False means that no fitting option was found or that the click
// failed, so callers wrap this in QVERIFY.
bool answer(QWidget* form, const AppState& s, bool right) {
    const int i = optionFor(form, s, right);
    return i > 0 && clickNamed(form, QStringLiteral("Option%1").arg(i));
}

} // namespace

// Each test builds its own QuizFixture, so recorded messages, beeps and seeds start afresh and can
// be compared as whole lists.
class MultipleChoiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstQuestion_data() {
        QTest::addColumn<bool>("foreignToEnglish");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("offered");
        QTest::addColumn<QString>("letters");
        QTest::newRow("foreign to English") << true << "foreign 0"
                                            << "english 0"
                                            << "SE";
        QTest::newRow("English to foreign") << false << "english 0"
                                            << "foreign 0"
                                            << "ES";
    }
    void firstQuestion() {
        QFETCH(bool, foreignToEnglish);
        QFETCH(QString, asked);
        QFETCH(QString, offered);
        QFETCH(QString, letters);
        QuizFixture f;
        f.setWords(tenWords());
        f.state.Settings.ForeignToEnglish = foreignToEnglish;
        // Set before the window opens, because the first question is drawn during open(). The
        // one-element list compared below also shows that the generator is seeded just once for
        // it.
        f.platform.seconds = 555;
        MultipleChoiceWindow* form =
            MultipleChoiceWindow::open(*f.ctx, f.session(SessionMode::MultipleChoice));
        QCOMPARE(form->windowTitle(), QStringLiteral("Multiple Choice"));
        // Each number brings a blank of its own, so "of" is followed by two blanks. The score
        // message in quit() has the same spacing.
        QCOMPARE(named<QPlainTextEdit>(form, "txtTest")->toPlainText(),
                 QStringLiteral("Noun Quiz ( 1 of  10)"));
        QCOMPARE(f.labelText(form, "lblQuestion"), asked);
        // The first two characters of the code are left out, so the comparison covers only the
        // letters that change with the direction.
        QCOMPARE(TestCode(form->session().info()).mid(2), letters);
        QCOMPARE(form->session().current().word()->English, QStringLiteral("english 0"));
        QCOMPARE(form->session().current().word()->Foreign, QStringLiteral("foreign 0"));
        QVERIFY(optionTexts(form).contains(offered));
        QCOMPARE(optionSet(form).size(), 4);
        for (int i = 1; i <= 4; ++i)
            QVERIFY(!option(form, i)->isChecked());
        // The generator is seeded from the clock for the question.
        QCOMPARE(f.platform.seeds, QList<quint32>{555});
        QCOMPARE(f.labelText(form, "lblPerCentC"), QStringLiteral("  0%"));
        QVERIFY(f.shell->allMenusDisabled());
    }

    // The candidates drawn land on the options in order, with the right entry
    // put in place of the nearest one.
    void candidatesOnTheOptions() {
        QuizFixture f;
        f.setWords(tenWords());
        // The sixth question: entry 5.
        Session session = f.session(SessionMode::MultipleChoice);
        // The five answers are given to the session before it has a window, so the window has to
        // start at the question the session has reached and not at the first.
        for (int i = 0; i < 5; ++i)
            session.answer({true, {}});
        // Each draw is scaled by the 10 entries, so 0.4 gives 4. The distances from entry 5 are 1,
        // 5, 4 and 2, so entry 5 takes the place of entry 4 on Option1 and the other three stay
        // where they were drawn.
        f.platform.randoms = {0.4, 0.0, 0.9, 0.7}; // 4, 0, 9, 7: entry 4 is nearest
        MultipleChoiceWindow* form = MultipleChoiceWindow::open(*f.ctx, std::move(session));
        QCOMPARE(form->currentEntry(), 5);
        QCOMPARE(optionTexts(form),
                 (QStringList{"english 5", "english 0", "english 9", "english 7"}));
        QCOMPARE(named<QPlainTextEdit>(form, "txtTest")->toPlainText(),
                 QStringLiteral("Noun Quiz ( 6 of  10)"));
    }

    void randomOrderAsksFromTheOrder() {
        QuizFixture f;
        f.setWords(tenWords());
        f.state.Settings.NormalOrder = false;
        // Has to be in place before f.session() is called. The questions must then be entry 7 and
        // entry 3, where stored order would give 0 and 1.
        f.randomOrder = {7, 3};
        MultipleChoiceWindow* form =
            MultipleChoiceWindow::open(*f.ctx, f.session(SessionMode::MultipleChoice));
        QCOMPARE(f.labelText(form, "lblQuestion"), QStringLiteral("foreign 7"));
        QVERIFY(answer(form, f.state, true));
        QCOMPARE(f.labelText(form, "lblQuestion"), QStringLiteral("foreign 3"));
    }

    void fourEntriesAlwaysAllOffered() {
        QuizFixture f;
        f.setWords(tenWords().mid(0, 4));
        f.state.Settings.ForeignToEnglish = false;
        MultipleChoiceWindow* form =
            MultipleChoiceWindow::open(*f.ctx, f.session(SessionMode::MultipleChoice));
        const QSet<QString> all{"foreign 0", "foreign 1", "foreign 2", "foreign 3"};
        // Only three of the four questions are answered, as a fourth answer would end the test and
        // close the window. The last set of options is therefore checked after the loop.
        for (int q = 0; q < 3; ++q) {
            QCOMPARE(optionSet(form), all);
            QVERIFY(answer(form, f.state, true));
        }
        QCOMPARE(optionSet(form), all);
    }

    void firstAnswer_data() {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("foreignToEnglish");
        QTest::addColumn<QStringList>("labels"); // lblCorrect, lblWrong, lblPerCentC, lblPerCentW
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("right") << true << true << QStringList{"1", "0", "100%", "0%"} << ""
                               << "";
        QTest::newRow("wrong, foreign to English")
            << false << true << QStringList{"0", "1", "0%", "100%"}
            << "\"foreign 0\"  is  \"english 0\"  in English"
            << "A learning oppourtunity!";
        QTest::newRow("wrong, English to foreign")
            << false << false << QStringList{"0", "1", "0%", "100%"}
            << "\"english 0\"  is  \"foreign 0\"  in Spanish"
            << "A learning opportunity!";
    }
    void firstAnswer() {
        QFETCH(bool, right);
        QFETCH(bool, foreignToEnglish);
        QFETCH(QStringList, labels);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QuizFixture f;
        f.setWords(tenWords());
        f.state.Settings.ForeignToEnglish = foreignToEnglish;
        MultipleChoiceWindow* form =
            MultipleChoiceWindow::open(*f.ctx, f.session(SessionMode::MultipleChoice));
        QVERIFY(answer(form, f.state, right));
        QCOMPARE(f.labelText(form, "lblCorrect"), labels[0]);
        QCOMPARE(f.labelText(form, "lblWrong"), labels[1]);
        QCOMPARE(f.labelText(form, "lblPerCentC"), labels[2]);
        QCOMPARE(f.labelText(form, "lblPerCentW"), labels[3]);
        // The session counts from 0, so after one answer it stands at 1 while the window shows
        // question 2.
        QCOMPARE(form->session().questionNumber(), 1);
        QCOMPARE(form->session().answerTo(0).verdict, right ? Verdict::Right : Verdict::Wrong);
        // Only a wrong answer beeps and shows a message; a right one moves on silently.
        QCOMPARE(f.platform.beeps, right ? 0 : 1);
        if (right) {
            QVERIFY(f.platform.messages.isEmpty());
        } else {
            QCOMPARE(f.platform.messages.size(), 1);
            QCOMPARE(f.platform.messages[0].text, message);
            QCOMPARE(f.platform.messages[0].title, title);
            QCOMPARE(f.platform.messages[0].icon, MsgIcon::Exclamation);
            QCOMPARE(f.platform.messages[0].buttons, MsgButtons::Ok);
        }
        // The next question, with no option chosen and the focus on Quit.
        QCOMPARE(named<QPlainTextEdit>(form, "txtTest")->toPlainText(),
                 QStringLiteral("Noun Quiz ( 2 of  10)"));
        for (int i = 1; i <= 4; ++i)
            QVERIFY(!option(form, i)->isChecked());
        QCOMPARE(QApplication::focusWidget(), named<QWidget>(form, "cmdQuit"));
    }

    // Captions are compared as text: the option of another entry with the
    // same English text is right too.
    void sameAnswerTextIsRight() {
        QuizFixture f;
        f.setWords({{"the bank", "el banco"},
                    {"the bank", "la orilla"},
                    {"the dog", "el perro"},
                    {"the cat", "el gato"}});
        // Scaled by 4 entries, 0.3 gives 1, 0.6 gives 2 and 0.9 gives 3. The asked entry 0 is
        // itself among the draws, at distance 0, so it stays on Option2 and Option1 shows entry 1
        // with the same English text.
        f.platform.randoms = {0.3, 0.0, 0.6, 0.9}; // 1, 0, 2, 3: entry 0 keeps its place
        MultipleChoiceWindow* form =
            MultipleChoiceWindow::open(*f.ctx, f.session(SessionMode::MultipleChoice));
        QCOMPARE(optionTexts(form), (QStringList{"the bank", "the bank", "the dog", "the cat"}));
        QVERIFY(clickNamed(form, "Option1")); // entry 1's option
        QCOMPARE(form->session().rightCount(), 1);
        QCOMPARE(form->session().wrongCount(), 0);
    }

    void keysChooseOptions() {
        QuizFixture f;
        f.setWords(tenWords());
        MultipleChoiceWindow* form =
            MultipleChoiceWindow::open(*f.ctx, f.session(SessionMode::MultipleChoice));
        const int right = optionFor(form, f.state, true);
        // The digit keys have consecutive codes, so Key_0 + 3 is Key_3. The key goes to the Quit
        // button, which has the focus after an answer, so digits must work without the focus on an
        // option.
        QTest::keyClick(named<QWidget>(form, "cmdQuit"), static_cast<Qt::Key>(Qt::Key_0 + right));
        QCOMPARE(form->session().rightCount(), 1);
        // Looked up again because the form now shows the second question. This answer uses the
        // keypad form of the digit.
        const int wrong = optionFor(form, f.state, false);
        QTest::keyClick(named<QWidget>(form, "cmdQuit"), static_cast<Qt::Key>(Qt::Key_0 + wrong),
                        Qt::KeypadModifier);
        QCOMPARE(form->session().wrongCount(), 1);
        // There is no fifth option, so the key must not count as an answer: the question number
        // stays at 2 after the two answers above.
        QTest::keyClick(named<QWidget>(form, "cmdQuit"), Qt::Key_5);
        QCOMPARE(form->session().questionNumber(), 2);
    }

    void quit_data() {
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<bool>("quitEarly");
        QTest::addColumn<QString>("score");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("results");
        // With nothing answered there is nothing to save: no question about the score and no
        // results window.
        QTest::newRow("before the first answer") << QList<bool>{} << true << "" << false << false;
        QTest::newRow("after right answers")
            << QList<bool>{true, true} << true << "" << true << false;
        QTest::newRow("after a wrong answer, mid-test")
            << QList<bool>{true, false} << true << "" << true << true;
        QTest::newRow("all right to the end")
            << QList<bool>{true, true, true, true} << false
            << "You Scored  4 out of  4.  That's 100%!" << true << false;
        // Three of four right is 75%. A finished test shows the score, and the one miss is enough
        // to open the results window.
        QTest::newRow("last answer wrong")
            << QList<bool>{true, true, true, false} << false
            << "You Scored  3 out of  4.  That's 75%!" << true << true;
    }
    void quit() {
        QFETCH(QList<bool>, answers);
        QFETCH(bool, quitEarly);
        QFETCH(QString, score);
        QFETCH(bool, asked);
        QFETCH(bool, results);
        QuizFixture f;
        f.setWords(tenWords().mid(0, 4));
        // The window is deleted when the test ends, and the QPointer then turns null, where a
        // plain pointer would dangle.
        QPointer<MultipleChoiceWindow> form =
            MultipleChoiceWindow::open(*f.ctx, f.session(SessionMode::MultipleChoice));
        // Rows without an early quit must answer all four questions, or the window would stay open
        // and the isNull check fail.
        for (bool right : answers)
            QVERIFY(answer(form, f.state, right));
        if (quitEarly)
            QVERIFY(clickNamed(form, "cmdQuit"));
        // Closing is only complete after this, so the checks on the window and the workspace have
        // to follow it.
        f.settle();
        QVERIFY(form.isNull());
        QVERIFY(f.shell->workspace()->subWindowList().isEmpty());

        QStringList expected;
        // The wrong-answer texts are taken from the recorded messages themselves, so only their
        // place before the score is checked here; firstAnswer checks the wording. The question
        // about saving has other buttons than Ok and is added separately below.
        for (const auto& m : f.platform.messages)
            if (m.title != QStringLiteral("Your Quiz Score") && m.buttons == MsgButtons::Ok)
                expected.append(m.text); // the wrong-answer messages
        if (!score.isEmpty()) {
            expected.append(score);
            // The score has just been appended, so its index is the new size less one. With one
            // wrong answer before it, the size is 2 and the score is message 1.
            const auto& m = f.platform.messages[expected.size() - 1];
            QCOMPARE(m.title, QStringLiteral("Your Quiz Score"));
            QCOMPARE(m.icon, MsgIcon::None);
        }
        if (asked)
            expected.append(SaveScoreQuestion);
        QCOMPARE(f.messageTexts(), expected);

        auto* resultsWindow = f.shell->findChild<QuizResultsWindow*>("frmResults");
        QCOMPARE(resultsWindow != nullptr, results);
        // Quitting early with a miss keeps all menus disabled while the results are shown, whereas
        // a finished test already frees some of them. Without a results window they are all
        // enabled at once.
        if (results && quitEarly)
            QVERIFY(f.shell->allMenusDisabled());
        else if (results)
            QVERIFY(f.menuStates(false, true, false, true, false));
        else
            QVERIFY(f.shell->allMenusEnabled());
        if (resultsWindow) {
            // Closing the results is what brings back the remaining menus, whichever way the test
            // ended.
            QVERIFY(clickNamed(resultsWindow, "cmdOK"));
            QVERIFY(f.shell->allMenusEnabled());
        }
    }
};

QTEST_MAIN(MultipleChoiceTest)
#include "MultipleChoiceTest.moc"
