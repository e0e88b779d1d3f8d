/*
 * Checks the plain functions behind the quizzes: drawing the asking order and the multiple-choice
 * options, judging typed answers, wording scores and messages, and editing the text of an answer
 * box. Random numbers and the clock reach the rules through a ScriptedPlatform, which a test loads
 * before the call and reads back afterwards, so results can be traced by hand. Session is
 * exercised alongside, since it turns an order into the current entry and gathers the answers.
 * Many cases are table-driven: a function ending in _data supplies the rows and its namesake runs
 * once per row.
 */
#include "quiz/QuizRules.h"
#include "base/AnswerEditing.h"

#include "ScriptedPlatform.h"

#include <QSet>
#include <QTest>
#include <algorithm>

using namespace vb;
using vb::test::ScriptedPlatform;

using Candidates = std::array<int, 4>;
// Lets a Candidates value travel through a test table, whose columns are stored by meta-type. The
// macro needs the alias, because the comma in std::array<int, 4> would split its argument, and it
// has to stand at global scope.
Q_DECLARE_METATYPE(Candidates)

namespace {
// The rules return std::vector while the tables hold QList<int>; QCOMPARE needs both sides to be
// of one type.
QList<int> listOf(const std::vector<int>& v) {
    return QList<int>(v.begin(), v.end());
}

// A word test of n entries asked in `order` under Random Order.
Session wordTest(int n, std::vector<int> order) {
    std::vector<WordPair> words;
    // The number in the text is the stored index, so a pair such as e5/f5 shows which entry it
    // came from whatever the asking order.
    for (int i = 0; i < n; ++i)
        words.push_back({QStringLiteral("e%1").arg(i), QStringLiteral("f%1").arg(i)});
    SessionInfo info;
    info.language = QStringLiteral("Spanish");
    // Category and direction stay at the defaults of SessionInfo; the items are built from the
    // same info the session receives, so the two agree.
    return Session(info, WordItems(words, info.language, info.category, info.direction),
                   std::move(order));
}
} // namespace

