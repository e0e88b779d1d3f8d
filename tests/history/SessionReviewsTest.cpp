// A finished session's answers as the records its score save appends to the
// word history: grades, flags, the words' identities, and what records
// nothing.

#include "history/SessionReviews.h"

#include <QTest>

using namespace vb;

namespace {

// The second member holds the options an answer needed to pass; empty ones mean that nothing was
// forgiven. forgiven() is right too, but with an option set, and that is what puts flag 1 on its
// record.
const AnswerVerdict Right{true, {}};
const AnswerVerdict Wrong{false, {}};
AnswerVerdict forgiven() {
    AnswerOptions o;
    o.IgnoreAccents = true;
    return {true, o};
}

// One fixed moment for the whole file: its date goes into the session's result, and its day and
// minute are expected back in the records.
const QDateTime When(QDate(2026, 12, 17), QTime(9, 41));

// The values are given by position. The second and third texts come back as the Library and
// Language of the records, so wordAnswers() depends on their order.
SessionInfo infoOf(SessionMode mode, Category category = Category::Nouns,
                   Direction direction = Direction::EnglishToForeign) {
    return {QStringLiteral("Quiz"),
            QStringLiteral("SPANISH2"),
            QStringLiteral("Spanish"),
            category,
            direction,
            mode};
}

// Three nouns asked in stored order; answers: R right, W wrong, F forgiven,
// C wrong and then counted right by the learner, - not answered (quit).
SessionResult wordTest(SessionMode mode, const QString& answers) {
    // The doubled and the trailing blank in the second word are there on purpose:
    // recordsKeyTheForeignText() expects them gone from the record.
    std::vector<WordPair> words{{QStringLiteral("the house"), QStringLiteral("la casa")},
                                {QStringLiteral("the dog"), QStringLiteral("el  perro ")},
                                {QStringLiteral("the table"), QStringLiteral("la mesa")}};
    Session s(
        infoOf(mode),
        WordItems(words, QStringLiteral("Spanish"), Category::Nouns, Direction::EnglishToForeign),
        {});
    // The letters answer the words one by one. A text shorter than three letters ends the session
    // early just as '-' does, so "RF" leaves the third word unasked.
    for (QChar c : answers) {
        if (c == QLatin1Char('-'))
            break;
        // C has no case of its own and falls through to Wrong. The correction has to follow the
        // answer, because countLastAsRight() works on the answer given last.
        s.answer(c == QLatin1Char('R') ? Right : c == QLatin1Char('F') ? forgiven() : Wrong);
        if (c == QLatin1Char('C'))
            s.countLastAsRight();
    }
    return s.result(When.date());
}

// One digit for each record, in the order of the records. No records give an empty text, which is
// how a row expects that nothing was recorded.
QString gradesOf(const QList<ReviewRecord>& records) {
    QString s;
    for (const ReviewRecord& r : records)
        s += QString::number(static_cast<int>(r.grade));
    return s;
}

// The numbers are joined with commas because flags add up: a forgiven answer in a review of due
// words is 1 + 4 = 5.
QString flagsOf(const QList<ReviewRecord>& records) {
    QStringList s;
    for (const ReviewRecord& r : records)
        s << QString::number(r.Flags);
    return s.join(QLatin1Char(','));
}

} // namespace

class SessionReviewsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wordAnswers_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<QString>("grades");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QChar>("letter");

        // The mode travels as an int and is cast back in wordAnswers(), so the table needs no
        // metatype for SessionMode.
        const int fill = static_cast<int>(SessionMode::FillInTheBlank);
        const int choice = static_cast<int>(SessionMode::MultipleChoice);
        // Grade 3 Good, 1 Again; flags 1 forgiven, 2 counted right.
        QTest::newRow("right, wrong, forgiven") << fill << "RWF"
                                                << "313"
                                                << "0,0,1" << QChar('F');
        QTest::newRow("counted right by the learner") << fill << "CRW"
                                                      << "331"
                                                      << "2,0,0" << QChar('F');
        QTest::newRow("quit after one: the unasked are left out") << fill << "W-"
                                                                  << "1"
                                                                  << "0" << QChar('F');
        QTest::newRow("quit before any: nothing") << fill << "-"
                                                  << ""
                                                  << "" << QChar('F');
        QTest::newRow("multiple choice") << choice << "WRR"
                                         << "133"
                                         << "0,0,0" << QChar('M');
    }
    void wordAnswers() {
        QFETCH(int, mode);
        QFETCH(QString, answers);
        QFETCH(QString, grades);
        QFETCH(QString, flags);
        QFETCH(QChar, letter);

        // The name is given with a trailing blank, and the records must hold it without one.
        const QList<ReviewRecord> records = SessionReviewRecords(
            wordTest(static_cast<SessionMode>(mode), answers), QStringLiteral("Ann "), When);
        QCOMPARE(gradesOf(records), grades);
        QCOMPARE(flagsOf(records), flags);
        // With no records this loop checks nothing; the row that quits before any answer rests on
        // the two comparisons above.
        for (const ReviewRecord& r : records) {
            QCOMPARE(r.Student, QStringLiteral("Ann"));
            QCOMPARE(r.Library, QStringLiteral("SPANISH2"));
            QCOMPARE(r.Language, QStringLiteral("Spanish"));
            QCOMPARE(r.Mode, letter.toLatin1());
            QCOMPARE(r.category, Category::Nouns);
            QCOMPARE(r.direction, Direction::EnglishToForeign);
            QCOMPARE(r.Day, When.date().toJulianDay());
            // The minute counts from midnight: 9:41 is 581.
            QCOMPARE(r.Minute, 9 * 60 + 41);
        }
    }

    // The word's identity is its normalised foreign text, the same the
    // readers look it up by, whatever blanks the library holds.
    void recordsKeyTheForeignText() {
        const QList<ReviewRecord> records =
            SessionReviewRecords(wordTest(SessionMode::FillInTheBlank, "RRR"), "Ann", When);
        QCOMPARE(records.size(), 3);
        // The library's "el  perro " is recorded as "el perro". The hash must be that of the
        // tidied text, or a lookup by the tidied word would miss the record.
        QCOMPARE(records[1].Word, QStringLiteral("el perro"));
        QCOMPARE(records[1].Hash, ForeignHash(QStringLiteral("el perro")));
        QCOMPARE(records[0].Word, QStringLiteral("la casa"));
    }

    // A verb is Good only with all six forms right; a form the learner
    // counted right counts, and says so.
    void verbAnswers_data() {
        QTest::addColumn<QString>("forms");
        QTest::addColumn<bool>("countRight");
        QTest::addColumn<int>("grade");
        QTest::addColumn<int>("flags");
        QTest::newRow("all six right") << "RRRRRR" << false << 3 << 0;
        QTest::newRow("one form wrong") << "RRRRRW" << false << 1 << 0;
        QTest::newRow("all wrong") << "WWWWWW" << false << 1 << 0;
        QTest::newRow("one forgiven") << "RRFRRR" << false << 3 << 1;
        QTest::newRow("wrong form counted right") << "RWRRRR" << true << 3 << 2;
    }
    void verbAnswers() {
        QFETCH(QString, forms);
        QFETCH(bool, countRight);
        QFETCH(int, grade);
        QFETCH(int, flags);

        // Only the infinitive is filled in. The verdicts are handed to the session ready made, so
        // no typed form is compared with the verb's own, and the infinitive is what the record
        // keeps as its word.
        ConjugationEntry verb;
        verb.Infinitive = QStringLiteral("hablar");
        SessionInfo info = infoOf(SessionMode::Conjugation, Category::Conjugations);
        Session s(info, VerbItems({verb}, QStringLiteral("Spanish")), {});
        std::array<AnswerVerdict, 6> six{};
        // Each row has to spell out six letters, as at() may not be asked for a position past the
        // end of the text.
        for (size_t i = 0; i < six.size(); ++i) {
            const QChar c = forms.at(static_cast<qsizetype>(i));
            six[i] = c == QLatin1Char('R') ? Right : c == QLatin1Char('F') ? forgiven() : Wrong;
        }
        // The six verdicts go in together as the answer to one verb. A correction by the learner
        // comes after them and before next() moves the session on.
        s.answerForms(six);
        if (countRight)
            s.countLastAsRight();
        s.next();

        const QList<ReviewRecord> records =
            SessionReviewRecords(s.result(When.date()), QStringLiteral("Ann"), When);
        // Six forms still make a single record, with one grade for the whole verb.
        QCOMPARE(records.size(), 1);
        QCOMPARE(static_cast<int>(records[0].grade), grade);
        QCOMPARE(static_cast<int>(records[0].Flags), flags);
        QCOMPARE(records[0].Mode, ConjugationMode);
        QCOMPARE(records[0].category, Category::Conjugations);
        QCOMPARE(records[0].Word, QStringLiteral("hablar"));
    }

    // Flashcards judge nothing and record nothing; a review of due words
    // marks its records.
    void reviewsAndExtraFlags() {
        // The letters give right and wrong answers here too, so it is the mode alone that keeps
        // the list empty.
        QVERIFY(SessionReviewRecords(wordTest(SessionMode::Review, "RWR"), "Ann", When).isEmpty());
        // The flag passed in is added to those each answer earns: the right answer gets 0 + 4 and
        // the forgiven one 1 + 4. The third word was not asked and has no record.
        const QList<ReviewRecord> due = SessionReviewRecords(
            wordTest(SessionMode::FillInTheBlank, "RF"), "Ann", When, InReview);
        QCOMPARE(flagsOf(due), QStringLiteral("4,5"));
    }
};

QTEST_GUILESS_MAIN(SessionReviewsTest)
#include "SessionReviewsTest.moc"
