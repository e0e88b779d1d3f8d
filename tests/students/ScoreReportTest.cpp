/*
 * Checks the score listing, the totals line and the top ten, both on records built in memory and
 * on files in temporary folders. The plain functions (ParseScoreRecords, BuildScoreListing,
 * RankStudents) are first compared with written-out results. They then serve as the model for
 * ReadStudentScores and ComputeTopTen, which work from the files and must give the same answers.
 * Lower-level pieces, such as the exchange order, the count fields and the numbering of name
 * fields, are compared with simple models on random or exhaustive input. The random generators
 * have fixed seeds, so a failing trial comes back on the next run.
 */
#include "students/ScoreReport.h"
#include "FaultFileSystem.h"
#include "ResultText.h"
#include "TestFiles.h"
#include "base/AppState.h"
#include "base/FileSystem.h"
#include "students/NamesFile.h"
#include "students/ScoreScan.h"
#include "students/ScoresFile.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

// Name and library are padded to their field widths here because bytesOf writes the fields one
// after another without separators. Padding does not shorten, so a name over 30 characters or a
// library over 8 would shift the fields behind it.
ScoreRecord rec(const QString& name, const QString& code, qint64 c, qint64 w,
                const QString& library = "SPANISH", const QString& date = "03/15/96") {
    return {name.leftJustified(30), date, library.leftJustified(8), code, c, w};
}

// A record is 57 bytes: 30 for the name, 8 for the date, 8 for the library, 4 for the code, 3 for
// each count and the end mark. The counts must stay below 1000, since a fourth digit would make
// the record longer and throw off those that follow.
QByteArray bytesOf(const ScoreRecord& r) {
    return r.RecordName.toLatin1() + r.RecordDate.toLatin1() + r.RecordLibrary.toLatin1() +
           r.RecordCode.toLatin1() + QByteArray::number(r.RecordCorrect).leftJustified(3) +
           QByteArray::number(r.RecordWrong).leftJustified(3) + '\x02';
}

// The end mark follows each name, the last one included; a name without it is not read as a name.
QByteArray namesFile(const QStringList& names) {
    QByteArray file("NAMES.VBT");
    for (const QString& n : names)
        file += n.toLatin1() + '\x02';
    return file;
}

QByteArray scoresFile(const QList<ScoreRecord>& records) {
    QByteArray file("SCORES.VBT");
    for (const ScoreRecord& r : records)
        file += bytesOf(r);
    return file;
}

} // namespace

class ScoreReportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // --- the scores window ---

    void scoreLines_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<qint64>("correct");
        QTest::addColumn<qint64>("wrong");
        QTest::addColumn<QString>("line");
        QTest::newRow("70 per cent") << "NMSE" << qint64(7) << qint64(3)
                                     << " 03/15/96  SPANISH   Nouns         7       3       70%";
        QTest::newRow("100 per cent") << "PFES" << qint64(100) << qint64(0)
                                      << " 03/15/96  SPANISH   Phrases     100       0      100%";
        // 1 of 8 is 12.5 per cent, which must show as 13; cutting off the fraction would give 12.
        QTest::newRow("halves go up") << "VMSE" << qint64(1) << qint64(7)
                                      << " 03/15/96  SPANISH   Verbs         1       7       13%";
        QTest::newRow("no answers show 0")
            << "MFSE" << qint64(0) << qint64(0)
            << " 03/15/96  SPANISH   Misc.         0       0        0%";
        // 612 of 1611 is 37.99 per cent. Counts of three digits must still keep to their columns.
        QTest::newRow("conjugation") << "CFES" << qint64(612) << qint64(999)
                                     << " 03/15/96  SPANISH   Conj.       612     999       38%";
        QTest::newRow("unknown letter reads as nouns")
            << "XMSE" << qint64(1) << qint64(1)
            << " 03/15/96  SPANISH   Nouns         1       1       50%";
    }
    void scoreLines() {
        QFETCH(QString, code);
        QFETCH(qint64, correct);
        QFETCH(qint64, wrong);
        QFETCH(QString, line);
        const QString got = ScoreLine(rec("Ann", code, correct, wrong));
        QCOMPARE(got, line);
        // The columns fall under their heads.
        QCOMPARE(got.indexOf("03/15/96") + 1, 2);
        // indexOf counts from 0, so the added 1 gives the column as counted from 1.
        QCOMPARE(got.indexOf("SPANISH") + 1, 12);
    }

    void totalsLines_data() {
        QTest::addColumn<qint64>("correct");
        QTest::addColumn<qint64>("wrong");
        QTest::addColumn<QString>("line");
        // The rating is the right answers less twice the wrong ones: 7 - 2*3 = 1, and in the next
        // row 2 - 2*8 = -14. The minus sign takes the place of one of the blanks before the
        // number.
        QTest::newRow("70 per cent")
            << qint64(7) << qint64(3) << "Totals:   7  of   10  or  70%.   Rating:   1";
        QTest::newRow("negative rating")
            << qint64(2) << qint64(8) << "Totals:   2  of   10  or  20%.   Rating:  -14";
        QTest::newRow("100 per cent")
            << qint64(100) << qint64(0) << "Totals:   100  of   100  or  100%.   Rating:   100";
        QTest::newRow("past 16 bits") << qint64(40000) << qint64(0)
                                      << "Totals:   40000  of   40000  or  100%.   Rating:   40000";
        QTest::newRow("none right")
            << qint64(0) << qint64(3) << "Totals:   0  of   3  or  0%.   Rating:  -6";
    }
    void totalsLines() {
        QFETCH(qint64, correct);
        QFETCH(qint64, wrong);
        QFETCH(QString, line);
        QCOMPARE(TotalsLine(correct, wrong), line);
    }

    void listingTakesOnlyTheStudentsRecords() {
        const QList<ScoreRecord> records{
            rec("Ann", "NMSE", 7, 3),
            rec("D E L", "NMSE", 50, 0),
            rec("ann", "NMSE", 40, 0),
            rec("Bob", "NMSE", 1, 1),
            rec(" Ann", "CFEG", 5, 5, "GERMAN", "12/31/99"),
        };
        // The blank after the name asked for, and the one before the name in the last record, must
        // not matter. The difference between "Ann" and "ann" must, or 40 more right answers would
        // be counted.
        const ScoreListing listing = BuildScoreListing(records, "Ann ");
        QCOMPARE(listing.lines,
                 (QStringList{" 03/15/96  SPANISH   Nouns         7       3       70%",
                              " 12/31/99  GERMAN    Conj.         5       5       50%"}));
        // Two records add up to 7+5 = 12 right and 3+5 = 8 wrong, so 12 of 20 is 60 per cent and
        // the rating is 12 - 16 = -4.
        QCOMPARE(listing.totals, QString("Totals:   12  of   20  or  60%.   Rating:  -4"));
    }

    void listingWithoutRecordsHasNoTotals() {
        const ScoreListing listing = BuildScoreListing({rec("Bob", "NMSE", 1, 1)}, "Ann");
        QVERIFY(listing.lines.isEmpty());
        QCOMPARE(listing.totals, QString());
        // A record without answers gives a line but no totals.
        const ScoreListing zero = BuildScoreListing({rec("Ann", "NMSE", 0, 0)}, "Ann");
        QCOMPARE(zero.lines.size(), 1);
        QCOMPARE(zero.totals, QString());
    }

    // --- the top ten ---

    void ranking_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("ratings");
        QTest::addColumn<QStringList>("order");
        // Equal ratings need not keep the order of the file. With 5, 5, 7, A is exchanged with C,
        // which puts A behind B; B and A are equal and stay so, giving C, B, A. A stable sort
        // would give C, A, B.
        QTest::newRow("equal ratings exchanged")
            << QStringList{"A", "B", "C"} << QList<qint64>{5, 5, 7} << QStringList{"C", "B", "A"};
        QTest::newRow("12, 30, -4") << QStringList{"Ann", "Bob", "Cid"} << QList<qint64>{12, 30, -4}
                                    << QStringList{"Bob", "Ann", "Cid"};
        QTest::newRow("all zero keep file order")
            << QStringList{"A", "B", "C"} << QList<qint64>{0, 0, 0} << QStringList{"A", "B", "C"};
        QTest::newRow("one") << QStringList{"A"} << QList<qint64>{-4} << QStringList{"A"};
        QTest::newRow("none") << QStringList{} << QList<qint64>{} << QStringList{};
    }
    void ranking() {
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, ratings);
        QFETCH(QStringList, order);
        // Negative ratings of the table are even: so many wrong answers.
        QList<ScoreRecord> records;
        // A rating of -4 becomes 2 wrong answers and no right ones, as 0 - 2*2 = -4. An odd
        // negative rating would lose its remainder in the division and miss the expected value.
        for (int i = 0; i < names.size(); ++i)
            if (ratings[i] >= 0)
                records.append(rec(names[i], "NMSE", ratings[i], 0));
            else
                records.append(rec(names[i], "NMSE", 0, -ratings[i] / 2));
        // Each rating built from a few records; others' records are ignored.
        records.append(rec("D E L", "NMSE", 99, 0));
        const QList<StudentRank> ranked = RankStudents(names, records);
        QStringList got;
        for (const StudentRank& r : ranked) {
            got.append(r.name);
            // Looking the rating up by name works only while the names in a row of the table are
            // distinct.
            QCOMPARE(r.rating, ratings[names.indexOf(r.name)]);
        }
        QCOMPARE(got, order);
    }

    void rankingUsesTrimmedNamesAndSumsRecords() {
        const QList<StudentRank> ranked =
            RankStudents({" Ann ", "Bob"}, {rec("Ann", "NMSE", 10, 1), rec("Ann ", "CFEG", 5, 0),
                                            rec("ANN", "NMSE", 90, 0), rec("Bob", "NMSE", 3, 0)});
        QCOMPARE(ranked.size(), 2);
        QCOMPARE(ranked[0].name, QString("Ann"));
        // Ann's two records give (10 - 2*1) + 5 = 13. The 90 under "ANN" belongs to another
        // spelling and would make it 103.
        QCOMPARE(ranked[0].rating, qint64(13));
        QCOMPARE(ranked[1].rating, qint64(3));
    }

    void topTenLines_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("ratings");
        QTest::addColumn<QStringList>("lines");
        // The list starts with a line of three blanks, which is there even when no student
        // follows.
        QTest::newRow("no students") << QStringList{} << QList<qint64>{} << QStringList{"   "};
        QTest::newRow("three") << QStringList{"Bob", "Ann", "Cid"} << QList<qint64>{30, 12, -4}
                               << QStringList{"   ", "  1. Bob                30",
                                              "  2. Ann                12",
                                              "  3. Cid                -4"};
        // The name is cut to 15 characters so that the ratings stay in their column.
        QTest::newRow("20-character name shows 15")
            << QStringList{"Abcdefghijklmnopqrst"} << QList<qint64>{1234}
            << QStringList{"   ", "  1. Abcdefghijklmno  1234"};
        QTest::newRow("rating of five characters shown whole")
            << QStringList{"Ann", "Bob"} << QList<qint64>{12345, -1000}
            << QStringList{"   ", "  1. Ann              12345", "  2. Bob              -1000"};
    }
    void topTenLines() {
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, ratings);
        QFETCH(QStringList, lines);
        TopTen top;
        for (int i = 0; i < names.size(); ++i)
            top.ranks.append({names[i], ratings[i]});
        // TopTenLines gets a TopTen filled by hand, so the layout is tested apart from the ranking
        // and the reading of files.
        top.studentCount = static_cast<int>(names.size());
        QCOMPARE(TopTenLines(top), lines);
    }

    void computeTopTenRanksEveryStudent() {
        QTemporaryDir dir;
        RealFileSystem real;
        FaultFileSystem fs(real);
        // 150 students, more than ten and more than 101; the best are at the end
        // of the file.
        QStringList names;
        QList<ScoreRecord> records;
        for (int i = 0; i < 150; ++i) {
            names.append(QString("S%1").arg(i, 3, 10, QChar('0')));
            records.append(rec(names.last(), "NMSE", i, 0));
        }
        // Zed has no score record, but still counts as a student and rates 0.
        names.append("Zed");
        QVERIFY(put(NamesFilePath(dir.path()), namesFile(names)));
        // The four bytes after the last whole record stand for an unfinished write; they must
        // neither fail the reading nor add to a rating.
        QVERIFY(put(ScoresFilePath(dir.path()), scoresFile(records) + "torn"));
        const Result<TopTen> top = ComputeTopTen(fs, dir.path());
        QCOMPARE(errorText(top), QString());
        QCOMPARE(top->studentCount, 151);
        QCOMPARE(top->ranks.size(), 10);
        QCOMPARE(top->ranks[0].name, QString("S149"));
        QCOMPARE(top->ranks[0].rating, qint64(149));
        QCOMPARE(top->ranks[9].name, QString("S140"));
        QCOMPARE(top->ranks[9].rating, qint64(140));
        // Each file opened once.
        QCOMPARE(fs.calls.filter("open").filter("SCORES.VBT").size(), 1);
        const QStringList lines = TopTenLines(*top);
        // One blank line and ten students. The tenth number has two digits and takes up a leading
        // blank, so the names stay aligned.
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines[9], QString("  9. S141              141"));
        QCOMPARE(lines[10], QString(" 10. S140              140"));
    }

    void computeTopTenOfFewerStudents() {
        QTemporaryDir dir;
        RealFileSystem fs;
        // No scores file is written, on purpose. With both ratings at 0 nothing is exchanged, so
        // Ann and Bob stay in file order, and " Bob " loses its blanks.
        QVERIFY(put(NamesFilePath(dir.path()), namesFile({"Ann", " Bob "})));
        const Result<TopTen> top = ComputeTopTen(fs, dir.path());
        QCOMPARE(errorText(top), QString());
        QCOMPARE(top->studentCount, 2);
        QCOMPARE(top->ranks.size(), 2);
        QCOMPARE(top->ranks[0].name, QString("Ann"));
        QCOMPARE(top->ranks[1].name, QString("Bob"));
        QCOMPARE(top->ranks[1].rating, qint64(0));
        // A missing scores file is created empty; every student rates 0.
        QVERIFY(QFile::exists(ScoresFilePath(dir.path())));
        QCOMPARE(slurp(ScoresFilePath(dir.path())), QByteArray());
    }

    void computeTopTenWithoutNamesFile() {
        QTemporaryDir dir;
        RealFileSystem fs;
        const Result<TopTen> top = ComputeTopTen(fs, dir.path());
        QCOMPARE(errorText(top), QString());
        QCOMPARE(top->studentCount, 0);
        // A missing names file is created with its heading, unlike a missing scores file, which is
        // created with no bytes at all. Without students the scores file is not even created.
        QCOMPARE(slurp(NamesFilePath(dir.path())), QByteArray("NAMES.VBT"));
        QVERIFY(!QFile::exists(ScoresFilePath(dir.path())));
        QCOMPARE(TopTenLines(*top), QStringList{"   "});
    }

    void computeTopTenReportsReadErrors_data() {
        QTest::addColumn<QString>("failing");
        // The text is an operation and a file name, split below at the first blank: the operation
        // is matched at the start of a recorded call, the file name at its end.
        QTest::newRow("names") << "read " + QString("NAMES.VBT");
        QTest::newRow("scores") << "read " + QString("SCORES.VBT");
    }
    void computeTopTenReportsReadErrors() {
        QFETCH(QString, failing);
        QTemporaryDir dir;
        QVERIFY(put(NamesFilePath(dir.path()), namesFile({"Ann"})));
        QVERIFY(put(ScoresFilePath(dir.path()), scoresFile({rec("Ann", "NMSE", 1, 0)})));
        // A dry run finds the number of the call to fail.
        int failAt = 0;
        {
            RealFileSystem real;
            FaultFileSystem probe(real);
            QCOMPARE(errorText(ComputeTopTen(probe, dir.path())), QString());
            // The search stops at the first matching call. The calls are numbered from 1, so the
            // index gets 1 added and 0 is left to mean that nothing matched.
            for (int i = 0; i < probe.calls.size() && failAt == 0; ++i)
                if (probe.calls[i].startsWith(failing.section(' ', 0, 0)) &&
                    probe.calls[i].endsWith(failing.section(' ', 1)))
                    failAt = i + 1;
        }
        QVERIFY(failAt > 0);
        // The second run starts with a new file system and unchanged files, so its calls come in
        // the same order as in the dry run and the number found there points at the same read.
        RealFileSystem real;
        FaultFileSystem fs(real);
        fs.failAt = failAt;
        const QString error = errorText(ComputeTopTen(fs, dir.path()));
        QVERIFY2(error.contains("Could not read") && error.contains(failing.section(' ', 1)),
                 qPrintable(error));
    }

    // The ranking's order is exactly that of the exchange procedure, kept
    // here as it was: for each position p and each later q, exchange when
    // the rating at p is below the rating at q.
    void exchangeOrderAsTheExchangeProcedure() {
        // The list is taken by value, so the exchanges work on a copy and the caller's list keeps
        // its order for ExchangeOrder.
        const auto exchanged = [](QList<StudentRank> ranking) {
            const qsizetype n = ranking.size();
            for (qsizetype p = 0; p + 1 < n; ++p)
                for (qsizetype q = p + 1; q < n; ++q)
                    if (ranking[p].rating < ranking[q].rating)
                        std::swap(ranking[p], ranking[q]);
            return ranking;
        };
        const auto names = [](const QList<StudentRank>& ranking) {
            QStringList list;
            for (const StudentRank& r : ranking)
                list << r.name + ':' + QString::number(r.rating);
            return list;
        };
        // The seed is fixed so that a trial that fails can be repeated.
        QRandomGenerator random(20261216);
        // The first 2900 lists have 0 to 39 entries, which takes in the empty list and the single
        // entry; the last 100 have 200 to 599, for whatever shows up only at length.
        for (int trial = 0; trial < 3000; ++trial) {
            // Few distinct ratings make many ties, the hard part.
            const int n = trial < 2900 ? random.bounded(0, 40) : random.bounded(200, 600);
            // Every third trial has a spread of 1 to 3, so at most seven distinct ratings, from -3
            // to 3; the others go up to a spread of 30. The name is the entry's first position,
            // which makes a wrong order among ties visible.
            const int spread = 1 + random.bounded(0, trial % 3 == 0 ? 3 : 30);
            QList<StudentRank> ranking;
            for (int i = 0; i < n; ++i)
                ranking.append({QString::number(i), random.bounded(-spread, spread + 1)});
            const QStringList expected = names(exchanged(ranking));
            QCOMPARE(names(ExchangeOrder(ranking)), expected);
            // The first places alone (the top ten) are the same.
            std::vector<std::int64_t> ratings;
            for (const StudentRank& r : ranking)
                ratings.push_back(r.rating);
            // The limit runs from 0 to n + 1, so asking for no places and asking for more than
            // there are is covered too. mid then returns just the entries that exist, and
            // ExchangeOrderPositions has to do likewise.
            const qsizetype limit = random.bounded(0, n + 2);
            QList<StudentRank> first;
            for (qsizetype pos : ExchangeOrderPositions(ratings, limit))
                first.append(ranking[pos]);
            QCOMPARE(names(first), expected.mid(0, limit));
        }
    }

    // A count field read a record at a time gives what the reading rule
    // gives the field's text, for every three characters of digits, blanks
    // and others in every order.
    void countFieldsAsTheReadingRule() {
        // The length is given because the alphabet holds a zero byte, at which a plain C string
        // would end. The two bytes above 0x7F are negative where char is signed, which a careless
        // comparison with digits would get wrong. Twelve characters make 12*12*12 = 1728 fields.
        const QByteArray alphabet("0 19x-+\x00\xFF\xB9\t5", 12);
        for (char a : alphabet)
            for (char b : alphabet)
                for (char c : alphabet) {
                    // The field has no terminating zero, so CountFieldValue must take its three
                    // bytes and no more.
                    const char field[3] = {a, b, c};
                    const QByteArray bytes(field, 3);
                    QVERIFY2(CountFieldValue(field) == RecordCountValue(NameBytesToText(bytes)),
                             bytes.toHex().constData());
                }
    }

    // The numbering of name fields finds exactly what was stored, past the
    // size it was made for and with fields that differ in one byte anywhere;
    // the table of numbers keeps the last number stored for a field.
    void fieldNumbersFindWhatWasStored() {
        QRandomGenerator random(30);
        // Up to 3000 different fields go into tables made for 0, 10 and 1000, so each table has to
        // grow while it keeps what it already holds.
        for (const int expected : {0, 10, 1000}) {
            FieldNumbers numbers(static_cast<std::size_t>(expected));
            NameFieldTable table(static_cast<std::size_t>(expected));
            QHash<QByteArray, int> numberModel;
            QHash<QByteArray, int> valueModel;
            for (int i = 0; i < 3000; ++i) {
                QByteArray field = QByteArray("Student ").leftJustified(30);
                // Most fields share their first bytes; one byte at a random
                // place tells them apart, as in a real file.
                field[random.bounded(30)] = static_cast<char>(random.bounded(256));
                field[random.bounded(30)] = static_cast<char>(random.bounded(256));
                // A new field gets the next number, counted from 0, which is the number of fields
                // so far; a field seen before keeps the number it has. QHash serves as the model
                // for both tables.
                const int next = static_cast<int>(numberModel.size());
                QCOMPARE(numbers.insert(FieldWords::of(field.constData())),
                         numberModel.value(field, next));
                numberModel.insert(field, numberModel.value(field, next));
                QCOMPARE(numbers.size(), numberModel.size());
                // -1 is among the stored values, so the table cannot use it to mean "not found";
                // find returns a pointer, null for an absent field.
                const int value = random.bounded(-1, 100);
                table.insert(field.constData(), value);
                valueModel.insert(field, value);

                // About half the probes are the field just stored. The others are 30 equal bytes,
                // which no stored field can be: two changed bytes cannot level the seven letters
                // of "Student". They test the search for something absent.
                const QByteArray probe =
                    random.bounded(2) == 0 ? field : QByteArray(30, static_cast<char>(i));
                QCOMPARE(numbers.find(FieldWords::of(probe.constData())),
                         numberModel.value(probe, -1));
                const int* found = table.find(probe.constData());
                QCOMPARE(found != nullptr, valueModel.contains(probe));
                if (found)
                    QCOMPARE(*found, valueModel.value(probe));
            }
            // The same fields as records, looked up a chunk at a time.
            QByteArray records;
            QList<int> expectedNumbers;
            for (auto it = numberModel.cbegin(); it != numberModel.cend(); ++it) {
                // Only the name part matters for the lookup; the filler gives each record its full
                // size, so that the next name starts where findFirst expects it.
                records += it.key() + QByteArray(ScoreRecordSize - RecordNameWidth, '5');
                expectedNumbers.append(it.value());
            }
            for (qsizetype first = 0; first < expectedNumbers.size();
                 first += FieldNumbers::FirstChunk) {
                // The last chunk may be shorter than FirstChunk, and the records hold no bytes
                // past it, so the count must be cut to what is left.
                const qint64 n =
                    std::min<qint64>(FieldNumbers::FirstChunk, expectedNumbers.size() - first);
                int found[FieldNumbers::FirstChunk];
                numbers.findFirst(records.constData() + first * ScoreRecordSize, n, found);
                for (qint64 k = 0; k < n; ++k) {
                    // The first place holds the field, or a search goes on.
                    const int number = expectedNumbers[first + k];
                    // NotFirst is a valid answer here, as it leaves the field to a full search. A
                    // wrong number is not, and neither is a report that a stored field is absent.
                    QVERIFY(found[k] == number || found[k] == FieldNumbers::NotFirst);
                }
            }
        }
    }

    // A name's field is the name left-aligned in blanks, whatever follows
    // the name where it was read from and however much of that may be read.
    void nameFieldsLeftAligned() {
        QRandomGenerator random(7);
        const NameFieldMaker asField;
        // For each length the name is read from a buffer that ends right behind it, one that holds
        // a whole field, and one with five bytes to spare. The maker may treat these differently,
        // but must not differ in its result.
        for (int length = 0; length <= RecordNameWidth; ++length)
            for (const int readable : {length, RecordNameWidth, RecordNameWidth + 5}) {
                if (readable < length)
                    continue;
                // The buffer has just the readable size, or one byte when that is 0. Random bytes
                // fill it beyond the name as well, so any of them left in the field instead of a
                // blank breaks the comparison.
                QByteArray bytes(std::max(readable, 1), '\0');
                for (char& b : bytes)
                    b = static_cast<char>(random.bounded(256));
                const QByteArray name = bytes.left(length);
                const FieldWords made = asField(bytes.constData(), length, readable);
                QVERIFY2(
                    made == FieldWords::of(name.leftJustified(RecordNameWidth).constData()),
                    qPrintable(QStringLiteral("length %1, readable %2").arg(length).arg(readable)));
            }
    }

    // The name field at its edges: a name that fills all 30 places, one too
    // long for a record, and fields of nothing but blanks (tabs, no-break
    // spaces), which read as the empty name just as a field of 30 plain
    // blanks does: blanks are the same everywhere in the reading rule.
    void nameFieldEdges_data() {
        QTest::addColumn<QByteArray>("field"); // 30 bytes
        QTest::addColumn<QByteArray>("name");  // as NAMES.VBT holds it
        QTest::addColumn<bool>("belongs");
        const QByteArray full("Maximiliana Wolkenstein-Brandt");
        QTest::newRow("a name fills all 30 places") << full << full << true;
        // The two names differ in the 30th character alone, so a comparison that stops short of
        // the last byte would take them for the same.
        QTest::newRow("30 places, another last letter") << full << full.left(29) + "x" << false;
        // The field holds the first 30 characters of this name. It still must not match, or one
        // student would get the records of another.
        QTest::newRow("31 characters fit no record") << full << full + "s" << false;
        QTest::newRow("tabs, the empty name") << QByteArray(30, '\t') << QByteArray() << true;
        QTest::newRow("no-break spaces, the empty name")
            << QByteArray(30, '\xA0') << QByteArray() << true;
        // The two sides are made of different blanks in different numbers, yet both read as the
        // empty name.
        QTest::newRow("blanks of every kind, a name of blanks")
            << QByteArray(" \t\xA0").repeated(10) << QByteArray("\t ") << true;
        QTest::newRow("no-break spaces, Ann")
            << QByteArray(30, '\xA0') << QByteArray("Ann") << false;
        // The literal is split because A is a hexadecimal digit: written together, the escape \xA0
        // would run on into the name.
        const QByteArray ann = QByteArray("\t\xA0"
                                          "Ann\t")
                                   .leftJustified(30, '\xA0');
        QTest::newRow("Ann among tabs and no-break spaces") << ann << QByteArray("Ann") << true;
    }
    void nameFieldEdges() {
        QFETCH(QByteArray, field);
        QFETCH(QByteArray, name);
        QFETCH(bool, belongs);
        QCOMPARE(field.size(), RecordNameWidth);
        QTemporaryDir dir;
        RealFileSystem fs;
        // Zed follows the name under test, and one of Zed's records lies between the two of the
        // field, so a reader that mixes up neighbours would show in the counts.
        const QByteArray namesBytes = "NAMES.VBT" + name + "\x02Zed\x02";
        const QByteArray scores = "SCORES.VBT" +
                                  scoreRecord(field, "03/15/96", "SPANISH", "NMSE", 7, 1) +
                                  scoreRecord("Zed", "03/15/96", "SPANISH", "NMSE", 1, 0) +
                                  scoreRecord(field, "03/16/96", "SPANISH", "VMSE", 3, 0);
        QVERIFY(put(NamesFilePath(dir.path()), namesBytes));
        QVERIFY(put(ScoresFilePath(dir.path()), scores));
        const QString student = NameBytesToText(name);
        const QList<ScoreRecord> records = ParseScoreRecords(scores);

        const FileResult<StudentScores> quick = ReadStudentScores(fs, dir.path(), student);
        QCOMPARE(errorText(quick), QString());
        QCOMPARE(quick->listing.lines.size(), belongs ? 2 : 0);
        // The two records of the field make 7+3 = 10 right and 1 wrong: 10 of 11 is 90.9, shown as
        // 91 per cent, and the rating is 10 - 2 = 8. Zed's right answer would make it 11 of 12.
        QCOMPARE(quick->listing.totals,
                 belongs ? QString("Totals:   10  of   11  or  91%.   Rating:   8") : QString());
        QCOMPARE(quick->listing.lines, BuildScoreListing(records, student).lines);

        const FileResult<TopTen> top = ComputeTopTen(fs, dir.path());
        QCOMPARE(errorText(top), QString());
        QCOMPARE(top->studentCount, 2);
        // The plain functions work on the same bytes as the files, so a difference points to the
        // reading from disk and not to the data.
        const QList<StudentRank> plain = RankStudents(ParseStudentNames(namesBytes), records);
        QCOMPARE(top->ranks.size(), plain.size());
        for (qsizetype i = 0; i < plain.size(); ++i) {
            QCOMPARE(top->ranks[i].name, plain[i].name);
            QCOMPARE(top->ranks[i].rating, plain[i].rating);
            // This pins the model itself to a known value; otherwise both ways could be wrong
            // alike and still agree.
            if (plain[i].name == student.trimmed())
                QCOMPARE(plain[i].rating, belongs ? qint64(8) : qint64(0));
        }
    }

    // The readers that walk the scores file a block at a time give what the
    // plain reading rule gives, on files with blanks of every kind, case
    // variants, damaged counts, bytes past 0x7F and a torn tail.
    void quickReadersFollowTheReadingRule() {
        QRandomGenerator random(1996);
        // The spellings mix names that are equal once their blanks are trimmed with names that
        // differ in case or in blanks between letters. The split literal keeps the A of "Ann" out
        // of the escape before it.
        const QList<QByteArray> spellings = {"Ann",
                                             "ann",
                                             " Ann",
                                             "Ann\t",
                                             "\xA0"
                                             "Ann",
                                             "Bob",
                                             "Zo\xEB",
                                             "D E L",
                                             "",
                                             "Cid  x",
                                             "\x80uro",
                                             "Ann\xA0\xA0",
                                             "Fay",
                                             "Gus",
                                             " Hal",
                                             QByteArray(30, 'L')};
        // More names than the top ten shows; some the same once trimmed, one
        // too long for a record, one empty.
        QByteArray namesBytes("NAMES.VBT");
        // Names that are the same once trimmed, such as "Ann" and " Ann ", stay two students and
        // tie, which tests the order of equals. The name of 31 letters must not take the records
        // of the one with 30.
        for (const QByteArray& name :
             {QByteArray("Ann"), QByteArray("Bob"), QByteArray("Zo\xEB"), QByteArray("Cid"),
              QByteArray(" Ann "), QByteArray("ann"), QByteArray("D E L"), QByteArray("Eve"),
              QByteArray("Cid  x"), QByteArray("\x80uro"), QByteArray("Fay"), QByteArray("Gus"),
              QByteArray("\xA0Hal\t"), QByteArray(31, 'L'), QByteArray(30, 'L'), QByteArray()})
            namesBytes += name + '\x02';
        namesBytes += "Ivy"; // no end mark: no name
        const QStringList names = ParseStudentNames(namesBytes);
        // Eve has no records, and Cid has none either, since "Cid  x" is another name; both must
        // give an empty listing. Zoë checks that the byte 0xEB and the Unicode letter meet.
        const QStringList students = {"Ann", " Ann ", "Bob", u"Zoë"_qs, "Cid", "D E L", "Eve"};
        for (int trial = 0; trial < 60; ++trial) {
            QTemporaryDir dir;
            QByteArray scores("SCORES.VBT");
            const int count = random.bounded(0, 9000); // more than one block
            for (int k = 0; k < count; ++k) {
                const QByteArray name = spellings[random.bounded(spellings.size())];
                QByteArray correct = QByteArray::number(random.bounded(0, 1000));
                if (random.bounded(20) == 0)
                    correct = " 7x";         // digits after a blank, then a letter
                // The remainder keeps the index inside the number, which may have one or two
                // digits; a single digit is then just overwritten three times.
                if (random.bounded(20) == 0) // any bytes at all
                    for (int i = 0; i < 3; ++i)
                        correct[i % correct.size()] = static_cast<char>(random.bounded(256));
                // Padding and cutting to fixed widths keeps each record at 57 bytes, so damage to
                // a count stays within its own record and the next one starts in its place.
                scores += name.leftJustified(30, ' ', true) + "03/15/96SPANISH NMSE" +
                          correct.leftJustified(3, ' ', true) +
                          QByteArray::number(random.bounded(0, 1000)).leftJustified(3) + '\x02';
            }
            // The tail is 3 to 56 bytes long, as padding does not shorten "Ann". It starts like
            // one of Ann's records but never reaches 57 bytes, so it must not be counted.
            scores += QByteArray("Ann").leftJustified(random.bounded(0, 57));
            QVERIFY(put(ScoresFilePath(dir.path()), scores));
            QVERIFY(put(NamesFilePath(dir.path()), namesBytes));
            RealFileSystem fs;
            const QList<ScoreRecord> records = ParseScoreRecords(scores);
            for (const QString& student : students) {
                const FileResult<StudentScores> quick = ReadStudentScores(fs, dir.path(), student);
                QCOMPARE(errorText(quick), QString());
                const ScoreListing plain = BuildScoreListing(records, student);
                QCOMPARE(quick->listing.lines, plain.lines);
                QCOMPARE(quick->listing.totals, plain.totals);
                // length is the size of the whole file, with the heading and the torn tail.
                QCOMPARE(quick->length, scores.size());
            }
            const FileResult<TopTen> top = ComputeTopTen(fs, dir.path());
            QCOMPARE(errorText(top), QString());
            // RankStudents orders all students, ComputeTopTen returns ten. Comparing the names in
            // their places also shows whether the cut falls rightly among students with equal
            // ratings.
            const QList<StudentRank> ranked = RankStudents(names, records);
            QCOMPARE(top->studentCount, ranked.size());
            QCOMPARE(top->ranks.size(), std::min<qsizetype>(10, ranked.size()));
            for (qsizetype i = 0; i < top->ranks.size(); ++i) {
                QCOMPARE(top->ranks[i].name, ranked[i].name);
                QCOMPARE(top->ranks[i].rating, ranked[i].rating);
            }
        }
    }
};

QTEST_GUILESS_MAIN(ScoreReportTest)
#include "ScoreReportTest.moc"