// Qt Test finds the private slots through the meta-object and runs them in order of declaration. A
// slot whose name ends in _data is not a test itself; it fills the table for the slot of the same
// name without the suffix, so the two must be renamed together.
class QuizRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void shuffleOrder_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("r");
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("one entry") << 1 << 0.7 << QList<int>{0};
        // k = 2 for every draw: each pass turns (a, b, c) into (b, c, a);
        // twenty passes are two turns.
        QTest::newRow("three, draws of one half") << 3 << 0.5 << QList<int>{2, 0, 1};
        // k = 1: each pass swaps the first element with each later one in
        // turn, a rotation of order 4; twenty passes are none.
        QTest::newRow("four, draws of zero") << 4 << 0.0 << QList<int>{0, 1, 2, 3};
        // The largest draw below 1 stays in range.
        QTest::newRow("two, draws near one") << 2 << 0.9999999 << QList<int>{0, 1};
    }
    void shuffleOrder() {
        QFETCH(int, count);
        QFETCH(double, r);
        QFETCH(QList<int>, expected);
        ScriptedPlatform platform;
        platform.seconds = 4242;
        // Twenty passes with one draw for each element: three entries take 60 draws.
        for (int i = 0; i < 20 * count; ++i)
            platform.randoms.append(r);
        platform.randoms.append(0.123); // not drawn
        // The shuffle must run before the two checks below, which read what it left in the
        // platform: one seed, taken from the clock value 4242, and the single extra draw. A
        // leftover count other than 1 would mean that the number of passes or of draws per pass
        // had changed.
        QCOMPARE(listOf(ShuffledOrder(count, platform)), expected);
        QCOMPARE(platform.seeds, QList<quint32>{4242});
        QCOMPARE(platform.randoms.size(), 1);
    }

    // No draws are scripted here, so the exact order does not matter. After sorting, index i must
    // hold i, which a lost or doubled entry would break.
    void shuffleOrderIsAPermutation() {
        ScriptedPlatform platform;
        for (int count : {5, 37, MaxEntries}) {
            QList<int> order = listOf(ShuffledOrder(count, platform));
            std::sort(order.begin(), order.end());
            for (int i = 0; i < count; ++i)
                QCOMPARE(order[i], i);
        }
    }

    void currentEntryFollowsTheOrderSetting() {
        // Normal Order asks the entries as stored, whatever was drawn.
        ScriptedPlatform platform;
        // One answer moves a session on by one question, so under Normal Order the entry after 0
        // is 1.
        Session normal = wordTest(3, AskingOrder(3, true, platform));
        normal.answer({true, {}});
        QCOMPARE(normal.currentIndex(), 1);
        // currentIndex gives the stored index of the entry, not the position in the test: the
        // order 2, 0, 1 starts at entry 2 and goes on to entry 0.
        Session random = wordTest(3, {2, 0, 1});
        QCOMPARE(random.currentIndex(), 2);
        random.answer({true, {}});
        QCOMPARE(random.currentIndex(), 0);
    }

    void drawCandidates_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<double>>("draws");
        QTest::addColumn<Candidates>("expected");
        // A draw becomes an index by multiplying it by the count and dropping the fraction: with
        // ten entries 0.35 gives 3 and 0.99 gives 9.
        QTest::newRow("distinct at once")
            << 10 << QList<double>{0.35, 0.0, 0.99, 0.5} << Candidates{3, 0, 9, 5};
        // The draws give 0, 0, 1, 1, 1, 2, 9. An index already taken is passed over and costs one
        // more draw, so seven draws fill four places.
        QTest::newRow("repeats drawn again")
            << 10 << QList<double>{0.0, 0.05, 0.15, 0.1, 0.19, 0.25, 0.95}
            << Candidates{0, 1, 2, 9};
        // Three entries cannot fill four places with distinct indexes, so the fourth place accepts
        // a repeat; insisting on a new one would loop forever. The draws give 0, 1, 1, 2, 0: the
        // second 1 is drawn again, but the last 0 stays.
        QTest::newRow("three entries still end")
            << 3 << QList<double>{0.0, 0.5, 0.5, 0.9, 0.1} << Candidates{0, 1, 2, 0};
        // With exactly four entries the options are still distinct: the draws give 3, 3, 0, 1, 2,
        // and the second 3 is passed over.
        QTest::newRow("four entries")
            << 4 << QList<double>{0.8, 0.8, 0.1, 0.3, 0.55} << Candidates{3, 0, 1, 2};
    }
    void drawCandidates() {
        QFETCH(int, count);
        QFETCH(QList<double>, draws);
        QFETCH(Candidates, expected);
        ScriptedPlatform platform;
        platform.seconds = 77;
        platform.randoms = draws;
        QCOMPARE(DrawCandidates(count, platform), expected);
        // An empty script shows that all the listed draws were used, so a repeat that was accepted
        // too early would be noticed here as well.
        QVERIFY(platform.randoms.isEmpty());
        QCOMPARE(platform.seeds, QList<quint32>{77});
    }

    // When the current entry is already among the four, nothing changes. Otherwise it replaces the
    // candidate whose index is nearest to it, provided that one is nearer than all the others; a
    // tie for nearest sends it to the fourth place.
    void rightEntryInPlace_data() {
        QTest::addColumn<Candidates>("drawn");
        QTest::addColumn<int>("current");
        QTest::addColumn<Candidates>("expected");
        QTest::newRow("right entry first keeps its place")
            << Candidates{5, 0, 9, 8} << 5 << Candidates{5, 0, 9, 8};
        QTest::newRow("right entry second keeps its place")
            << Candidates{3, 7, 1, 5} << 7 << Candidates{3, 7, 1, 5};
        QTest::newRow("right entry fourth keeps its place")
            << Candidates{0, 1, 2, 9} << 9 << Candidates{0, 1, 2, 9};
        QTest::newRow("first nearest") << Candidates{4, 0, 9, 8} << 5 << Candidates{5, 0, 9, 8};
        QTest::newRow("second nearest") << Candidates{0, 6, 9, 1} << 5 << Candidates{0, 5, 9, 1};
        QTest::newRow("third nearest") << Candidates{0, 9, 6, 1} << 5 << Candidates{0, 9, 5, 1};
        QTest::newRow("fourth nearest") << Candidates{0, 9, 1, 6} << 5 << Candidates{0, 9, 1, 5};
        // The distances from 5 are 1, 1, 5 and 4. The first two tie, so the fourth place is
        // overwritten although its 9 is not among the nearest.
        QTest::newRow("tie of first and second goes to the fourth")
            << Candidates{4, 6, 0, 9} << 5 << Candidates{4, 6, 0, 5};
        QTest::newRow("tie of second and third goes to the fourth")
            << Candidates{0, 4, 6, 9} << 5 << Candidates{0, 4, 6, 5};
        QTest::newRow("tie with the fourth goes to the fourth")
            << Candidates{2, 9, 0, 8} << 5 << Candidates{2, 9, 0, 5};
    }
    void rightEntryInPlace() {
        QFETCH(Candidates, drawn);
        QFETCH(int, current);
        QFETCH(Candidates, expected);
        PutRightEntryInPlace(drawn, current);
        QCOMPARE(drawn, expected);
    }

    // Whatever is drawn, the right entry stands among the options once and
    // the four options are distinct.
    void rightEntryAlwaysOfferedOnce() {
        ScriptedPlatform platform;
        // Four is the smallest count that allows four distinct options; with three, DrawCandidates
        // lets the last one repeat and the check for distinct options would fail.
        for (int count : {4, 5, 12, 102}) {
            for (int current = 0; current < count; ++current) {
                for (int round = 0; round < 5; ++round) {
                    Candidates c = DrawCandidates(count, platform);
                    PutRightEntryInPlace(c, current);
                    QCOMPARE(std::count(c.begin(), c.end(), current), 1);
                    QCOMPARE(QSet<int>(c.begin(), c.end()).size(), 4);
                    for (int x : c)
                        QVERIFY(x >= 0 && x < count);
                }
            }
        }
    }

    void texts() {
        // A number brings its own leading blank, which is why two blanks follow the word "of" and
        // one follows the bracket.
        QCOMPARE(CounterLine(QStringLiteral("Noun Quiz"), 3, 20),
                 QStringLiteral("Noun Quiz ( 3 of  20)"));
        QCOMPARE(DirectionLettersFor(QStringLiteral("Spanish"), true), QStringLiteral("SE"));
        QCOMPARE(DirectionLettersFor(QStringLiteral("Spanish"), false), QStringLiteral("ES"));
        QCOMPARE(QuizScoreText(7, 10), QStringLiteral("You Scored  7 out of  10.  That's 70%!"));
        // 1 of 8 is 12.5 percent and shows as 13: the score is rounded half up.
        QCOMPARE(QuizScoreText(1, 8), QStringLiteral("You Scored  1 out of  8.  That's 13%!"));
        QCOMPARE(ConjugationHeadLine(1, 3), QStringLiteral("Present Tense:  ( 1 of  3)"));
    }

    void wrongAnswerMessages_data() {
        QTest::addColumn<bool>("foreignToEnglish");
        QTest::addColumn<QString>("multipleChoice");
        QTest::addColumn<QString>("multipleChoiceTitle");
        QTest::addColumn<QString>("fillInTheBlank");
        // The side that was asked stands first and its translation second, and the closing words
        // name the language of the translation.
        QTest::newRow("foreign to English")
            << true << "\"el perro\"  is  \"the dog\"  in English"
            << "A learning oppourtunity!"
            << "Sorry, that was incorrect!\r\n\r\n\"el perro\"  is  \"the dog\"  in English.";
        QTest::newRow("English to foreign")
            << false << "\"the dog\"  is  \"el perro\"  in Spanish"
            << "A learning opportunity!"
            << "Sorry, that was incorrect!\r\n\r\n\"the dog\"  is  \"el perro\"  in Spanish";
    }
    void wrongAnswerMessages() {
        QFETCH(bool, foreignToEnglish);
        QFETCH(QString, multipleChoice);
        QFETCH(QString, multipleChoiceTitle);
        QFETCH(QString, fillInTheBlank);
        const WordPair pair{QStringLiteral("the dog"), QStringLiteral("el perro")};
        const QString language = QStringLiteral("Spanish");
        QCOMPARE(MultipleChoiceWrongText(pair, language, foreignToEnglish), multipleChoice);
        QCOMPARE(MultipleChoiceWrongTitle(foreignToEnglish), multipleChoiceTitle);
        QCOMPARE(FillInTheBlankWrongText(pair, language, foreignToEnglish), fillInTheBlank);
        QCOMPARE(FillInTheBlankWrongTitle, QStringLiteral("A Learning Opportunity!"));
    }

    // Blanks are stripped from both ends of the typed text but not from the stored one. A stored
    // "el perro " therefore cannot be matched, even by typing it exactly, since the typed copy
    // loses its last blank before the comparison.
    void typedAnswer_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("right");
        QTest::newRow("exact") << "el perro"
                               << "el perro" << true;
        QTest::newRow("blanks around") << "   el perro  "
                                       << "el perro" << true;
        QTest::newRow("case of one letter") << "El perro"
                                            << "el perro" << false;
        QTest::newRow("accent") << "el nino"
                                << "el niño" << false;
        QTest::newRow("inner blanks count") << "el  perro"
                                            << "el perro" << false;
        QTest::newRow("only blanks are trimmed") << "\tel perro"
                                                 << "el perro" << false;
        QTest::newRow("stored trailing blank never matches") << "el perro "
                                                             << "el perro " << false;
        QTest::newRow("stored leading blank never matches") << " el perro"
                                                            << " el perro" << false;
        QTest::newRow("empty against empty") << "  "
                                             << "" << true;
    }
    void typedAnswer() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(bool, right);
        QCOMPARE(TypedAnswerIsRight(typed, stored), right);
    }

    void countingAnswers() {
        // Answers go to entries in asking order, so the first lands on entry 3 and the second on
        // entry 5; answerTo looks them up by stored index.
        Session s = wordTest(6, {3, 5, 0, 1, 2, 4});
        s.answer({true, {}});
        s.answer({false, {}});
        QCOMPARE(s.rightCount(), 1);
        QCOMPARE(s.wrongCount(), 1);
        QCOMPARE(s.answerTo(3).verdict, Verdict::Right);
        QCOMPARE(s.answerTo(5).verdict, Verdict::Wrong);
    }

    // Both texts round alike and differ in the leading blank of the results form. The 1 of 8 row
    // tells half up from rounding to even, which would turn 12.5 into 12; 87.5 becomes 88 either
    // way.
    void percentages_data() {
        QTest::addColumn<int>("part");
        QTest::addColumn<int>("whole");
        QTest::addColumn<QString>("quiz");
        QTest::addColumn<QString>("results");
        QTest::newRow("first answer right") << 1 << 1 << "100%"
                                            << " 100%";
        QTest::newRow("first answer wrong, right side") << 0 << 1 << "0%"
                                                        << " 0%";
        QTest::newRow("7 of 10") << 7 << 10 << "70%"
                                 << " 70%";
        QTest::newRow("1 of 3") << 1 << 3 << "33%"
                                << " 33%";
        QTest::newRow("2 of 3") << 2 << 3 << "67%"
                                << " 67%";
        QTest::newRow("1 of 8 half up") << 1 << 8 << "13%"
                                        << " 13%";
        QTest::newRow("7 of 8 half up") << 7 << 8 << "88%"
                                        << " 88%";
    }
    void percentages() {
        QFETCH(int, part);
        QFETCH(int, whole);
        QFETCH(QString, quiz);
        QFETCH(QString, results);
        QCOMPARE(PercentText(part, whole), quiz);
        QCOMPARE(ResultsPercentText(part, whole), results);
    }

    void resultsCounts() {
        // The caption ends in a blank and the number starts with one, hence two blanks between
        // them.
        QCOMPARE(ResultsCountText(QStringLiteral("Correct: "), 7), QStringLiteral("Correct:  7"));
        QCOMPARE(ResultsCountText(QStringLiteral("Incorrect: "), 3),
                 QStringLiteral("Incorrect:  3"));
    }

    void missedEntriesGathered() {
        // Asked in reverse; entry 7 is never asked.
        Session s = wordTest(10, {9, 8, 6, 5, 4, 3, 2, 1, 0, 7});
        // This list has to follow the asking order above, because answer() judges whichever entry
        // is current; the condition then marks entries 2, 5 and 9 wrong.
        for (int entry : {9, 8, 6, 5, 4, 3, 2, 1, 0})
            s.answer({entry != 2 && entry != 5 && entry != 9, {}});
        const std::vector<WordPair> missed = s.result(QDate(2026, 12, 16)).missedWords();
        QCOMPARE(missed.size(), size_t(3));
        // The missed words come back in stored order, although entry 9 was asked first. Entry 7,
        // left unanswered, does not count as missed.
        QCOMPARE(missed[0], (WordPair{"e2", "f2"}));
        QCOMPARE(missed[1], (WordPair{"e5", "f5"}));
        QCOMPARE(missed[2], (WordPair{"e9", "f9"}));
    }

    // The labels are right count, wrong count, right percent and wrong percent, with the numbers
    // padded to three characters. A verb has six forms, so right and wrong add up to six times the
    // verbs in each row.
    void conjugationLabels_data() {
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("verbs");
        QTest::addColumn<QStringList>("labels"); // Label15 to Label18
        QTest::addColumn<QString>("message");
        QTest::newRow("5 of 6") << 5 << 1 << 1 << QStringList{"  5", "  1", " 83%", " 17%"}
                                << "You scored  5 out of  6  which is  83%.";
        // Label and message treat fractions differently: 1 of 6 is 16.67 percent, rounded to 17 in
        // the label but cut to 16 in the message. Likewise 11 of 12 gives 92 and 91.
        QTest::newRow("1 of 6") << 1 << 5 << 1 << QStringList{"  1", "  5", " 17%", " 83%"}
                                << "You scored  1 out of  6  which is  16%.";
        QTest::newRow("six empty boxes") << 0 << 6 << 1 << QStringList{"  0", "  6", "  0%", "100%"}
                                         << "You scored  0 out of  6  which is  0%.";
        QTest::newRow("two verbs, 11 right")
            << 11 << 1 << 2 << QStringList{" 11", "  1", " 92%", "  8%"}
            << "You scored  11 out of  12  which is  91%.";
        QTest::newRow("hundreds") << 600 << 0 << 100 << QStringList{"600", "  0", "100%", "  0%"}
                                  << "You scored  600 out of  600  which is  100%.";
    }
    void conjugationLabels() {
        QFETCH(int, right);
        QFETCH(int, wrong);
        QFETCH(int, verbs);
        QFETCH(QStringList, labels);
        QFETCH(QString, message);
        QCOMPARE(ConjugationCountLabel(right), labels[0]);
        QCOMPARE(ConjugationCountLabel(wrong), labels[1]);
        // The label takes its whole from the number of verbs, while the message below adds right
        // and wrong.
        QCOMPARE(ConjugationPercentLabel(right, verbs), labels[2]);
        QCOMPARE(ConjugationPercentLabel(wrong, verbs), labels[3]);
        QCOMPARE(ConjugationScoreText(right, wrong), message);
    }

    // Unlike a typed word answer, a verb form is compared without trimming, so a trailing blank
    // makes it wrong.
    void formsJudgedExactly() {
        QVERIFY(FormIsRight(QStringLiteral("hablo"), QStringLiteral("hablo")));
        QVERIFY(!FormIsRight(QStringLiteral("hablo "), QStringLiteral("hablo")));
        QVERIFY(!FormIsRight(QStringLiteral("Hablo"), QStringLiteral("hablo")));
        QVERIFY(!FormIsRight(QString(), QStringLiteral("hablo")));
    }

    // The caret is where the selection starts and selection is its length. The selected text gives
    // way to the key text: in "abcdef" with caret 1 and selection 3, "bcd" becomes "x".
    void insertIntoAnswer_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selection");
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("newCaret");
        QTest::newRow("at the caret") << "nio" << 2 << 0 << "ñ"
                                      << "niño" << 3;
        QTest::newRow("at the start") << "abc" << 0 << 0 << "x"
                                      << "xabc" << 1;
        QTest::newRow("at the end") << "abc" << 3 << 0 << "x"
                                    << "abcx" << 4;
        QTest::newRow("replaces the selection") << "abcdef" << 1 << 3 << "x"
                                                << "axef" << 2;
        // The caret moves one place on even when the key inserts nothing: it goes from 1 to 2 here
        // and in the next row.
        QTest::newRow("empty key removes the selection") << "abcdef" << 1 << 3 << ""
                                                         << "aef" << 2;
        QTest::newRow("empty key without selection") << "abc" << 1 << 0 << ""
                                                     << "abc" << 2;
        // Caret 5 is held to the length 2, so the key lands at the end and the new caret is 3;
        // nothing is left there to be selected.
        QTest::newRow("caret past the end is held to it") << "ab" << 5 << 2 << "x"
                                                          << "abx" << 3;
        QTest::newRow("empty box") << "" << 0 << 0 << "é"
                                   << "é" << 1;
    }
    void insertIntoAnswer() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, selection);
        QFETCH(QString, s);
        QFETCH(QString, expected);
        QFETCH(int, newCaret);
        const EditedAnswer e = InsertIntoAnswer(text, caret, selection, s);
        QCOMPARE(e.text, expected);
        QCOMPARE(e.caret, newCaret);
    }

    // The character before the caret goes together with any selection. At caret 0 there is no such
    // character, and then even a selection stays untouched.
    void backSpace_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("selection");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("newCaret");
        QTest::newRow("character before the caret") << "abcd" << 2 << 0 << "acd" << 1;
        QTest::newRow("at the start nothing") << "abcd" << 0 << 0 << "abcd" << 0;
        QTest::newRow("at the start with a selection nothing") << "abcd" << 0 << 2 << "abcd" << 0;
        // The selection "cd" goes and so does the "b" before it, leaving "aef" with the caret
        // moved back from 2 to 1.
        QTest::newRow("selection and the character before it") << "abcdef" << 2 << 2 << "aef" << 1;
        QTest::newRow("empty box") << "" << 0 << 0 << "" << 0;
        QTest::newRow("at the end") << "abc" << 3 << 0 << "ab" << 2;
    }
    void backSpace() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, selection);
        QFETCH(QString, expected);
        QFETCH(int, newCaret);
        const EditedAnswer e = BackSpaceAnswer(text, caret, selection);
        QCOMPARE(e.text, expected);
        QCOMPARE(e.caret, newCaret);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed; a test that creates widgets
// would need QTEST_MAIN instead.
QTEST_GUILESS_MAIN(QuizRulesTest)
#include "QuizRulesTest.moc"
