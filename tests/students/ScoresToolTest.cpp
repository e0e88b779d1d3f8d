/*
 * Runs the scores command line tool in-process through RunScoresTool and checks its three results:
 * the exit status, the bytes for standard output and the text for standard error. Small builders
 * write the names, scores and word history files into a temporary folder that init() makes anew
 * for each test. Most expectations are written out to the byte, and several are also compared with
 * what the shared listing, rating and CSV functions give for the same data. Status 0 covers
 * success and also "nothing to show", 1 a folder or file that fails, 2 a wrong command line.
 * Faults come from FaultFileSystem objects wrapped around the real file system.
 */
#include "students/ScoresTool.h"
#include "FaultFileSystem.h"
#include "ReviewsHistory.h"
#include "TestFiles.h"
#include "base/FileSystem.h"
#include "history/WordHistory.h"
#include "students/ScoreReport.h"
#include "students/ScoresExport.h"
#include "students/ScoresFile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

// Library and test code are the same in all records here, so only name, date and counts tell them
// apart. The default date serves four of the five records in Scores; Ann's second record has its
// own, which makes her two lines distinct.
QByteArray record(const QByteArray& name, int correct, int wrong,
                  const QByteArray& date = "03/15/96") {
    return scoreRecord(name, date, "SPANISH", "NMSE", correct, wrong);
}

// The header comes first, then each name closed by the byte 2. With no names the result is the
// bare header of nine bytes.
QByteArray namesFile(const QList<QByteArray>& names) {
    QByteArray file("NAMES.VBT");
    for (const QByteArray& n : names)
        file += n + '\x02';
    return file;
}

// Ann has two records, so her totals must be summed over the file: 7 + 100 right and 3 + 0 wrong.
// "D E L" is the mark of a deleted student, and the four bytes "torn" stand for a record cut off
// at the end; neither may show up as a student.
const QByteArray Scores = QByteArray("SCORES.VBT") + record("Ann", 7, 3) + record("Bob", 30, 0) +
                          record("D E L", 9, 0) + record("Ann", 100, 0, "01/02/03") +
                          record("Cid", 0, 2) + "torn";

// A class's word history: Ann misses el perro and knows la casa, Bob's
// answers are right; a damaged record of Cid's and a torn tail.
QByteArray reviewsFile() {
    // A complete record with one byte changed at offset 50. It is the only answer Cid has, so if
    // it were accepted, Cid would turn up in the CSV and in the due words.
    QByteArray damaged = bytesOf(answer("Cid", "la mesa", 0, Grade::Good));
    damaged[50] = '\x40';
    // The number after the word counts days from 2026-09-01, so 3 comes out as 2026-09-04. The 615
    // is minutes after midnight: 10 * 60 + 15 gives the 10:15 in the CSV, where the other answers
    // stand at 10:00.
    return historyFile(
               {answer("Ann", "la casa", 0, Grade::Good),
                answer("Ann", "el perro", 0, Grade::Again),
                answer("Bob", "el perro", 0, Grade::Good),
                answer("Bob", "el perro", 3, Grade::Good),
                answer("Ann", "=1+1", 1, Grade::Good, 615, "SPANISH", MultipleChoiceMode)}) +
           damaged + "torn";
}

