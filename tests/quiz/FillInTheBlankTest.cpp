/*
 * Runs the typed word quiz question by question: an answer goes into one box, OK judges it, and
 * the next question follows at once. The box is then empty again, so the tests read verdicts from
 * the session, the counters and the recorded beeps and messages. They also cover the on-screen
 * keys, the options that forgive differences, the button that overrules the last verdict, and the
 * end of the quiz with score message, save question and results window. Words, settings and queued
 * replies live in the fixture and must be set before the step that uses them.
 */
#include "quiz/FillInTheBlankWindow.h"
#include "quiz/QuizResultsWindow.h"
#include "students/NamesFile.h"
#include "students/ScoresFile.h"

#include "QuizFixture.h"
#include "TestFiles.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

using namespace vb;
using namespace vb::test;

namespace {

// English comes first in a pair, the foreign word second. Three words give percentages in thirds,
// which show rounding: 2 of 3 is 66.67 and appears as 67%.
QList<WordPair> someWords() {
    return {{"the child", "el niño"}, {"the dog", "el perro"}, {"the cat", "el gato"}};
}

QLineEdit* answerBox(QWidget* form) {
    return named<QLineEdit>(form, "txtAnswer");
}

// A click with the mouse, which takes the focus as a real click does.
void press(QWidget* form, const QString& key) {
    // A failed QVERIFY2 marks the test as failed but returns from this helper alone, so the
    // calling test goes on. The key in the message tells which button was missing.
    auto* button = named<QPushButton>(form, key);
    QVERIFY2(button, qPrintable(key));
    QTest::mouseClick(button, Qt::LeftButton);
}

// Looks at the widget's own hidden flag, not at whether the window is on screen; a name without a
// widget counts as not shown.
bool shown(QWidget* form, const QString& name) {
    auto* w = named<QWidget>(form, name);
    return w && !w->isHidden();
}

// Types the answer and presses OK.
void answer(QWidget* form, const QString& text) {
    // A wrong answer raises its message during this click, and the answer to the last question
    // ends the quiz. Tests that go that far hold the window in a QPointer and don't use it
    // afterwards.
    answerBox(form)->setText(text);
    QVERIFY(clickNamed(form, "cmdOK"));
}

// The counters and percentages as the window shows them.
QStringList counters(QuizFixture& f, QWidget* form) {
    // The order is right count, right percentage, wrong count, wrong percentage, and the expected
    // lists in the tests follow it.
    return {f.labelText(form, "lblCorrect"), f.labelText(form, "lblPerCorr"),
            f.labelText(form, "lblWrong"), f.labelText(form, "lblPerWrong")};
}

// Chooses the only student of the names file in the name window.
int chooseTheOnlyStudent(QDialog& d) {
    // Serves as a dialog script. If the list is missing or doesn't hold exactly one name, it
    // returns 0 and presses nothing; otherwise it presses cmdSelect and passes on the dialog's
    // result.
    auto* list = d.findChild<QListWidget*>(QStringLiteral("List1"));
    if (!list || list->count() != 1)
        return 0;
    list->setCurrentRow(0);
    list->item(0)->setSelected(true);
    d.findChild<QPushButton*>(QStringLiteral("cmdSelect"))->click();
    return d.result();
}

} // namespace

