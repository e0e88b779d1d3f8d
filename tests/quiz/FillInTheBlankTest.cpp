#include "quiz/frmForm1.h"
#include "quiz/frmResults.h"

#include "QuizFixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace vb;
using namespace vb::test;

namespace {

QList<WordPair> someWords() {
    return {{"the child", "el niño"}, {"the dog", "el perro"}, {"the cat", "el gato"}};
}

QLineEdit* answerBox(QWidget* form) {
    return named<QLineEdit>(form, "txtAnswer");
}

// A click with the mouse, which takes the focus as a real click does.
void press(QWidget* form, const QString& key) {
    auto* button = named<QPushButton>(form, key);
    QVERIFY2(button, qPrintable(key));
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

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
        frmForm1* form = frmForm1::open(*f.ctx);
        QCOMPARE(form->windowTitle(), QStringLiteral("Fill in the Blank"));
        QCOMPARE(named<QPlainTextEdit>(form, "txtTest")->toPlainText(),
                 QStringLiteral("Noun Quiz ( 1 of  3)"));
        QCOMPARE(f.labelText(form, "lblQuest"), labels[0]);
        QCOMPARE(f.labelText(form, "lblQuestion"), labels[1]);
        QCOMPARE(f.labelText(form, "lblAnswer"), labels[2]);
        QCOMPARE(f.state.Test.DirectionLetters, letters);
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
        QTest::newRow("blanks around") << true << "  the child   " << true << "";
        QTest::newRow("case of one letter")
            << true << "The child" << false
            << "Sorry, that was incorrect!\r\n\r\n\"el niño\"  is  \"the child\"  in English.";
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
        frmForm1* form = frmForm1::open(*f.ctx);
        answerBox(form)->setText(typed);
        QVERIFY(clickNamed(form, "cmdOK"));
        QCOMPARE(f.state.Test.CorrectCount, right ? 1 : 0);
        QCOMPARE(f.state.Test.WrongCount, right ? 0 : 1);
        QCOMPARE(f.state.Test.AnswerMarks[0], right ? 1 : 2);
        QCOMPARE(f.labelText(form, "lblCorrect"), right ? QStringLiteral("1") : "0");
        QCOMPARE(f.labelText(form, "lblWrong"), right ? QStringLiteral("0") : "1");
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
        QCOMPARE(f.state.Test.QuestionNumber, 1);
        QCOMPARE(answerBox(form)->text(), QString());
        QCOMPARE(QApplication::focusWidget(), answerBox(form));
        QCOMPARE(named<QPlainTextEdit>(form, "txtTest")->toPlainText(),
                 QStringLiteral("Noun Quiz ( 2 of  3)"));
    }

    // ENTER in the answer box and the on-screen ENTER judge like OK.
    void enterJudges() {
        QuizFixture f;
        f.setWords(someWords());
        frmForm1* form = frmForm1::open(*f.ctx);
        QTest::keyClicks(answerBox(form), QStringLiteral("the child"));
        QTest::keyClick(answerBox(form), Qt::Key_Return);
        QCOMPARE(f.state.Test.CorrectCount, 1);
        QCOMPARE(f.state.Test.QuestionNumber, 1);
        answerBox(form)->setText(QStringLiteral("the dog"));
        QTest::keyClick(answerBox(form), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(f.state.Test.CorrectCount, 2);
        answerBox(form)->setText(QStringLiteral("a cat"));
        press(form, "cmdEnter");
        QCOMPARE(f.state.Test.WrongCount, 1);
    }

    void onScreenKeys() {
        QuizFixture f;
        f.setWords(someWords());
        f.state.Settings.ForeignToEnglish = false;
        frmForm1* form = frmForm1::open(*f.ctx);
        for (const char* key : {"cmdE", "cmdL", "Command27", "cmdN", "cmdI", "SKey4", "cmdO"})
            press(form, key);
        QCOMPARE(answerBox(form)->text(), QStringLiteral("el niño"));
        QCOMPARE(QApplication::focusWidget(), answerBox(form));
        QCOMPARE(answerBox(form)->cursorPosition(), 7);
        // Punctuation as captioned; a capital only from the keyboard.
        QTest::keyClick(answerBox(form), Qt::Key_Home);
        QCOMPARE(form->caretPosition(), 0);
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
        QTest::newRow("BS with a selection at the start") << "Spanish"
                                                          << "abcdef" << 0 << 2 << "cmdBS"
                                                          << "abcdef" << 0;
        QTest::newRow("BS with a selection") << "Spanish"
                                             << "abcdef" << 2 << 2 << "cmdBS"
                                             << "aef" << 1;
        QTest::newRow("BS at the caret") << "Spanish"
                                         << "abc" << 2 << 0 << "cmdBS"
                                         << "ac" << 1;
        QTest::newRow("space replaces the selection") << "Spanish"
                                                      << "abcdef" << 1 << 3 << "Command27"
                                                      << "a ef" << 2;
        QTest::newRow("letter replaces the selection") << "Spanish"
                                                       << "abcdef" << 1 << 3 << "cmdZ"
                                                       << "azef" << 2;
        QTest::newRow("special key keeps its case") << "Spanish"
                                                    << "que" << 0 << 0 << "SKey7"
                                                    << "¿que" << 1;
        QTest::newRow("empty special key removes the selection") << "German"
                                                                 << "abcdef" << 1 << 3 << "SKey7"
                                                                 << "aef" << 2;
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
        frmForm1* form = frmForm1::open(*f.ctx);
        QLineEdit* box = answerBox(form);
        box->setText(text);
        if (length > 0)
            box->setSelection(start, length);
        else
            box->setCursorPosition(start);
        press(form, key);
        QCOMPARE(form->caretPosition(), start);
        QCOMPARE(form->selectionLength(), length);
        QCOMPARE(box->text(), expected);
        // A selection left in place keeps its start as the caret.
        QCOMPARE(box->hasSelectedText() ? box->selectionStart() : box->cursorPosition(), caret);
        QCOMPARE(QApplication::focusWidget(), box);
    }

    void quit_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("quitEarly");
        QTest::addColumn<QString>("score");
        QTest::addColumn<bool>("results");
        QTest::newRow("before the first answer") << QStringList{} << true << "" << false;
        QTest::newRow("after a right answer") << QStringList{"the child"} << true << "" << false;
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
        QPointer<frmForm1> form = frmForm1::open(*f.ctx);
        for (const QString& t : typed) {
            answerBox(form)->setText(t);
            QVERIFY(clickNamed(form, "cmdOK"));
        }
        if (quitEarly)
            QVERIFY(clickNamed(form, "cmdQuit"));
        f.settle();
        QVERIFY(form.isNull());

        QStringList expected;
        for (const auto& m : f.platform.messages)
            if (m.title == FillInTheBlankWrongTitle)
                expected.append(m.text);
        if (!score.isEmpty())
            expected.append(score);
        if (!typed.isEmpty())
            expected.append(SaveScoreQuestion);
        QCOMPARE(f.messageTexts(), expected);
        auto* resultsWindow = f.shell->findChild<frmResults*>("frmResults");
        QCOMPARE(resultsWindow != nullptr, results);
        if (!results)
            QVERIFY(f.shell->allMenusEnabled());
        else if (quitEarly)
            QVERIFY(f.shell->allMenusDisabled());
        else
            QVERIFY(f.menuStates(false, true, false, true, false));
    }
};

QTEST_MAIN(FillInTheBlankTest)
#include "FillInTheBlankTest.moc"