// The folder's files as the test left them.
QStringList filesIn(const QString& folder) {
    // Sorted by name, so the result can be compared with a fixed list. Subfolders are not listed.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class ScoresToolTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // The tests that inject faults wrap this object, so calls that are not made to fail still work
    // on the real folder.
    RealFileSystem fs;

    // Hands the test's folder to the tool as the default one, used when args has no --folder.
    // Tests that need another default or another file system call RunScoresTool themselves.
    ToolResult run(const QStringList& args) { return RunScoresTool(args, fs, dir->path()); }

private Q_SLOTS:
    // Qt Test calls this before each test function and before each row of a data-driven one, so a
    // test may overwrite or damage the files without touching the next. Assigning the new folder
    // deletes the previous one with its contents. No word history is written here; the tests that
    // need one add it.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(put(NamesFilePath(dir->path()), namesFile({"Ann", "Bob", "Cid"})));
        QVERIFY(put(ScoresFilePath(dir->path()), Scores));
    }

    // The lines of the scores window and of the top ten, as the windows
    // build them from the same files.
    void linesAsTheWindowsShowThem() {
        const QList<ScoreRecord> records = ParseScoreRecords(Scores);
        // Built by the same function as the window's list, so the first comparison ties the tool
        // to the shared code and the literal text below it pins the format itself.
        const ScoreListing ann = BuildScoreListing(records, "Ann");
        ToolResult r = run({"list", "Ann"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(QString::fromUtf8(r.out), (ann.lines + QStringList{ann.totals}).join('\n') + '\n');
        // The totals follow from the records: 107 right of 107 + 3 = 110 is 97.27, shown as 97%.
        // The rating 101 agrees with 107 - 2 * 3, two points off for each wrong answer.
        QCOMPARE(r.out, QByteArray(" 03/15/96  SPANISH   Nouns         7       3       70%\n"
                                   " 01/02/03  SPANISH   Nouns       100       0      100%\n"
                                   "Totals:   107  of   110  or  97%.   Rating:   101\n"));

        r = run({"top-ten", "--folder", dir->path()});
        QCOMPARE(r.status, 0);
        const Result<TopTen> top = ComputeTopTen(fs, dir->path());
        QVERIFY(top);
        QCOMPARE(QString::fromUtf8(r.out), TopTenLines(*top).join('\n') + '\n');
        // The first line is three blanks, which stand in the output even when no student follows.
        // Ratings as in the list: Bob 30 - 2 * 0 = 30, Cid 0 - 2 * 2 = -4, so a rating can be
        // negative and is still listed.
        QCOMPARE(r.out, QByteArray("   \n"
                                   "  1. Ann               101\n"
                                   "  2. Bob                30\n"
                                   "  3. Cid                -4\n"));
        QCOMPARE(slurp(ScoresFilePath(dir->path())), Scores);
    }

    void studentWithoutScores() {
        // "ann" does not match the records of "Ann". Having no scores is an answer and not a
        // failure: the status is 0, standard output stays empty for a program that reads it, and
        // the explanation goes to standard error.
        const ToolResult r = run({"list", "ann"}); // case counts
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.err, "verbanto-scores: ann has no saved scores in " +
                            QDir::toNativeSeparators(dir->path()) + "\n");
    }

    void exportToFileAndToStandardOutput() {
        const QString path = dir->filePath("marks.csv");
        ToolResult r = run({"export", path});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.err, QString());
        // With false the CSV begins directly with its heading, as the next check makes sure. The
        // file must hold the UTF-8 byte order mark in front of the same bytes, while standard
        // output gets them without the mark.
        const QByteArray csv = ScoresCsv(ParseScoreRecords(Scores), false);
        QVERIFY(csv.startsWith("Student,"));
        QCOMPARE(slurp(path), "\xEF\xBB\xBF" + csv);
        r = run({"export"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, csv);
    }

    // Options: --folder in either form, anywhere after the command; "--"
    // before a name that starts with a dash.
    void options_data() {
        // "@" stands for the test's folder. Qt Test collects the rows before init() runs for them,
        // and each row gets a folder of its own, so the path cannot be written into the table.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("first");
        const QByteArray line = " 03/15/96  SPANISH";
        QTest::newRow("--folder after") << QStringList{"list", "Ann", "--folder", "@"} << line;
        QTest::newRow("--folder before") << QStringList{"list", "--folder", "@", "Ann"} << line;
        QTest::newRow("--folder=") << QStringList{"list", "--folder=@", "Ann"} << line;
        QTest::newRow("export --folder")
            << QStringList{"export", "--folder", "@"} << QByteArray("Student,");
        // Here the status tells the outcome: "-x" is looked up as a student without scores and
        // gives 0, where an unknown option would give 2.
        QTest::newRow("after --") << QStringList{"list", "--folder", "@", "--", "-x"}
                                  << QByteArray();
    }
    void options() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, first);
        // Replaces inside the strings too, so "--folder=@" is filled in like a separate "@".
        args.replaceInStrings("@", dir->path());
        // The default folder does not exist, and a missing folder ends with status 1. Status 0
        // therefore shows that the folder from the arguments was used, in whichever form and place
        // it was given.
        const ToolResult r = RunScoresTool(args, fs, "/no/such/folder");
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith(first), r.out.constData());
    }

    void wrongUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("problem");
        QTest::newRow("nothing") << QStringList{} << "";
        QTest::newRow("unknown command") << QStringList{"show"} << "unknown command \"show\"";
        QTest::newRow("list without a name") << QStringList{"list"} << "";
        QTest::newRow("list of two") << QStringList{"list", "Ann", "Bob"} << "";
        QTest::newRow("export to two files") << QStringList{"export", "a.csv", "b.csv"} << "";
        QTest::newRow("top-ten of one") << QStringList{"top-ten", "Ann"} << "";
        QTest::newRow("--folder without a folder")
            << QStringList{"list", "Ann", "--folder"} << "--folder needs a folder";
        QTest::newRow("empty --folder=")
            << QStringList{"export", "--folder="} << "--folder needs a folder";
        QTest::newRow("--folder twice")
            << QStringList{"export", "--folder", "a", "--folder", "b"} << "--folder is given twice";
        QTest::newRow("unknown option")
            << QStringList{"export", "--bom"} << "unknown option \"--bom\"";
        QTest::newRow("due without a name") << QStringList{"due"} << "";
        QTest::newRow("hardest of a name") << QStringList{"hardest", "Ann"} << "";
        // Options belong to commands: --date is known to due and hardest, --top to hardest alone.
        // Elsewhere they are reported in the same words as an option that no command has.
        QTest::newRow("--date for export")
            << QStringList{"export", "--date", "2026-09-01"} << "unknown option \"--date\"";
        QTest::newRow("--top for due")
            << QStringList{"due", "Ann", "--top", "3"} << "unknown option \"--top\"";
        // The form is right but the day does not exist, as February 2026 has 28 days. It gets the
        // same message as a date in another form, with the text quoted as it was typed.
        QTest::newRow("no such date") << QStringList{"due", "Ann", "--date", "2026-02-30"}
                                      << "--date needs a date as YYYY-MM-DD, not \"2026-02-30\"";
        QTest::newRow("date of another form")
            << QStringList{"due", "Ann", "--date=9/1/2026"}
            << "--date needs a date as YYYY-MM-DD, not \"9/1/2026\"";
        // The two spellings count as one option, so mixing them does not hide the repetition.
        QTest::newRow("--date twice")
            << QStringList{"due", "Ann", "--date", "2026-09-01", "--date=2026-09-02"}
            << "--date is given twice";
        QTest::newRow("--top 0") << QStringList{"hardest", "--top", "0"}
                                 << "--top needs a number of 1 or more, not \"0\"";
        QTest::newRow("--top without a number")
            << QStringList{"hardest", "--top"} << "--top needs a number";
        // The first argument is taken as the command even when it looks like an option; options
        // may stand anywhere after it.
        QTest::newRow("options before the command")
            << QStringList{"--folder", "a", "export"} << "unknown command \"--folder\"";
    }
    void wrongUsage() {
        QFETCH(QStringList, args);
        QFETCH(QString, problem);
        // The usage comes before the folder is looked at.
        const ToolResult r = RunScoresTool(args, fs, "/no/such/folder");
        // Status 2 also proves the order of the checks: had the tool looked at the missing folder
        // first, it would have ended with 1.
        QCOMPARE(r.status, 2);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(r.err.contains("Usage:\n  verbanto-scores export [--folder DIR] [FILE]\n"),
                 qPrintable(r.err));
        // The specific problem, where the row has one, must be the first line of the message. The
        // other rows ask only for the usage text.
        if (!problem.isEmpty())
            QVERIFY2(r.err.startsWith("verbanto-scores: " + problem + "\n"), qPrintable(r.err));
    }

    void failures() {
        // No such folder.
        ToolResult r = RunScoresTool({"top-ten"}, fs, dir->filePath("none"));
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, "verbanto-scores: " + QDir::toNativeSeparators(dir->filePath("none")) +
                            ": there is no such folder (the tutor's working folder is given "
                            "with --folder DIR)\n");
        // A plain file is no folder either.
        r = run({"export", "--folder", ScoresFilePath(dir->path())});
        QCOMPARE(r.status, 1);
        // A file that cannot be written: the reason, one line a sentence.
        r = run({"export", dir->filePath("none/marks.csv")});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith("verbanto-scores: Could not write " +
                                  QDir::toNativeSeparators(dir->filePath("none/marks.csv")) +
                                  ": No such file or directory"),
                 qPrintable(r.err));
        // The text may be broken into lines by line feeds only; a carriage return would spoil it
        // on a terminal.
        QVERIFY2(!r.err.contains('\r'), qPrintable(r.err));
        // The scores file as the target of its own export is refused, and its bytes must be the
        // same afterwards. Without the refusal the CSV would replace the class's records.
        r = run({"export", ScoresFilePath(dir->path())});
        QCOMPARE(r.status, 1);
        QCOMPARE(slurp(ScoresFilePath(dir->path())), Scores);
        // A failed rename: the message of the tutor's box, a line a sentence.
        FaultFileSystem renaming(fs);
        // Fails the seventh call to the file system. The number depends on how many calls the tool
        // makes before the rename, so a change to its reading or writing can shift it.
        renaming.failAt = 7;
        const QString path = dir->filePath("marks.csv");
        r = RunScoresTool({"export", path}, renaming, dir->path());
        QCOMPARE(r.status, 1);
        // Makes sure the fault struck the rename; the list counts from 0, so the seventh call is
        // at 6. value() gives an empty string when there are fewer calls, so the check then fails
        // and prints the calls made.
        QVERIFY2(renaming.calls.value(6).startsWith("rename"),
                 qPrintable(renaming.calls.join('|')));
        QCOMPARE(r.err, "verbanto-scores: Could not replace " + QDir::toNativeSeparators(path) +
                            ": Input/output error (injected)\n" + QDir::toNativeSeparators(path) +
                            " was not changed.\n");
        // A scores file that cannot be read.
        FaultFileSystem failing(fs);
        failing.failAt = 1;
        failing.sticky = true;
        // Both commands run on the one failing object, and both must report the injected error
        // with nothing on standard output, not even a heading.
        for (const char* command : {"export", "top-ten"}) {
            r = RunScoresTool({command}, failing, dir->path());
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.startsWith("verbanto-scores: Could not open ") &&
                         r.err.endsWith("(injected)\n"),
                     qPrintable(r.err));
            QCOMPARE(r.out, QByteArray());
        }
    }

    // The tool only reads: missing files read as empty ones and stay missing,
    // a short names file is not given its header.
    // On a file system that refuses locks the tool works and says so once,
    // on a line of its own after its output.
    void refusedLocksSaidOnce() {
        FaultFileSystem noLocks(fs);
        noLocks.locksUnsupported = true;
        // Reading goes on without the lock: the status is 0 and the list is complete. The notice
        // goes to standard error, so the output itself stays as it is with locks.
        const ToolResult r = RunScoresTool({"top-ten"}, noLocks, dir->path());
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains("Ann"));
        QCOMPARE(r.err, "verbanto-scores: The folder of " + NamesFilePath(dir->path()) +
                            " does not support file locks (injected).\n");
        // The same file system object and folder a second time: the notice has been given and is
        // not repeated.
        QCOMPARE(RunScoresTool({"top-ten"}, noLocks, dir->path()).err, QString());
    }

    void nothingWrittenToTheFolder() {
        // A folder without the files from init(), so whatever is found in it later was put there
        // by this test or by the tool.
        QTemporaryDir empty;
        ToolResult r = RunScoresTool({"top-ten"}, fs, empty.path());
        QCOMPARE(r.out, QByteArray("   \n"));
        r = RunScoresTool({"export"}, fs, empty.path());
        QCOMPARE(r.out, ScoresCsv({}, false));
        r = RunScoresTool({"list", "Ann"}, fs, empty.path());
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray());
        // After three commands on missing files the folder must still be empty, with no new data
        // file and none left over from locking or writing.
        QCOMPARE(filesIn(empty.path()), QStringList());

        // Students but no scores file: everyone rates 0, in names order.
        QVERIFY(put(NamesFilePath(empty.path()), namesFile({"Ann", "Bob"})));
        r = RunScoresTool({"top-ten"}, fs, empty.path());
        QCOMPARE(r.out,
                 QByteArray("   \n  1. Ann                 0\n  2. Bob                 0\n"));
        QCOMPARE(filesIn(empty.path()), QStringList{"NAMES.VBT"});

        // A names file shorter than its header holds no student.
        QVERIFY(put(NamesFilePath(empty.path()), "NAMES"));
        // "NAMES" has five bytes where the header has nine. The file is read as one without
        // students, and the check after it shows that the five bytes were not completed to a
        // header.
        r = RunScoresTool({"top-ten"}, fs, empty.path());
        QCOMPARE(r.out, QByteArray("   \n"));
        QCOMPARE(slurp(NamesFilePath(empty.path())), QByteArray("NAMES"));
    }

    // The word histories: every sound answer as CSV, a student's due words
    // and the class's hardest words on a given day.
    void wordHistories() {
        QVERIFY(put(ReviewsFilePath(dir->path()), reviewsFile()));
        ToolResult r = run({"reviews"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        // The five sound answers in file order; Cid's damaged record and the torn tail are left
        // out without a message. The word =1+1 gets an apostrophe in front, since a spreadsheet
        // would otherwise take it for a formula. Lines end in CR LF.
        QCOMPARE(r.out, QByteArray("Student,Language,Library,Category,Direction,Mode,Word,Date,"
                                   "Time,Grade,Flags\r\n"
                                   "Ann,Spanish,SPANISH,Nouns,ES,Fill in the Blank,la casa,"
                                   "2026-09-01,10:00,Good,\r\n"
                                   "Ann,Spanish,SPANISH,Nouns,ES,Fill in the Blank,el perro,"
                                   "2026-09-01,10:00,Again,\r\n"
                                   "Bob,Spanish,SPANISH,Nouns,ES,Fill in the Blank,el perro,"
                                   "2026-09-01,10:00,Good,\r\n"
                                   "Bob,Spanish,SPANISH,Nouns,ES,Fill in the Blank,el perro,"
                                   "2026-09-04,10:00,Good,\r\n"
                                   "Ann,Spanish,SPANISH,Nouns,ES,Multiple Choice,'=1+1,"
                                   "2026-09-02,10:15,Good,\r\n"));
        const QString path = dir->filePath("answers.csv");
        r = run({"reviews", path, "--folder", dir->path()});
        QCOMPARE(r.status, 0);
        const FileResult<QByteArray> csv = ReadReviewsCsv(fs, dir->path(), true);
        QVERIFY(csv);
        QCOMPARE(slurp(path), *csv);

        // The day is given so that the result does not depend on when the test runs. "=1+1" was
        // right on the 2nd and so falls due on the 4th, the very day asked for, which already
        // counts as due.
        r = run({"due", "Ann", "--date", "2026-09-04"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        // la casa, right on the first, is due after 2 days; el perro, wrong,
        // after 1. On the 4th la casa has (1 + F * 3 / w2)^-w20 = 0.881 left.
        QCOMPARE(r.out, QByteArray("SPANISH,Nouns,ES,'=1+1,2026-09-04,0.909\r\n"
                                   "SPANISH,Nouns,ES,la casa,2026-09-03,0.881\r\n"
                                   "SPANISH,Nouns,ES,el perro,2026-09-02,0.660\r\n"));
        // The earliest of the three due dates, el perro's on the 2nd, is still ahead, so the
        // output is empty and the message names that date. The status stays 0.
        r = run({"due", "Ann", "--date=2026-09-01"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.err, QStringLiteral("verbanto-scores: Ann has no words due on 2026-09-01; "
                                       "the next are due on 2026-09-02\n"));
        // Cid's only record is the damaged one, so it counts as no answer at all. The message
        // names no day, so the call can do without --date.
        r = run({"due", "Cid"});
        QCOMPARE(r.err, "verbanto-scores: Cid has answered no words in " +
                            QDir::toNativeSeparators(dir->path()) + "\n");

        // No lapse yet (Ann's first answer was wrong, Bob's second right):
        // the lowest mean recall first, el perro's of Ann's 0.660 and Bob's
        // 1 of the same day.
        r = run({"hardest", "--date", "2026-09-04", "--top", "2"});
        QCOMPARE(r.status, 0);
        // Two students and three answers for el perro: one of Ann's and two of Bob's. Its mean is
        // (0.660 + 1) / 2 = 0.830, below la casa's 0.881. "=1+1" with 0.909 would come third and
        // is cut off by --top 2.
        QCOMPARE(r.out, QByteArray("Language,Library,Category,Direction,Word,Students,Answers,"
                                   "LapseRate,MeanRecall\r\n"
                                   "Spanish,SPANISH,Nouns,ES,el perro,2,3,0.000,0.830\r\n"
                                   "Spanish,SPANISH,Nouns,ES,la casa,1,1,0.000,0.881\r\n"));
        QCOMPARE(slurp(ReviewsFilePath(dir->path())), reviewsFile());
        // A deleted student's answers carry the scores' mark.
        QCOMPARE(QString(ReviewDeletionMark).leftJustified(ReviewNameWidth), DeletionMark());
    }

    void wordHistoryFailures() {
        // A folder without word histories.
        ToolResult r = run({"due", "Ann"});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, "verbanto-scores: There is no " +
                            QDir::toNativeSeparators(ReviewsFilePath(dir->path())) +
                            ": this folder keeps no word histories.\n");
        QVERIFY(!QFileInfo::exists(ReviewsFilePath(dir->path())));
        // A damaged one: the reason; the file stays as it was.
        QByteArray damaged = reviewsFile();
        // This byte lies in the header. A damaged record is skipped and the rest is used, but a
        // header that does not match its check byte makes the tool refuse the whole file.
        damaged[14] = 50;
        QVERIFY(put(ReviewsFilePath(dir->path()), damaged));
        for (const char* command : {"reviews", "hardest"}) {
            r = run({command});
            QCOMPARE(r.status, 1);
            QCOMPARE(r.err,
                     "verbanto-scores: " + QDir::toNativeSeparators(ReviewsFilePath(dir->path())) +
                         " is damaged: its header does not match its check byte.\n");
        }
        // The history itself is never written over.
        QVERIFY(put(ReviewsFilePath(dir->path()), reviewsFile()));
        // The history is sound again at this point, so the refusal comes from the target alone and
        // not from the reading.
        r = run({"reviews", ReviewsFilePath(dir->path())});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err,
                 "verbanto-scores: " + QDir::toNativeSeparators(ReviewsFilePath(dir->path())) +
                     " is where the program keeps its word histories; it is never "
                     "written over. Please choose another file.\n");
        QCOMPARE(slurp(ReviewsFilePath(dir->path())), reviewsFile());
        // A name the file cannot hold.
        r = run({"due", QString(31, u'x')});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.endsWith("has more than 30 characters, which a word history cannot "
                                "hold.\n"),
                 qPrintable(r.err));
    }

    void helpAndVersion() {
        // Help that was asked for goes to standard output with status 0; the same usage after a
        // wrong command line goes to standard error with status 2.
        ToolResult r = run({"--help"});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.startsWith("Usage:\n  verbanto-scores export [--folder DIR] [FILE]\n"
                                 "  verbanto-scores list NAME [--folder DIR]\n"
                                 "  verbanto-scores top-ten [--folder DIR]\n"
                                 "  verbanto-scores reviews [--folder DIR] [FILE]\n"
                                 "  verbanto-scores due NAME [--folder DIR] [--date YYYY-MM-DD]\n"
                                 "  verbanto-scores hardest [--folder DIR] [--date YYYY-MM-DD] "
                                 "[--top N]\n"
                                 "  verbanto-scores --help | --version\n"));
        r = run({"--version"});
        QCOMPARE(r.status, 0);
        // The version is written out here, so this line has to change together with the program's
        // version.
        QCOMPARE(r.out, QByteArray("verbanto-scores 4.3.0\n"));
    }

    void defaultFolder_data() {
        QTest::addColumn<QString>("verbantoFolder");
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("folder");
        // Both variables are set in this row, which shows that VERBANTO_FOLDER comes first. It is
        // used as it stands, while the two other sources get a "verbanto" folder appended.
        QTest::newRow("VERBANTO_FOLDER") << "/srv/class"
                                         << "/data"
                                         << "/srv/class";
        QTest::newRow("XDG_DATA_HOME") << ""
                                       << "/data"
                                       << "/data/verbanto";
        QTest::newRow("home") << ""
                              << ""
                              << "/home/ann/.local/share/verbanto";
    }
    void defaultFolder() {
        QFETCH(QString, verbantoFolder);
        QFETCH(QString, xdgDataHome);
        QFETCH(QString, folder);
        // The values come in as arguments, so the test neither reads nor changes the environment
        // of the process.
        QCOMPARE(DefaultWorkingFolder(verbantoFolder, xdgDataHome, "/home/ann"), folder);
    }
};

// Starts the tests with a QCoreApplication, so they run without a display. The include after it is
// needed because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ScoresToolTest)
#include "ScoresToolTest.moc"