// A test with a _data slot runs once per row. It builds its fixture anew, so the beeps and
// messages it checks come from that row alone.
class FillInTheBlankTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void questionSetUp_data() {
        QTest::addColumn<bool>("foreignToEnglish");
        QTest::addColumn<QStringList>("labels"); // lblQuest, lblQuestion, lblAnswer
        QTest::addColumn<QString>("letters");
        QTest::newRow("foreign to English")
            << true << QStringList{"Spanish:", "el niño", "English:"} << "SE";
        QTest::newRow("English to foreign")
            << false << QStringList{"English:", "the child", "Spanish:"} << "ES";
    }
    void questionSetUp() {
        QFETCH(bool, foreignToEnglish);
        QFETCH(QStringList, labels);
        QFETCH(QString, letters);
        QuizFixture f;
        f.setWords(someWords());
        f.state.Settings.ForeignToEnglish = foreignToEnglish;
        FillInTheBlankWindow* form = FillInTheBlankWindow::open(*f.ctx, f.session());
        QCOMPARE(form->windowTitle(), QStringLiteral("Fill in the Blank"));
        QCOMPARE(named<QPlainTextEdit>(form, "txtTest")->toPlainText(),
                 QStringLiteral("Noun Quiz ( 1 of  3)"));
        QCOMPARE(f.labelText(form, "lblQuest"), labels[0]);
        QCOMPARE(f.labelText(form, "lblQuestion"), labels[1]);
        QCOMPARE(f.labelText(form, "lblAnswer"), labels[2]);
        // mid(2) leaves the letters after the first two, which follow the direction: SE asks in
        // Spanish for the English word, ES the other way round.
        QCOMPARE(TestCode(form->session().info()).mid(2), letters);
        QCOMPARE(QApplication::focusWidget(), answerBox(form));
        // The language's special characters on the keys.
        QCOMPARE(named<QPushButton>(form, "SKey4")->text(), QStringLiteral("ñ"));
        QCOMPARE(named<QPushButton>(form, "SKey8")->text(), QStringLiteral("¡"));
    }

    void judging_data() {
        QTest::addColumn<bool>("foreignToEnglish");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("message");
        QTest::newRow("exact") << true << "the child" << true << "";
        // Blanks around the answer don't count, unlike in the conjugation quiz, where one trailing
        // blank makes a form wrong.
        QTest::newRow("blanks around") << true << "  the child   " << true << "";
        // With no option set, one capital makes the answer wrong. The message gives the question
        // first and the stored answer second.
        QTest::newRow("case of one letter")
            << true << "The child" << false
            << "Sorry, that was incorrect!\r\n\r\n\"el niño\"  is  \"the child\"  in English.";
        // Into the foreign language the expected message ends without a full stop; the one into
        // English has it.
        QTest::newRow("accent") << false << "el nino" << false
                                << "Sorry, that was incorrect!\r\n\r\n\"the child\"  is  "
                                   "\"el niño\"  in Spanish";
        QTest::newRow("accent typed right") << false << "el niño " << true << "";
    }
    void judging() {
        QFETCH(bool, foreignToEnglish);
        QFETCH(QString, typed);
        QFETCH(bool, right);
        QFETCH(QString, message);
        QuizFixture f;
        f.setWords(someWords());
        f.state.Settings.ForeignToEnglish = foreignToEnglish;
        FillInTheBlankWindow* form = FillInTheBlankWindow::open(*f.ctx, f.session());
        answerBox(form)->setText(typed);
        QVERIFY(clickNamed(form, "cmdOK"));
        QCOMPARE(form->session().rightCount(), right ? 1 : 0);
        QCOMPARE(form->session().wrongCount(), right ? 0 : 1);
        QCOMPARE(form->session().answerTo(0).verdict, right ? Verdict::Right : Verdict::Wrong);
        QCOMPARE(f.labelText(form, "lblCorrect"), right ? QStringLiteral("1") : "0");
        QCOMPARE(f.labelText(form, "lblWrong"), right ? QStringLiteral("0") : "1");
        // Percentages are taken of the questions answered so far, so one answer gives 100% or 0%
        // although the quiz has three questions.
        QCOMPARE(f.labelText(form, "lblPerCorr"), right ? QStringLiteral("100%") : "0%");
        QCOMPARE(f.labelText(form, "lblPerWrong"), right ? QStringLiteral("0%") : "100%");
        QCOMPARE(f.platform.beeps, right ? 0 : 1);
        if (right) {
            QVERIFY(f.platform.messages.isEmpty());
        } else {
            QCOMPARE(f.platform.messages.size(), 1);
            QCOMPARE(f.platform.messages[0].text, message);
            QCOMPARE(f.platform.messages[0].title, QStringLiteral("A Learning Opportunity!"));
            QCOMPARE(f.platform.messages[0].icon, MsgIcon::Exclamation);
        }
        // The next question, with an empty box holding the focus.
        QCOMPARE(form->session().questionNumber(), 1);
        QCOMPARE(answerBox(form)->text(), QString());
        QCOMPARE(QApplication::focusWidget(), answerBox(form));
        // The heading counts from 1 and questionNumber() from 0, so the session's question 1 is
        // shown as 2 of 3.
        QCOMPARE(named<QPlainTextEdit>(form, "txtTest")->toPlainText(),
                 QStringLiteral("Noun Quiz ( 2 of  3)"));
    }

    // ENTER in the answer box and the on-screen ENTER judge like OK.
    void enterJudges() {
        QuizFixture f;
        f.setWords(someWords());
        FillInTheBlankWindow* form = FillInTheBlankWindow::open(*f.ctx, f.session());
        QTest::keyClicks(answerBox(form), QStringLiteral("the child"));
        QTest::keyClick(answerBox(form), Qt::Key_Return);
        QCOMPARE(form->session().rightCount(), 1);
        QCOMPARE(form->session().questionNumber(), 1);
        answerBox(form)->setText(QStringLiteral("the dog"));
        // Qt gives the keypad's ENTER a key code other than Key_Return, so it needs a check of its
        // own.
        QTest::keyClick(answerBox(form), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(form->session().rightCount(), 2);
        // A wrong answer this time, so the wrong count shows that the on-screen key judged the
        // text.
        answerBox(form)->setText(QStringLiteral("a cat"));
        press(form, "cmdEnter");
        QCOMPARE(form->session().wrongCount(), 1);
    }

    void onScreenKeys() {
        QuizFixture f;
        f.setWords(someWords());
        f.state.Settings.ForeignToEnglish = false;
        FillInTheBlankWindow* form = FillInTheBlankWindow::open(*f.ctx, f.session());
        // The letter keys type small letters, Command27 the blank and SKey4 the ñ, so the presses
        // spell el niño. After a press the focus and caret must be back in the box, or the next
        // character would land in the wrong place.
        for (const char* key : {"cmdE", "cmdL", "Command27", "cmdN", "cmdI", "SKey4", "cmdO"})
            press(form, key);
        QCOMPARE(answerBox(form)->text(), QStringLiteral("el niño"));
        QCOMPARE(QApplication::focusWidget(), answerBox(form));
        QCOMPARE(answerBox(form)->cursorPosition(), 7);
        // Punctuation as captioned; a capital only from the keyboard.
        QTest::keyClick(answerBox(form), Qt::Key_Home);
        QCOMPARE(form->caretPosition(), 0);
        // The caret stands before the e after Home. The keyboard's E goes in at 0 and the hyphen
        // at 1, which leaves the caret at 2.
        QTest::keyClick(answerBox(form), 'E');
        press(form, "cmdHyphen");
        QCOMPARE(answerBox(form)->text(), QStringLiteral("E-el niño"));
        QCOMPARE(answerBox(form)->cursorPosition(), 2);
    }

    void editingKeys_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("caret");
        QTest::newRow("BS at the start") << "Spanish"
                                         << "abc" << 0 << 0 << "cmdBS"
                                         << "abc" << 0;
        // BS works from the start of the selection. At 0 it does nothing, so even the selected ab
        // stays.
        QTest::newRow("BS with a selection at the start") << "Spanish"
                                                          << "abcdef" << 0 << 2 << "cmdBS"
                                                          << "abcdef" << 0;
        // With the selection starting at 2, BS removes cd and also the b in front of it: abcdef
        // becomes aef, with the caret at 1.
        QTest::newRow("BS with a selection") << "Spanish"
                                             << "abcdef" << 2 << 2 << "cmdBS"
                                             << "aef" << 1;
        QTest::newRow("BS at the caret") << "Spanish"
                                         << "abc" << 2 << 0 << "cmdBS"
                                         << "ac" << 1;
        // The blank takes the place of bcd, and the caret stands behind it at 1 + 1.
        QTest::newRow("space replaces the selection") << "Spanish"
                                                      << "abcdef" << 1 << 3 << "Command27"
                                                      << "a ef" << 2;
        QTest::newRow("letter replaces the selection") << "Spanish"
                                                       << "abcdef" << 1 << 3 << "cmdZ"
                                                       << "azef" << 2;
        QTest::newRow("special key keeps its case") << "Spanish"
                                                    << "que" << 0 << 0 << "SKey7"
                                                    << "¿que" << 1;
        // The key has no caption in German, so bcd goes and nothing replaces it. The caret still
        // ends one place after the start, at 2.
        QTest::newRow("empty special key removes the selection") << "German"
                                                                 << "abcdef" << 1 << 3 << "SKey7"
                                                                 << "aef" << 2;
        // The caret steps from 1 to 2 here too, although the text stays the same.
        QTest::newRow("empty special key inserts nothing") << "Italian"
                                                           << "abc" << 1 << 0 << "SKey8"
                                                           << "abc" << 2;
    }
    void editingKeys() {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QFETCH(int, caret);
        QuizFixture f(language);
        f.setWords(someWords());
        FillInTheBlankWindow* form = FillInTheBlankWindow::open(*f.ctx, f.session());
        QLineEdit* box = answerBox(form);
        box->setText(text);
        if (length > 0)
            box->setSelection(start, length);
        else
            box->setCursorPosition(start);
        press(form, key);
        // Even after the edit, the window reports the caret and selection that the box had before
        // the click. The key's action is worked out from these two values.
        QCOMPARE(form->caretPosition(), start);
        QCOMPARE(form->selectionLength(), length);
        QCOMPARE(box->text(), expected);
        // A selection left in place keeps its start as the caret.
        QCOMPARE(box->hasSelectedText() ? box->selectionStart() : box->cursorPosition(), caret);
        QCOMPARE(QApplication::focusWidget(), box);
    }

    // Each option turns an answer that is wrong without it into a right one,
    // shows the stored text in lblExactly until the next answer, and is
    // named on the score message's last line.
    void optionsForgive_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("foreignToEnglish");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("foreign");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("line");
        QTest::newRow("capitals") << "IgnoreCapitals"
                                  << "Spanish" << true << "the child"
                                  << "el niño"
                                  << "The Child"
                                  << "(capitals ignored)";
        QTest::newRow("accents") << "IgnoreAccents"
                                 << "Spanish" << false << "the tree"
                                 << "el árbol"
                                 << "el arbol"
                                 << "(accents ignored)";
        // Both texts have the question mark and differ in the blank before it, which the option
        // forgives as well.
        QTest::newRow("punctuation") << "IgnorePunctuation"
                                     << "French" << false << "where?"
                                     << "où ?"
                                     << "où?"
                                     << "(punctuation ignored)";
        // The comma separates two meanings in the stored text, and the second one alone is enough
        // here.
        QTest::newRow("any one meaning") << "AcceptAnyMeaning"
                                         << "Spanish" << true << "to do, to make"
                                         << "hacer"
                                         << "to make"
                                         << "(any one meaning accepted)";
    }
    void optionsForgive() {
        QFETCH(QString, option);
        QFETCH(QString, language);
        QFETCH(bool, foreignToEnglish);
        QFETCH(QString, english);
        QFETCH(QString, foreign);
        const WordPair word{english, foreign};
        QFETCH(QString, typed);
        QFETCH(QString, line);
        const QString stored = foreignToEnglish ? word.English : word.Foreign;
        // A second word keeps the window open after the first answer, so the label and the button
        // can still be checked. Answering it exactly then ends the quiz.
        const WordPair second{"two", "dos"};
        // The pass with the option off proves that the answer is wrong without it. If that weren't
        // checked, the other pass could succeed for a different reason.
        for (const bool on : {false, true}) {
            QuizFixture f(language);
            f.setWords({word, second});
            f.state.Settings.ForeignToEnglish = foreignToEnglish;
            // Picks the option's field by name through a pointer to member, so one assignment
            // serves the four rows. A name not compared here falls through to AcceptAnyMeaning; a
            // new option needs its own branch.
            bool OptionsState::*field = option == "IgnoreCapitals"  ? &OptionsState::IgnoreCapitals
                                        : option == "IgnoreAccents" ? &OptionsState::IgnoreAccents
                                        : option == "IgnorePunctuation"
                                            ? &OptionsState::IgnorePunctuation
                                            : &OptionsState::AcceptAnyMeaning;
            f.state.Options.*field = on;
            QPointer<FillInTheBlankWindow> form = FillInTheBlankWindow::open(*f.ctx, f.session());
            QVERIFY(!shown(form, "lblExactly"));
            answer(form, typed);
            QCOMPARE(form->session().rightCount(), on ? 1 : 0);
            QCOMPARE(form->session().answerTo(0).verdict, on ? Verdict::Right : Verdict::Wrong);
            // The label and the button are opposites: a forgiven answer shows its stored text and
            // leaves nothing to overrule, while a wrong one brings the offer.
            QCOMPARE(shown(form, "lblExactly"), on);
            QCOMPARE(shown(form, "cmdCountRight"), !on);
            if (!on)
                continue;
            // No beep, no message: the exact form stands under the box, blue.
            QCOMPARE(f.platform.beeps, 0);
            QVERIFY(f.platform.messages.isEmpty());
            auto* exactly = named<QLabel>(form, "lblExactly");
            QCOMPARE(exactly->text(), QStringLiteral("Last answer, exactly: ") + stored);
            QCOMPARE(exactly->palette().color(QPalette::WindowText), RightColour);
            QCOMPARE(counters(f, form), (QStringList{"1", "100%", "0", "0%"}));
            // The next answer is judged: the label goes, and the test ends.
            QVERIFY(exactly->isVisible());
            answerBox(form)->setText(foreignToEnglish ? second.English : second.Foreign);
            QVERIFY(clickNamed(form, "cmdOK"));
            f.settle();
            QVERIFY(form.isNull());
            QCOMPARE(f.messageTexts(),
                     (QStringList{"You Scored  2 out of  2.  That's 100%!\r\n" + line,
                                  SaveScoreQuestion}));
        }
    }

    // A forgiven answer's label stays only until the next answer is judged.
    void exactlyGoesWithTheNextAnswer() {
        QuizFixture f;
        f.setWords(someWords());
        f.state.Options.IgnoreCapitals = true;
        FillInTheBlankWindow* form = FillInTheBlankWindow::open(*f.ctx, f.session());
        answer(form, "The Child");
        QVERIFY(shown(form, "lblExactly"));
        answer(form, "the dog");
        QVERIFY(!shown(form, "lblExactly"));
        QCOMPARE(form->session().rightCount(), 2);
    }

    // Count Last as Right on a question before the last: the counts, the
    // marks, the score message, the results window and the saved record all
    // take the answer as right; the button serves once.
    void countLastAsRight() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QuizFixture f;
        f.state.Program.DataFolder = dir.path();
        f.state.Library.LibraryName = QStringLiteral("LIB");
        const Result<QByteArray> names = StudentNamesBytes({QStringLiteral("Ana Lopez")});
        QVERIFY(names);
        QVERIFY(put(NamesFilePath(dir.path()), *names));
        f.setWords(someWords());
        QPointer<FillInTheBlankWindow> form = FillInTheBlankWindow::open(*f.ctx, f.session());
        QVERIFY(!shown(form, "cmdCountRight"));
        QCOMPARE(named<QPushButton>(form, "cmdCountRight")->text(),
                 QStringLiteral("Count Last as &Right"));

        answer(form, "the chlid");
        QCOMPARE(f.platform.beeps, 1);
        QVERIFY(shown(form, "cmdCountRight"));
        QCOMPARE(counters(f, form), (QStringList{"0", "0%", "1", "100%"}));
        QVERIFY(clickNamed(form, "cmdCountRight"));
        QCOMPARE(form->session().rightCount(), 1);
        QCOMPARE(form->session().wrongCount(), 0);
        QCOMPARE(form->session().answerTo(0).verdict, Verdict::Right);
        QCOMPARE(counters(f, form), (QStringList{"1", "100%", "0", "0%"}));
        QVERIFY(!shown(form, "cmdCountRight"));
        QCOMPARE(QApplication::focusWidget(), answerBox(form));
        // A second press changes nothing.
        QVERIFY(clickNamed(form, "cmdCountRight"));
        // Moving the same answer twice would give 2 right and -1 wrong.
        QCOMPARE(form->session().rightCount(), 1);
        QCOMPARE(form->session().wrongCount(), 0);

        // A wrong answer left as it is, then the last one.
        answer(form, "the dgo");
        QVERIFY(shown(form, "cmdCountRight"));
        // The messages for the two wrong answers are over by now, and the cat is right and raises
        // none. The next two are the score message, which takes Ok, and the save question, which
        // takes Yes.
        f.platform.answers = {MsgAnswer::Ok, MsgAnswer::Yes};
        f.platform.dialogScripts.append(chooseTheOnlyStudent);
        answer(form, "the cat");
        f.settle();
        QVERIFY(form.isNull());
        // mid(2) skips the messages for the two wrong answers; overruling the first doesn't take
        // its message back. 2 of 3 is 66.67 and shows as 67%, rounded, whereas the conjugation
        // quiz's message cuts the fraction.
        QCOMPARE(f.messageTexts().mid(2), (QStringList{"You Scored  2 out of  3.  That's 67%!\r\n"
                                                       "(1 answer counted right by you)",
                                                       SaveScoreQuestion}));
        const Result<ScoresFile> scores = ReadScoreRecords(f.platform.files(), dir.path(), false);
        QVERIFY(scores);
        QCOMPARE(scores->records.size(), 1);
        QCOMPARE(scores->records[0].RecordCorrect, 2);
        QCOMPARE(scores->records[0].RecordWrong, 1);
        // Only the answer left wrong is listed to study.
        auto* results = f.shell->findChild<QuizResultsWindow*>("frmResults");
        QVERIFY(results);
        auto* list = named<QListWidget>(results, "List1");
        // The overruled first answer is missing from the list. The entry shows the word that was
        // asked, el perro, and not its English answer.
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QStringLiteral("el perro"));
        QCOMPARE(f.labelText(results, "lblCorrect"), QStringLiteral("Correct:  2"));
        QCOMPARE(f.labelText(results, "lblWrong"), QStringLiteral("Incorrect:  1"));
    }

    // The offer ends with the next answer, right or wrong; a later wrong
    // answer offers only itself.
    void countLastAsRightGoesWithTheNextAnswer() {
        QuizFixture f;
        // Four words for three answers keep the window open to the end, so its session can be read
        // throughout.
        f.setWords({{"one", "uno"}, {"two", "dos"}, {"three", "tres"}, {"four", "cuatro"}});
        FillInTheBlankWindow* form = FillInTheBlankWindow::open(*f.ctx, f.session());
        answer(form, "x");
        QVERIFY(shown(form, "cmdCountRight"));
        answer(form, "two");
        QVERIFY(!shown(form, "cmdCountRight"));
        // The button is hidden after the right answer, and pressing it must not reach back to the
        // first question.
        QVERIFY(clickNamed(form, "cmdCountRight"));
        QCOMPARE(form->session().wrongCount(), 1);
        QCOMPARE(form->session().answerTo(0).verdict, Verdict::Wrong);
        answer(form, "y");
        QVERIFY(shown(form, "cmdCountRight"));
        QVERIFY(clickNamed(form, "cmdCountRight"));
        // The press applies to the third answer alone: x stays wrong, while two and the overruled
        // y make 2 right.
        QCOMPARE(form->session().answerTo(0).verdict, Verdict::Wrong);
        QCOMPARE(form->session().answerTo(2).verdict, Verdict::Right);
        QCOMPARE(form->session().rightCount(), 2);
        QCOMPARE(form->session().wrongCount(), 1);
        // 2 right and 1 wrong of the 3 answered.
        QCOMPARE(counters(f, form), (QStringList{"2", "67%", "1", "33%"}));
    }

    void quit_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("quitEarly");
        QTest::addColumn<QString>("score");
        QTest::addColumn<bool>("results");
        QTest::newRow("before the first answer") << QStringList{} << true << "" << false;
        // Quitting early gives no score message, but one answer is enough for the save question.
        QTest::newRow("after a right answer") << QStringList{"the child"} << true << "" << false;
        // One wrong answer is enough to open the results window, even when the quiz is left early.
        QTest::newRow("after a wrong answer") << QStringList{"x"} << true << "" << true;
        QTest::newRow("all right") << QStringList{"the child", "the dog", "the cat"} << false
                                   << "You Scored  3 out of  3.  That's 100%!" << false;
        QTest::newRow("last answer wrong") << QStringList{"the child", "the dog", "a cat"} << false
                                           << "You Scored  2 out of  3.  That's 67%!" << true;
    }
    void quit() {
        QFETCH(QStringList, typed);
        QFETCH(bool, quitEarly);
        QFETCH(QString, score);
        QFETCH(bool, results);
        QuizFixture f;
        f.setWords(someWords());
        QPointer<FillInTheBlankWindow> form = FillInTheBlankWindow::open(*f.ctx, f.session());
        // The third OK ends the quiz. The rows with three answers have quitEarly false, so the
        // window isn't used again after the loop.
        for (const QString& t : typed) {
            answerBox(form)->setText(t);
            QVERIFY(clickNamed(form, "cmdOK"));
        }
        if (quitEarly)
            QVERIFY(clickNamed(form, "cmdQuit"));
        f.settle();
        QVERIFY(form.isNull());

        QStringList expected;
        // The texts of the wrong-answer messages are copied from the recorded ones, since judging
        // already checks their wording. What this test settles is that they come first, followed
        // by the score, if there is one, and the save question.
        for (const auto& m : f.platform.messages)
            if (m.title == FillInTheBlankWrongTitle)
                expected.append(m.text);
        if (!score.isEmpty())
            expected.append(score);
        if (!typed.isEmpty())
            expected.append(SaveScoreQuestion);
        QCOMPARE(f.messageTexts(), expected);
        auto* resultsWindow = f.shell->findChild<QuizResultsWindow*>("frmResults");
        QCOMPARE(resultsWindow != nullptr, results);
        // Without a results window the menus are usable again. With one, it depends on how the
        // quiz ended: after quitting early they all stay disabled, while a finished quiz leaves
        // some enabled and others not.
        if (!results)
            QVERIFY(f.shell->allMenusEnabled());
        else if (quitEarly)
            QVERIFY(f.shell->allMenusDisabled());
        else
            QVERIFY(f.menuStates(false, true, false, true, false));
    }
};

// Generates a main() for this test class, so the two test files have to be built as separate
// programs.
QTEST_MAIN(FillInTheBlankTest)
#include "FillInTheBlankTest.moc"
