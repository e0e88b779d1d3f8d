/*
 * Checks a practice session from the first question to its result: counting, marking, overruling,
 * missed words, asking order and the score record. The helpers build sessions from numbered
 * entries and turn letter strings such as "RWF" into ready verdicts, so a table row can describe a
 * whole run in a few characters. Most tests build a session, feed it verdicts, then compare its
 * counters, its per-item answers and the result made for a fixed date. Word sessions move on with
 * each answer, while conjugation sessions wait for next(), and several expectations rest on that
 * difference. Sessions and scripted platforms are local to a test, so rows can run in any order.
 */
#include "practice/Session.h"

#include "ScriptedPlatform.h"

#include <QTest>

using namespace vb;
using vb::test::ScriptedPlatform;

namespace {

// The empty option set means that no option was needed, so this counts as right without adding
// anything to the session's leniency.
const AnswerVerdict Right{true, {}};
const AnswerVerdict Wrong{false, {}};

// Gives a right verdict whose Needed set names the options that made it right. The session has to
// count it as right and also remember those options.
AnswerVerdict forgivenBy(bool capitals, bool accents) {
    AnswerOptions o;
    o.IgnoreCapitals = capitals;
    o.IgnoreAccents = accents;
    return {true, o};
}

// The index is part of both texts, so an entry can be recognised by its text alone: entry 1 is
// "english 1" and "foreign 1". Two calls give equal entries, which lets a test rebuild the
// expected words instead of keeping them.
std::vector<WordPair> words(int n) {
    std::vector<WordPair> w;
    for (int i = 0; i < n; ++i)
        w.push_back({QStringLiteral("english %1").arg(i), QStringLiteral("foreign %1").arg(i)});
    return w;
}

SessionInfo wordInfo(SessionMode mode = SessionMode::FillInTheBlank) {
    return {QStringLiteral("Noun Quiz"), QStringLiteral("SPANISH"),
            QStringLiteral("Spanish"),   Category::Nouns,
            Direction::ForeignToEnglish, mode};
}

// A word test of n entries asked in the order given (stored order when none).
Session wordSession(int n, std::vector<int> order = {}) {
    // The language, category and direction repeat those of wordInfo(), so a change there has to be
    // made here too, or the items' keys no longer agree with the session's info.
    return Session(wordInfo(),
                   WordItems(words(n), QStringLiteral("Spanish"), Category::Nouns,
                             Direction::ForeignToEnglish),
                   std::move(order));
}

// Only the infinitive is filled in. answerForms() receives finished verdicts, so the session needs
// no stored forms to compare with.
Session verbSession(int n) {
    std::vector<ConjugationEntry> verbs;
    for (int i = 0; i < n; ++i) {
        ConjugationEntry v;
        v.Infinitive = QStringLiteral("verb %1").arg(i);
        verbs.push_back(v);
    }
    SessionInfo info = wordInfo(SessionMode::Conjugation);
    info.category = Category::Conjugations;
    info.title = QStringLiteral("Verb Conjugation Quiz");
    return Session(info, VerbItems(verbs, QStringLiteral("Spanish")), {});
}

// "R" right, "W" wrong, "F" right thanks to an option.
void answerAll(Session& s, const QString& answers) {
    // A letter other than R and F counts as wrong, and an empty string leaves the session
    // unanswered.
    for (QChar c : answers)
        s.answer(c == QLatin1Char('R')   ? Right
                 : c == QLatin1Char('F') ? forgivenBy(true, false)
                                         : Wrong);
}

// Six forms, "R" right, "W" wrong, "F" right thanks to accents.
std::array<AnswerVerdict, 6> forms(const QString& six) {
    // The string must hold at least six letters, since at() requires a valid position for each of
    // the six forms.
    std::array<AnswerVerdict, 6> f{};
    for (size_t i = 0; i < f.size(); ++i) {
        const QChar c = six.at(static_cast<qsizetype>(i));
        f[i] = c == QLatin1Char('R')   ? Right
               : c == QLatin1Char('F') ? forgivenBy(false, true)
                                       : Wrong;
    }
    return f;
}

// QCOMPARE needs the same type on both sides, and the tables hold their orders as QList<int>.
QList<int> listOf(const std::vector<int>& v) {
    return QList<int>(v.begin(), v.end());
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the rows for the slot
// of the same name without the ending. Renaming one of a pair therefore means renaming the other.
class SessionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The question column is used twice: as the question number and as the number answered in the
    // result. In "mixed, one left" R and F give 2 right, W gives 1 wrong, and 3 of 4 questions are
    // done, so the test has not ended.
    void counting_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<int>("question");
        QTest::addColumn<bool>("ended");
        QTest::newRow("nothing answered") << 4 << "" << 0 << 0 << 0 << false;
        QTest::newRow("all right") << 3 << "RRR" << 3 << 0 << 3 << true;
        QTest::newRow("mixed, one left") << 4 << "RWF" << 2 << 1 << 3 << false;
        QTest::newRow("all wrong") << 2 << "WW" << 0 << 2 << 2 << true;
        // Answers after the last question change nothing.
        QTest::newRow("answers past the end") << 2 << "RWRW" << 1 << 1 << 2 << true;
        // With no entries there is no question to answer, so the R must be dropped rather than
        // counted.
        QTest::newRow("an empty test has ended") << 0 << "R" << 0 << 0 << 0 << true;
    }
    void counting() {
        QFETCH(int, entries);
        QFETCH(QString, answers);
        Session s = wordSession(entries);
        answerAll(s, answers);
        QTEST(s.rightCount(), "right");
        QTEST(s.wrongCount(), "wrong");
        QTEST(s.questionNumber(), "question");
        QTEST(s.ended(), "ended");
        // The date is handed in, so the result does not depend on the day the test runs. The
        // counts in the result must agree with the session's own.
        const SessionResult r = s.result(QDate(2026, 12, 16));
        QTEST(r.right, "right");
        QTEST(r.wrong, "wrong");
        QTEST(r.answered, "question");
        // A score exists as soon as one answer was judged, even if all were wrong. An unanswered
        // test and an empty one have none.
        QCOMPARE(r.hasScore(), r.right + r.wrong > 0);
    }

