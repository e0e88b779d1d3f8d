// A student's due words, the class's hardest words and the CSV of the
// answers, worked out from small hand-made histories on fixed days.

#include "history/WordHistory.h"
#include "ResultText.h"
#include "ReviewsHistory.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

// Turns a day counted from FirstDay into the Julian day number that the records and the readers
// use. Day 0 is 1 September 2026, as the dates in answersAsCsv() show.
int dayNumber(int day) {
    return static_cast<int>(FirstDay.addDays(day).toJulianDay());
}

// Keeps the order of the list, so a comparison with the result checks the order of the words as
// well as which words are there.
QStringList wordsOf(const QList<StudiedWord>& words) {
    QStringList list;
    for (const StudiedWord& w : words)
        list << w.Word;
    return list;
}

// Ann's answers: la casa right once, el perro wrong once, la mesa right on
// days 0 and 3; with Bob's answers and a damaged record of Ann's between.
QList<ReviewRecord> annsHistory() {
    // Where no minute, library or mode is given, answer() makes it 10:00, SPANISH and Fill in the
    // Blank, as the rows in answersAsCsv() show.
    return {answer("Ann", "la casa", 0, Grade::Good),  answer("Ann", "el perro", 0, Grade::Again),
            answer("Bob", "la casa", 0, Grade::Again), answer("Ann", "la mesa", 0, Grade::Good),
            answer("Ann", "la mesa", 3, Grade::Good),  answer("Bob", "el gato", 3, Grade::Good)};
}

} // namespace

class WordHistoryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // The files are really written and read back, inside the temporary folder of the running test.
    RealFileSystem fs;
    QString folder() const { return dir->path(); }

    // On a failed read the reason is printed and an empty result returned, so the caller's
    // comparison fails with the message beside it. Tests of the error texts call ReadDueWords()
    // themselves.
    DueWords due(const QString& student, int day, const WordFilter& filter = {}) {
        const FileResult<DueWords> words =
            ReadDueWords(fs, folder(), student, dayNumber(day), filter);
        if (!words)
            qWarning("%s", qPrintable(words.error().message));
        return words ? *words : DueWords{};
    }

