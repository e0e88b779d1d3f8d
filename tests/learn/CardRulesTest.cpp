/*
 * Checks the functions that decide what a flashcard window shows and how long it waits between
 * cards. Apart from the captions, each test is a table: the slot ending in _data declares columns
 * and fills rows, and Qt Test runs the slot of the same name once per row, which reads the columns
 * back by name. The tests share no state and open no window. Card numbers are zero-based, and -1
 * stands for the place before the first card.
 */
#include "learn/CardRules.h"

#include <QTest>

using namespace vb;

// Qt Test keeps column values by meta type, so std::optional<int> is declared as one before
// addColumn takes it. The macro belongs at global scope, outside any namespace.
Q_DECLARE_METATYPE(std::optional<int>)

class CardRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Where a step forward lands and which step buttons the card then shows.
    void step_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("card");
        QTest::addColumn<bool>("first");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        // The card reached is from + 1, held at count - 1: from 1 of 3 lands on 2, and from 2
        // stays on 2. First and previous are missing on card 0 and next on the last card, so a
        // single card has none of the three.
        QTest::newRow("one card: no step buttons") << -1 << 1 << 0 << false << false << false;
        QTest::newRow("one card stays") << 0 << 1 << 0 << false << false << false;
        QTest::newRow("first of three") << -1 << 3 << 0 << false << false << true;
        QTest::newRow("middle of three") << 0 << 3 << 1 << true << true << true;
        QTest::newRow("last of three") << 1 << 3 << 2 << true << true << false;
        QTest::newRow("last card stays") << 2 << 3 << 2 << true << true << false;
        QTest::newRow("full category") << 100 << 102 << 101 << true << true << false;
    }
    void step() {
        QFETCH(int, from);
        QFETCH(int, count);
        QFETCH(int, card);
        QFETCH(bool, first);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        QCOMPARE(AdvancedCardNumber(from, count), card);
        const CardButtons expected{first, previous, next};
        QCOMPARE(CardButtonsFor(card, count), expected);
    }

    // A step back starts two cards back, so that the forward step after it
    // shows the previous card; from the first card it shows the first again.
    void stepBack_data() {
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("shown");
        QTest::newRow("card 0") << 0 << 0;
        QTest::newRow("card 1 goes to 0") << 1 << 0;
        QTest::newRow("card 5 goes to 4") << 5 << 4;
    }
    void stepBack() {
        QFETCH(int, card);
        QFETCH(int, shown);
        // The count of 10 is above every card in the table, so the limit at the last card plays no
        // part here.
        QCOMPARE(AdvancedCardNumber(PreviousCardStart(card), 10), shown);
    }

    void counter_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        // The card number goes in zero-based and is printed one higher, so card 2 of 50 reads 3.
        // Two blanks stand before the count.
        QTest::newRow("one of one") << "Noun Review" << 0 << 1 << "Noun Review ( 1 of  1)";
        QTest::newRow("3 of 50") << "Noun Review" << 2 << 50 << "Noun Review ( 3 of  50)";
        QTest::newRow("conjugation")
            << ConjugationCardTitle() << 0 << 1 << "Verb Conjugation ( 1 of  1)";
    }
    void counter() {
        QFETCH(QString, title);
        QFETCH(int, card);
        QFETCH(int, count);
        QFETCH(QString, expected);
        QCOMPARE(CardCounterText(title, card, count), expected);
    }

    void fontPoints_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<double>("points");
        // The lengths sit on both sides of each limit: 20, 30 and 40 already take the smaller
        // size, and beyond 40 it shrinks no further.
        QTest::newRow("empty") << 0 << 24.0;
        QTest::newRow("19") << 19 << 24.0;
        QTest::newRow("20") << 20 << 18.0;
        QTest::newRow("29") << 29 << 18.0;
        QTest::newRow("30") << 30 << 13.5;
        QTest::newRow("39") << 39 << 13.5;
        QTest::newRow("40") << 40 << 12.0;
        QTest::newRow("200") << 200 << 12.0;
    }
    void fontPoints() {
        QFETCH(int, length);
        QFETCH(double, points);
        QCOMPARE(CardFontPoints(length), points);
    }

    // The delay box: clamped to 1 to 60, then rounded with halves up; any
    // answer that is not a number gives nothing.
    void delayAnswer_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<std::optional<int>>("seconds");
        QTest::newRow("0.3 is clamped to 1") << "0.3" << std::optional<int>(1);
        QTest::newRow("2.5 goes up to 3") << "2.5" << std::optional<int>(3);
        QTest::newRow("75 is clamped to 60") << "75" << std::optional<int>(60);
        QTest::newRow("1.49 goes down") << "1.49" << std::optional<int>(1);
        QTest::newRow("59.5 goes up to 60") << "59.5" << std::optional<int>(60);
        QTest::newRow("60.4 is clamped first") << "60.4" << std::optional<int>(60);
        QTest::newRow("zero") << "0" << std::optional<int>(1);
        QTest::newRow("negative") << "-5" << std::optional<int>(1);
        QTest::newRow("blanks around") << " 7 " << std::optional<int>(7);
        QTest::newRow("exponent") << "1e1" << std::optional<int>(10);
        // A number has to fill the whole answer apart from blanks around it, so 5s is refused
        // though it starts with a digit. Nothing is a different result from the 1 that zero or a
        // negative number gives.
        QTest::newRow("abc") << "abc" << std::optional<int>();
        QTest::newRow("empty (Cancel)") << "" << std::optional<int>();
        QTest::newRow("only blanks") << "   " << std::optional<int>();
        QTest::newRow("number then text") << "5s" << std::optional<int>();
        QTest::newRow("comma decimal") << "2,5x" << std::optional<int>();
        QTest::newRow("nan") << "nan" << std::optional<int>();
        QTest::newRow("infinity") << "inf" << std::optional<int>();
    }
    void delayAnswer() {
        QFETCH(QString, answer);
        QFETCH(std::optional<int>, seconds);
        QCOMPARE(CardSecondsFromAnswer(answer), seconds);
    }

    void delayCaptions() {
        QCOMPARE(CardDelayCaption(1), QStringLiteral(" 1 &Second"));
        QCOMPARE(CardDelayCaption(3), QStringLiteral(" 3 &Seconds"));
        QCOMPARE(CardDelayCaption(60), QStringLiteral(" 60 &Seconds"));
        // A window that opens says "Seconds" even for one.
        QCOMPARE(CardDelayCaptionOnOpen(1), QStringLiteral(" 1 &Seconds"));
        QCOMPARE(CardDelayCaptionOnOpen(10), QStringLiteral(" 10 &Seconds"));
        QCOMPARE(CardIntervalMs(7), 7000);
    }
};

QTEST_GUILESS_MAIN(CardRulesTest)
#include "CardRulesTest.moc"