    void eachAnswerIsMarkedOnItsItem() {
        // Asked in the order 2, 0, 1: the verdicts land on the items asked.
        Session s = wordSession(3, {2, 0, 1});
        // currentIndex() is the position among the stored items, not the number of the question,
        // so the first question already gives 2.
        QCOMPARE(s.currentIndex(), 2);
        s.answer(Wrong);
        QCOMPARE(s.currentIndex(), 0);
        s.answer(forgivenBy(true, false));
        QCOMPARE(s.answerTo(2).verdict, Verdict::Wrong);
        QCOMPARE(s.answerTo(0).verdict, Verdict::Right);
        QCOMPARE(s.answerTo(0).forgivenBy, forgivenBy(true, false).Needed);
        QCOMPARE(s.answerTo(1).verdict, Verdict::Unanswered);
        // Two of the three questions are done, so the current item is the last in the order,
        // stored item 1, and its text confirms it.
        QCOMPARE(s.current().word()->Foreign, QStringLiteral("foreign 1"));
    }

    // Right and wrong are counted by form, while verdicts, question numbers and the answered count
    // go by verb. "RRWRFW" gives 4 right forms (three R and one F) and 2 wrong ones, and a wrong
    // form makes the whole verb wrong.
    void conjugationCountsForms() {
        Session s = verbSession(2);
        s.answerForms(forms(QStringLiteral("RRWRFW")));
        QCOMPARE(s.rightCount(), 4);
        QCOMPARE(s.wrongCount(), 2);
        QCOMPARE(s.answerTo(0).verdict, Verdict::Wrong);
        // A verb is judged once; OK again before Next changes nothing.
        s.answerForms(forms(QStringLiteral("RRRRRR")));
        QCOMPARE(s.rightCount(), 4);
        QCOMPARE(s.questionNumber(), 0);
        QVERIFY(!s.ended());
        // Judging a verb leaves it current, so next() is what moves to the second one. Its six
        // right forms bring the count from 4 to 10, and the test ends only after the second
        // next().
        s.next();
        s.answerForms(forms(QStringLiteral("RRRRRR")));
        QCOMPARE(s.rightCount(), 10);
        QCOMPARE(s.answerTo(1).verdict, Verdict::Right);
        QVERIFY(!s.ended());
        s.next();
        QVERIFY(s.ended());
        QCOMPARE(s.result(QDate(2026, 1, 2)).answered, 2);
    }