private Q_SLOTS:
    // Qt Test calls this before each test and before each row of its data. Replacing the pointer
    // deletes the former folder with its files, so a test starts with no history and has to put
    // its own.
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    void dueWordsOfOneStudent() {
        QByteArray damaged = bytesOf(answer("Ann", "el gato", 0, Grade::Again));
        // Flipping one bit changes the byte whatever it held. The record has to be passed over:
        // read as it was, el gato would be Ann's fourth word, and the count below is 3.
        damaged[70] = static_cast<char>(damaged[70] ^ 4);
        QVERIFY(put(ReviewsFilePath(folder()), historyFile(annsHistory()) + damaged));

        // Day 0: nothing is due; the next falls due on day 1 (a miss).
        DueWords words = due("Ann", 0);
        QCOMPARE(words.studied, 3);
        QCOMPARE(wordsOf(words.due), QStringList());
        QCOMPARE(words.nextDueDay, dayNumber(1));
        QCOMPARE(words.dueByTomorrow, 1);

        // Day 2: the miss and the word answered right once are due, the one
        // remembered longest first; la mesa, right twice, is not.
        words = due(" Ann ", 2);
        // La casa, right on day 0, comes due on day 2, while el perro, missed on day 0, was due on
        // day 1 already. La mesa was last answered on day 3, after the day asked about, and is due
        // later still.
        QCOMPARE(wordsOf(words.due), QStringList({"la casa", "el perro"}));
        QVERIFY(words.due[0].Recall > words.due[1].Recall);
        QCOMPARE(words.due[1].Card.DueDay, dayNumber(1));
        QCOMPARE(words.due[0].Card.Reviews, 1);
        QCOMPARE(words.due[0].Library, QStringLiteral("SPANISH"));
        QCOMPARE(words.due[0].Language, QStringLiteral("Spanish"));
        // The next due day is 0 while words are waiting, even though la mesa has a due day to
        // come.
        QCOMPARE(words.nextDueDay, 0);
        // The count for tomorrow takes in the words that are due already, so it is 2 and not 0.
        QCOMPARE(words.dueByTomorrow, 2);
        QCOMPARE(words.retentionPercent, 90);

        // Names are compared as stored: case counts; another student's and
        // an unknown name's words are their own.
        QCOMPARE(due("ann", 2).studied, 0);
        // Bob missed la casa on day 0 and first met el gato on day 3, so on day 2 only la casa is
        // due.
        QCOMPARE(wordsOf(due("Bob", 2).due), QStringList({"la casa"}));
    }

    // Answers are replayed by day and minute, not by their place in the
    // file: two computers with their clocks apart append out of order.
    void answersReplayedInTheOrderGiven() {
        // Two of the answers share day 0, so only the minute puts the right one (600) before the
        // miss (610). Read backwards, the word's history would begin with a miss instead.
        QList<ReviewRecord> answers = {answer("Ann", "la mesa", 0, Grade::Good, 600),
                                       answer("Ann", "la mesa", 0, Grade::Again, 610),
                                       answer("Ann", "la mesa", 4, Grade::Good, 500),
                                       answer("Ann", "la mesa", 9, Grade::Again, 900)};
        QVERIFY(put(ReviewsFilePath(folder()), historyFile(answers)));
        // value(0) gives a blank word when nothing is due, where indexing an empty list would
        // break off the run. The check for 4 reviews then reports it.
        const StudiedWord ordered = due("Ann", 30).due.value(0);
        std::reverse(answers.begin(), answers.end());
        // The file is written anew and not added to, which is why 4 reviews are expected below and
        // not 8.
        QVERIFY(put(ReviewsFilePath(folder()), historyFile(answers)));
        const StudiedWord reversed = due("Ann", 30).due.value(0);
        QCOMPARE(reversed.Card.Reviews, 4);
        QCOMPARE(reversed.Card.DueDay, ordered.Card.DueDay);
        QCOMPARE(reversed.Card.Memory.Stability, ordered.Card.Memory.Stability);
        QCOMPARE(reversed.Card.LastDay, dayNumber(9));
    }

    // The teacher's retention: a higher one brings words back sooner.
    void retentionOfTheFolder() {
        // Filled in the order of the loop: entry 0 is the due day at 80 percent, entry 1 the one
        // at 95.
        QList<int> dueOnDay;
        for (const int retention : {80, 95}) {
            QVERIFY(put(ReviewsFilePath(folder()),
                        historyFile({answer("Ann", "la mesa", 0, Grade::Good),
                                     answer("Ann", "la mesa", 3, Grade::Good)},
                                    retention)));
            // Asked on the day of the last answer, when nothing is due yet, so that nextDueDay
            // holds a day and not 0.
            const DueWords words = due("Ann", 3);
            QCOMPARE(words.retentionPercent, retention);
            dueOnDay << words.nextDueDay;
        }
        QVERIFY2(dueOnDay[1] < dueOnDay[0],
                 qPrintable(QStringLiteral("%1 %2").arg(dueOnDay[0]).arg(dueOnDay[1])));
    }

    void wordsOfOneLibrary() {
        // Built without answer(), because this word needs a language other than Spanish.
        const WordKey french{QStringLiteral("French"), Category::Nouns, Direction::EnglishToForeign,
                             QStringLiteral("la maison")};
        QList<ReviewRecord> answers = annsHistory();
        // Adds two misses: la maison in the French library on day 0, and el perro again on day 1,
        // this time in SPANISH2. The second moves el perro out of SPANISH for the library filters
        // below.
        answers << MakeReviewRecord("Ann", "FRENCH", french, FillInTheBlankMode, Grade::Again, 0,
                                    QDateTime(FirstDay, QTime(9, 0)))
                << answer("Ann", "el perro", 1, Grade::Again, 600, "SPANISH2");
        QVERIFY(put(ReviewsFilePath(folder()), historyFile(answers)));
        QCOMPARE(wordsOf(due("Ann", 2).due), QStringList({"la casa", "la maison", "el perro"}));
        // The filter takes the language first and then the library, and an empty text leaves that
        // side open: words of both SPANISH and SPANISH2 come through. Case does not matter here,
        // unlike in students' names.
        QCOMPARE(wordsOf(due("Ann", 2, {QStringLiteral("spanish"), QString()}).due),
                 QStringList({"la casa", "el perro"}));
        // A word belongs to the library of its latest answer.
        QCOMPARE(wordsOf(due("Ann", 2, {QString(), QStringLiteral("SPANISH")}).due),
                 QStringList({"la casa"}));
        QCOMPARE(wordsOf(due("Ann", 2, {QString(), QStringLiteral("spanish2")}).due),
                 QStringList({"el perro"}));
        // Keep tells by the latest answer; what it leaves out is not counted.
        WordFilter kept{QStringLiteral("Spanish"), QString()};
        // Keep is handed the latest record of a word and returns whether the word stays.
        kept.Keep = [](const ReviewRecord& latest) { return latest.Word != "la casa"; };
        const DueWords some = due("Ann", 2, kept);
        QCOMPARE(wordsOf(some.due), QStringList({"el perro"}));
        // Without Keep, Ann has three Spanish words studied: la casa, el perro and la mesa.
        // Leaving out la casa makes it two.
        QCOMPARE(some.studied, due("Ann", 2, {QStringLiteral("Spanish"), QString()}).studied - 1);
    }

    // A word's library is that of its latest answer by day and minute,
    // wherever in the file that answer lies, for one student and for the
    // class.
    void latestLibraryWhateverTheFileOrder_data() {
        QTest::addColumn<bool>("reversed");
        QTest::newRow("in the order given") << false;
        QTest::newRow("the file in reverse") << true;
    }
    void latestLibraryWhateverTheFileOrder() {
        QFETCH(bool, reversed);
        // Neither end of the file holds the latest answer. Ann's is that of day 2 in SPANISH,
        // though her day 1 answer in SPANISH3 stands after it; the class's is Bob's of day 4 in
        // SPANISH2. A reader going by file order would name SPANISH3 in the first row.
        QList<ReviewRecord> answers = {answer("Ann", "la mesa", 0, Grade::Good, 600, "SPANISH"),
                                       answer("Bob", "la mesa", 4, Grade::Good, 600, "SPANISH2"),
                                       answer("Ann", "la mesa", 2, Grade::Again, 600, "SPANISH"),
                                       answer("Ann", "la mesa", 1, Grade::Good, 600, "SPANISH3")};
        if (reversed)
            std::reverse(answers.begin(), answers.end());
        QVERIFY(put(ReviewsFilePath(folder()), historyFile(answers)));
        const DueWords anns = due("Ann", 30);
        QCOMPARE(anns.due.size(), 1);
        QCOMPARE(anns.due[0].Library, QStringLiteral("SPANISH"));
        QCOMPARE(anns.due[0].Card.Reviews, 3);
        // By day Ann's answers run right, right, wrong, so the miss is not her first answer and
        // counts as a lapse.
        QCOMPARE(anns.due[0].Card.Lapses, 1);
        // The same file read for the class: Bob's answer joins Ann's three in a single row for the
        // word, and being the latest of all it decides the library.
        const FileResult<QList<HardWord>> rows = ReadHardestWords(fs, folder(), dayNumber(30));
        QVERIFY(rows);
        QCOMPARE(rows->size(), 1);
        QCOMPARE(rows->at(0).Library, QStringLiteral("SPANISH2"));
        QCOMPARE(rows->at(0).Answers, 4);
        QCOMPARE(rows->at(0).Students, 2);
    }

    void refusals() {
        // The folder is still empty here, so the missing file is what gets refused. The message
        // shows the path with the platform's own separators.
        QCOMPARE(errorText(ReadDueWords(fs, folder(), "Ann", dayNumber(0))),
                 "There is no " + QDir::toNativeSeparators(ReviewsFilePath(folder())) +
                     ": this folder keeps no word histories.");
        QVERIFY(put(ReviewsFilePath(folder()), historyFile(annsHistory())));
        // One character over the limit of 30. The history is put in place first, so that a missing
        // file cannot be the reason for the refusal.
        QCOMPARE(errorText(ReadDueWords(fs, folder(), QString(31, u'x'), dayNumber(0))),
                 "The name \"" + QString(31, u'x') +
                     "\" has more than 30 characters, which a word history cannot hold.");
    }

    void hardestWordsOfTheClass() {
        // La mesa gets one lapse out of Dee's two misses on the same day, since a first miss is no
        // lapse. El perro gets two, one from Ann and one from Bob, and la casa none.
        const QList<ReviewRecord> answers = {
            answer("Ann", "el perro", 0, Grade::Good), answer("Bob", "el perro", 0, Grade::Good),
            answer("Cid", "el perro", 0, Grade::Good), answer("Ann", "el perro", 3, Grade::Again),
            answer("Bob", "el perro", 4, Grade::Again), answer("Cid", "el perro", 5, Grade::Good),
            answer("Ann", "la casa", 0, Grade::Good), answer("Ann", "la casa", 3, Grade::Good),
            answer("Bob", "la casa", 0, Grade::Good), answer("Dee", "la mesa", 0, Grade::Again),
            answer("Dee", "la mesa", 0, Grade::Again, 620),
            // A deleted student's answers count no more.
            answer(ReviewDeletionMark, "la casa", 1, Grade::Again),
            answer(ReviewDeletionMark, "la casa", 2, Grade::Again)};
        QVERIFY(put(ReviewsFilePath(folder()), historyFile(answers)));
        // Day 6 lies after the last answer, and it is the day for which the recall is worked out.
        const FileResult<QList<HardWord>> rows = ReadHardestWords(fs, folder(), dayNumber(6));
        QVERIFY2(rows, qPrintable(errorText(rows)));
        QCOMPARE(rows->size(), 3);
        // The rows come with the highest lapse rate first: 1, then 2/3, then 0.
        const HardWord& mesa = rows->at(0);
        const HardWord& perro = rows->at(1);
        const HardWord& casa = rows->at(2);
        QCOMPARE(mesa.Word, QStringLiteral("la mesa"));
        QCOMPARE(mesa.Students, 1);
        QCOMPARE(mesa.LapseRate, 1.0);
        QCOMPARE(perro.Word, QStringLiteral("el perro"));
        QCOMPARE(perro.Students, 3);
        QCOMPARE(perro.Answers, 6);
        QCOMPARE(perro.Lapses, 2);
        // Three students gave one later answer each, and two of those were misses: 2/3. Set
        // against all six answers it would be only 1/3.
        QCOMPARE(perro.LapseRate, 2.0 / 3.0);
        QCOMPARE(casa.Word, QStringLiteral("la casa"));
        QCOMPARE(casa.Students, 2);
        // Ann's two answers and Bob's one. The two records under the deletion mark would make it 5
        // and bring in misses, but they count neither as answers nor as a student.
        QCOMPARE(casa.Answers, 3);
        QCOMPARE(casa.LapseRate, 0.0);
        for (const HardWord& w : *rows)
            QVERIFY(w.MeanRecall > 0 && w.MeanRecall <= 1);
        // The students' recall is averaged: Cid, right twice, holds el perro
        // better than Ann and Bob.
        QVERIFY(casa.MeanRecall > perro.MeanRecall);

        // The last argument limits the number of rows. The cut comes after the sorting, so la
        // casa, the easiest, is the one to go and el perro stays second.
        const FileResult<QList<HardWord>> two = ReadHardestWords(fs, folder(), dayNumber(6), {}, 2);
        QVERIFY(two);
        QCOMPARE(two->size(), 2);
        QCOMPARE(two->at(1).Word, QStringLiteral("el perro"));
    }

    // Many students, each with a word of their own, and one word they all
    // answered: the answers are put together card by card the same way
    // whether the class is small or large for the words it answered.
    void hardestOfAClassOfMany_data() {
        QTest::addColumn<int>("students");
        QTest::newRow("10 students") << 10;
        QTest::newRow("300 students") << 300;
    }
    void hardestOfAClassOfMany() {
        QFETCH(int, students);
        QList<ReviewRecord> answers;
        for (int s = 0; s < students; ++s) {
            // Each student has a word of their own, answered once, and shares la mesa, right on
            // day 0 and missed on day 3. With 300 students that makes 900 answers on 301 words.
            const QString name = QStringLiteral("Student %1").arg(s);
            answers << answer(name, QStringLiteral("palabra %1").arg(s), 0, Grade::Good)
                    << answer(name, QStringLiteral("la mesa"), 0, Grade::Good, 601)
                    << answer(name, QStringLiteral("la mesa"), 3, Grade::Again);
        }
        QVERIFY(put(ReviewsFilePath(folder()), historyFile(answers)));
        const FileResult<QList<HardWord>> rows = ReadHardestWords(fs, folder(), dayNumber(4));
        QVERIFY(rows);
        QCOMPARE(rows->size(), students + 1);
        // La mesa is the only word with lapses, so it has to come first, and the loop below can
        // start from row 1 with the words of a single answer.
        QCOMPARE(rows->at(0).Word, QStringLiteral("la mesa"));
        QCOMPARE(rows->at(0).Students, students);
        QCOMPARE(rows->at(0).Answers, 2 * students);
        QCOMPARE(rows->at(0).LapseRate, 1.0);
        for (int i = 1; i < rows->size(); ++i) {
            QCOMPARE(rows->at(i).Students, 1);
            QCOMPARE(rows->at(i).Answers, 1);
        }
        // The last student's records lie at the end of the file; both of their words must still be
        // found among all the others.
        const DueWords last = due(QStringLiteral("Student %1").arg(students - 1), 30);
        QCOMPARE(last.studied, 2);
    }

    void answersAsCsv() {
        // Spoils the first byte of a sound record. It goes at the end of the file, and no row for
        // Ann's el gato may appear in the CSV.
        QByteArray damaged = bytesOf(answer("Ann", "el gato", 0, Grade::Again));
        damaged[0] = 'B';
        // The name, library and word begin with =, - and @, signs a spreadsheet may take for the
        // start of a formula. The CSV has to put an apostrophe before each of them. Minute 61 is
        // to come out as 01:01, and the two flags as "forgiven;review".
        ReviewRecord conj = answer("=Ann", "@hablar", 1, Grade::Again, 61, "-VERBS",
                                   ConjugationMode, Forgiven | InReview);
        // Category and direction are set afterwards, as answer() takes neither; its other records
        // come out as Nouns and ES.
        conj.category = Category::Conjugations;
        conj.direction = Direction::ForeignToEnglish;
        // Forty characters, more than a record keeps: the CSV shows the first 29 and three dots,
        // 32 in all.
        const QString longWord = QStringLiteral("la estación de ferrocarril metropolitana");
        QVERIFY(put(ReviewsFilePath(folder()),
                    historyFile({answer("Ann", "la casa", 0, Grade::Good), conj,
                                 answer(ReviewDeletionMark, "la casa", 0, Grade::Good),
                                 answer("Bob", longWord, 2, Grade::Good, 600, "SPANISH",
                                        MultipleChoiceMode, CountedRight),
                                 answer("'Cy", "el gato", 3, Grade::Again)}) +
                        damaged));
        const FileResult<QByteArray> csv = ReadReviewsCsv(fs, folder(), false);
        QVERIFY2(csv, qPrintable(errorText(csv)));
        // The rows follow the order of the file, without the record under the deletion mark. Each
        // line ends in CR LF, the last one too, and an answer without flags still keeps its final
        // comma. A name that starts with an apostrophe gets a second one, so 'Cy becomes ''Cy and
        // differs from a name that was only prefixed.
        QCOMPARE(*csv, QByteArray("Student,Language,Library,Category,Direction,Mode,Word,Date,"
                                  "Time,Grade,Flags\r\n"
                                  "Ann,Spanish,SPANISH,Nouns,ES,Fill in the Blank,la casa,"
                                  "2026-09-01,10:00,Good,\r\n"
                                  "'=Ann,Spanish,'-VERBS,Conjugations,SE,Conjugation,'@hablar,"
                                  "2026-09-02,01:01,Again,forgiven;review\r\n"
                                  "Bob,Spanish,SPANISH,Nouns,ES,Multiple Choice,"
                                  "la estación de ferrocarril me...,2026-09-03,10:00,Good,"
                                  "counted right\r\n"
                                  "''Cy,Spanish,SPANISH,Nouns,ES,Fill in the Blank,el gato,"
                                  "2026-09-04,10:00,Again,\r\n"));
        const FileResult<QByteArray> withMark = ReadReviewsCsv(fs, folder(), true);
        QVERIFY(withMark);
        // The last argument of ReadReviewsCsv() adds the UTF-8 byte order mark in front and must
        // change nothing else in the text.
        QCOMPARE(*withMark, "\xEF\xBB\xBF" + *csv);
    }
};

QTEST_GUILESS_MAIN(WordHistoryTest)
#include "WordHistoryTest.moc"