    void missedWords_data() {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<QList<int>>("missed");
        QTest::newRow("none") << "RRR" << QList<int>{0, 1, 2} << QList<int>{};
        // Stored order, whatever the order asked.
        QTest::newRow("stored order") << "WRW" << QList<int>{2, 1, 0} << QList<int>{0, 2};
        // Only item 1 was asked and answered wrong. Items 0 and 2 are unanswered, which is not the
        // same as missed.
        QTest::newRow("quit early") << "W" << QList<int>{1, 0, 2} << QList<int>{1};
        QTest::newRow("forgiven is not missed") << "FWF" << QList<int>{0, 1, 2} << QList<int>{1};
    }
    void missedWords() {
        QFETCH(QString, answers);
        QFETCH(QList<int>, order);
        QFETCH(QList<int>, missed);
        Session s = wordSession(3, std::vector<int>(order.begin(), order.end()));
        answerAll(s, answers);
        QCOMPARE(listOf(s.missed()), missed);
        // These equal the session's own entries, so the expected words can be picked by the missed
        // indexes and compared with the texts in the result.
        const std::vector<WordPair> all = words(3);
        std::vector<WordPair> expected;
        for (int i : missed)
            expected.push_back(all[static_cast<size_t>(i)]);
        QVERIFY(s.result(QDate(2026, 12, 16)).missedWords() == expected);
    }

    // The right and wrong columns hold the counts after the overrule was tried. "RW" starts at 1
    // and 1 and ends at 2 and 0, while a row without an offer keeps its counts.
    void overruling_data() {
        QTest::addColumn<QString>("answers");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("wrong");
        QTest::newRow("the last answer wrong") << "RW" << true << 2 << 0;
        QTest::newRow("the last answer right") << "WR" << false << 1 << 1;
        // Only the second wrong answer can still be moved, so the first stays wrong and the counts
        // end at 1 and 1.
        QTest::newRow("a later answer ends the offer") << "WW" << true << 1 << 1;
        QTest::newRow("nothing answered") << "" << false << 0 << 0;
        // The last question's answer ends the test: nothing left to overrule.
        QTest::newRow("the test's last answer") << "RRRW" << false << 3 << 1;
    }
    void overruling() {
        QFETCH(QString, answers);
        QFETCH(bool, offered);
        Session s = wordSession(4);
        answerAll(s, answers);
        QCOMPARE(s.canCountLastAsRight(), offered);
        // The return value is the number of answers moved from wrong to right. For a word that is
        // 1, and 0 means that nothing changed.
        QCOMPARE(s.countLastAsRight(), offered ? 1 : 0);
        QTEST(s.rightCount(), "right");
        QTEST(s.wrongCount(), "wrong");
        QCOMPARE(s.leniency().Overruled, offered ? 1 : 0);
        // Once only.
        QVERIFY(!s.canCountLastAsRight());
        QCOMPARE(s.countLastAsRight(), 0);
        if (offered) {
            // The entries are asked in stored order here, so the last answer belongs to the item
            // at answers.size() - 1. With another order this index would name a different item.
            const ItemAnswer& a = s.answerTo(answers.size() - 1);
            QCOMPARE(a.verdict, Verdict::Right);
            QCOMPARE(a.countedRightByLearner, 1);
            // missed() is in stored order, so if the overruled item were still listed it would be
            // the last one, and looking at back() is enough.
            QVERIFY(s.missed().empty() || s.missed().back() != answers.size() - 1);
        }
    }

    // "WRWRRW" has three right and three wrong forms. The overrule moves all three wrong ones
    // together, so it returns 3, the right count becomes 6 and Overruled counts forms rather than
    // verbs.
    void overrulingAVerbCountsItsWrongForms() {
        Session s = verbSession(2);
        s.answerForms(forms(QStringLiteral("WRWRRW")));
        QVERIFY(s.canCountLastAsRight());
        QCOMPARE(s.countLastAsRight(), 3);
        QCOMPARE(s.rightCount(), 6);
        QCOMPARE(s.wrongCount(), 0);
        QCOMPARE(s.answerTo(0).verdict, Verdict::Right);
        QCOMPARE(s.leniency().Overruled, 3);
        // Next ends the offer for the verb before.
        s.next();
        // The second verb has one wrong form and is not overruled before next(). The offer is then
        // gone, and that form remains the one wrong count.
        s.answerForms(forms(QStringLiteral("WRRRRR")));
        s.next();
        QVERIFY(!s.canCountLastAsRight());
        QCOMPARE(s.countLastAsRight(), 0);
        QCOMPARE(s.wrongCount(), 1);
    }

    void leniencyVerdicts() {
        // The options each right answer needed, gathered for the score line;
        // a wrong answer adds none.
        Session s = wordSession(4);
        s.answer(forgivenBy(true, false));
        s.answer(Right);
        s.answer(forgivenBy(false, true));
        s.answer({false, {}});
        const Leniency l = s.leniency();
        QVERIFY(l.Used.IgnoreCapitals);
        QVERIFY(l.Used.IgnoreAccents);
        QVERIFY(!l.Used.IgnorePunctuation);
        QCOMPARE(l.Overruled, 0);
        QCOMPARE(s.answerTo(1).forgivenBy, AnswerOptions{});
        QCOMPARE(s.result(QDate(2026, 12, 16)).leniency.Used, l.Used);

        // A verdict of the one judging rule, as a window passes it on.
        AnswerOptions capitals;
        capitals.IgnoreCapitals = true;
        // Capitals are ignored for both answers, but only the first needs it. The second matches
        // exactly, so no option may be noted for it.
        Session typed = wordSession(2);
        typed.answer(CheckAnswer(QStringLiteral("EL LIBRO"), QStringLiteral("el libro"),
                                 AnswerKind::TypedAnswer, capitals));
        typed.answer(CheckAnswer(QStringLiteral("el libro"), QStringLiteral("el libro"),
                                 AnswerKind::TypedAnswer, capitals));
        QCOMPARE(typed.answerTo(0).forgivenBy, capitals);
        QCOMPARE(typed.answerTo(1).forgivenBy, AnswerOptions{});
        QCOMPARE(typed.rightCount(), 2);

        Session verbs = verbSession(1);
        // One form needed an option and the other five did not. The verb takes over the option of
        // that form and still counts as right.
        verbs.answerForms(forms(QStringLiteral("FRRRRR")));
        QVERIFY(verbs.answerTo(0).forgivenBy.IgnoreAccents);
        QCOMPARE(verbs.answerTo(0).verdict, Verdict::Right);
    }

    void orderForASeed_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QList<int>>("expected");
        // The generator the tests script, seeded from the clock: these are
        // the orders the tests have always asked at these times.
        QTest::newRow("six at one o'clock") << 6 << 3600 << QList<int>{4, 2, 3, 5, 0, 1};
        QTest::newRow("six a second later") << 6 << 3601 << QList<int>{3, 0, 2, 5, 4, 1};
        // 45296 seconds are 12 × 3600 + 34 × 60 + 56, that is 12:34:56.
        QTest::newRow("ten at half past noon")
            << 10 << 45296 << QList<int>{0, 6, 1, 3, 2, 5, 9, 8, 4, 7};
        QTest::newRow("one") << 1 << 3600 << QList<int>{0};
    }
    void orderForASeed() {
        QFETCH(int, count);
        QFETCH(int, seconds);
        QFETCH(QList<int>, expected);
        ScriptedPlatform platform;
        platform.seconds = seconds;
        QCOMPARE(listOf(AskingOrder(count, false, platform)), expected);
        // The list must hold exactly one seed, so seeding a second time fails here even if the
        // order still comes out right.
        QCOMPARE(platform.seeds, QList<quint32>{static_cast<quint32>(seconds)});

        // Under Normal Order the entries come in stored order, and the
        // generator has been drawn from just as much.
        ScriptedPlatform shuffled;
        ScriptedPlatform normal;
        shuffled.seconds = normal.seconds = seconds;
        (void)AskingOrder(count, false, shuffled);
        QList<int> stored;
        for (int i = 0; i < count; ++i)
            stored.append(i);
        QCOMPARE(listOf(AskingOrder(count, true, normal)), stored);
        // Both generators started from the same seed, so they give the same next number only if
        // the two calls left them at the same point.
        QCOMPARE(normal.random(), shuffled.random());

        // The session asks in that order.
        Session s = wordSession(count, std::vector<int>(expected.begin(), expected.end()));
        // The index is read before answering, because answer() moves on to the next question at
        // once.
        for (int q = 0; q < count; ++q) {
            QCOMPARE(s.currentIndex(), expected[q]);
            s.answer(Right);
        }
    }

    void orderFromScriptedDraws() {
        // k = 2 for every draw: each pass turns (a, b, c) into (b, c, a);
        // twenty passes are two turns.
        ScriptedPlatform platform;
        // Twenty passes of three draws each take 60 numbers. Two turns lead from (0, 1, 2) over
        // (1, 2, 0) to (2, 0, 1).
        for (int i = 0; i < 60; ++i)
            platform.randoms.append(0.5);
        platform.randoms.append(0.123); // not drawn
        QCOMPARE(listOf(ShuffledOrder(3, platform)), (QList<int>{2, 0, 1}));
        // The extra number must still be there, which proves that exactly 60 were drawn.
        QCOMPARE(platform.randoms.size(), 1);
    }

    // The enum values travel through the table as int and are cast back in scoreRecord(). In the
    // codes, the first letter changes with the category, the second with the mode and the last two
    // with the direction.
    void scoreRecord_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("category");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("code");
        QTest::newRow("multiple choice, foreign to English")
            << int(SessionMode::MultipleChoice) << int(Category::Nouns)
            << int(Direction::ForeignToEnglish) << "NMSE";
        QTest::newRow("fill in the blank, English to foreign")
            << int(SessionMode::FillInTheBlank) << int(Category::Phrases)
            << int(Direction::EnglishToForeign) << "PFES";
        QTest::newRow("misc.") << int(SessionMode::FillInTheBlank) << int(Category::Misc)
                               << int(Direction::ForeignToEnglish) << "MFSE";
        // The forms are always typed from English.
        QTest::newRow("conjugation") << int(SessionMode::Conjugation) << int(Category::Conjugations)
                                     << int(Direction::ForeignToEnglish) << "CFES";
    }
    void scoreRecord() {
        QFETCH(int, mode);
        QFETCH(int, category);
        QFETCH(int, direction);
        SessionInfo info = wordInfo(static_cast<SessionMode>(mode));
        info.category = static_cast<Category>(category);
        info.direction = static_cast<Direction>(direction);
        // The blanks around the name must be gone in the record, which is compared with "SPANISH"
        // below.
        info.library = QStringLiteral(" SPANISH ");
        QTEST(TestCode(info), "code");
        Session s(info, WordItems(words(3), info.language, info.category, info.direction), {});
        // Two of three questions are answered, so the record is made from an unfinished test with
        // 1 right and 1 wrong.
        answerAll(s, QStringLiteral("RW"));
        const ScoreRecord r = s.result(QDate(2026, 12, 16)).score;
        QCOMPARE(r.RecordName, QString());
        // Month, day and two-digit year. A day of 16 cannot pass for a month, so a swapped order
        // would show.
        QCOMPARE(r.RecordDate, QStringLiteral("12/16/26"));
        // The library the test ran on, as it started.
        QCOMPARE(r.RecordLibrary, QStringLiteral("SPANISH"));
        QTEST(r.RecordCode, "code");
        QCOMPARE(r.RecordCorrect, qint64(1));
        QCOMPARE(r.RecordWrong, qint64(1));
    }

    void itemsCarryTheirKeys() {
        const std::vector<SessionItem> items =
            WordItems({{QStringLiteral("the pen"), QStringLiteral("la pluma")}},
                      QStringLiteral("Spanish"), Category::Misc, Direction::EnglishToForeign);
        // The key takes the foreign text even when the question is asked from English. For a verb,
        // the infinitive stands in that place.
        QCOMPARE(items[0].key, (WordKey{QStringLiteral("Spanish"), Category::Misc,
                                        Direction::EnglishToForeign, QStringLiteral("la pluma")}));
        ConjugationEntry v;
        v.Infinitive = QStringLiteral("hablar");
        const std::vector<SessionItem> verbs = VerbItems({v}, QStringLiteral("Spanish"));
        QCOMPARE(verbs[0].key.Foreign, QStringLiteral("hablar"));
        QCOMPARE(verbs[0].key.category, Category::Conjugations);
        // An item holds either a word or a verb, and the accessor for the other kind gives null,
        // so callers have to test the pointer.
        QVERIFY(verbs[0].verb() != nullptr);
        QVERIFY(verbs[0].word() == nullptr);
    }

    // The rating is the right count less twice the wrong count: 10 - 2 × 3 = 4. It may fall below
    // zero, as 1 - 2 × 5 = -9 and 999 - 2 × 999 = -999 show.
    void rating_data() {
        QTest::addColumn<qint64>("right");
        QTest::addColumn<qint64>("wrong");
        QTest::addColumn<qint64>("rating");
        QTest::newRow("none") << qint64(0) << qint64(0) << qint64(0);
        QTest::newRow("right only") << qint64(10) << qint64(0) << qint64(10);
        QTest::newRow("a wrong answer costs two") << qint64(10) << qint64(3) << qint64(4);
        QTest::newRow("below zero") << qint64(1) << qint64(5) << qint64(-9);
        QTest::newRow("a record's largest counts") << qint64(999) << qint64(999) << qint64(-999);
    }
    void rating() {
        QFETCH(qint64, right);
        QFETCH(qint64, wrong);
        // QTEST compares with the column's own type, hence the cast to qint64.
        QTEST(static_cast<qint64>(ScoreRating(right, wrong)), "rating");
    }
};

QTEST_GUILESS_MAIN(SessionTest)
#include "SessionTest.moc"
