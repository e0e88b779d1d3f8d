#include "students/ScoresTool.h"
#include "FaultFileSystem.h"
#include "TestFiles.h"
#include "base/FileSystem.h"
#include "students/ScoreReport.h"
#include "students/ScoresExport.h"
#include "students/StudentFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

QByteArray record(const QByteArray& name, int correct, int wrong,
                  const QByteArray& date = "03/15/96") {
    return scoreRecord(name, date, "SPANISH", "NMSE", correct, wrong);
}

QByteArray namesFile(const QList<QByteArray>& names) {
    QByteArray file("NAMES.VBT");
    for (const QByteArray& n : names)
        file += n + '\x02';
    return file;
}

const QByteArray Scores = QByteArray("SCORES.VBT") + record("Ann", 7, 3) + record("Bob", 30, 0) +
                          record("D E L", 9, 0) + record("Ann", 100, 0, "01/02/03") +
                          record("Cid", 0, 2) + "torn";

// The folder's files as the test left them.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class ScoresToolTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    RealFileSystem fs;

    ToolResult run(const QStringList& args) { return RunScoresTool(args, fs, dir->path()); }

private Q_SLOTS:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(put(NamesFilePath(dir->path()), namesFile({"Ann", "Bob", "Cid"})));
        QVERIFY(put(ScoresFilePath(dir->path()), Scores));
    }

    // The lines of the scores window and of the top ten, as the windows
    // build them from the same files.
    void linesAsTheWindowsShowThem() {
        const QList<ScoreRecord> records = ParseScoreRecords(Scores);
        const ScoreListing ann = BuildScoreListing(records, "Ann");
        ToolResult r = run({"list", "Ann"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        QCOMPARE(QString::fromUtf8(r.out), (ann.lines + QStringList{ann.totals}).join('\n') + '\n');
        QCOMPARE(r.out, QByteArray(" 03/15/96  SPANISH   Nouns         7       3       70%\n"
                                   " 01/02/03  SPANISH   Nouns       100       0      100%\n"
                                   "Totals:   107  of   110  or  97%.   Rating:   101\n"));

        r = run({"top-ten", "--folder", dir->path()});
        QCOMPARE(r.status, 0);
        const Result<TopTen> top = ComputeTopTen(fs, dir->path());
        QVERIFY(top);
        QCOMPARE(QString::fromUtf8(r.out), TopTenLines(*top).join('\n') + '\n');
        QCOMPARE(r.out, QByteArray("   \n"
                                   "  1. Ann               101\n"
                                   "  2. Bob                30\n"
                                   "  3. Cid                -4\n"));
        QCOMPARE(slurp(ScoresFilePath(dir->path())), Scores);
    }

    void studentWithoutScores() {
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
        const QByteArray csv = ScoresCsv(ParseScoreRecords(Scores), false);
        QVERIFY(csv.startsWith("Student,"));
        QCOMPARE(slurp(path), "\xEF\xBB\xBF" + csv);
        r = run({"export"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, csv);
    }

    // Options: --folder in either form, anywhere after the command; "--"
    // before a name that starts with a dash.
    // Given a writer, the output goes to it in pieces as it is made, the
    // same bytes as collected; a write that fails ends the run with a
    // message. Many records make many pieces.
    void outputAsItGoes_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("export") << QStringList{"export"};
        QTest::newRow("list") << QStringList{"list", "Ann"};
        QTest::newRow("top-ten") << QStringList{"top-ten"};
    }
    void outputAsItGoes() {
        QFETCH(QStringList, args);
        QByteArray many("SCORES.VBT");
        for (int k = 0; k < 5000; ++k)
            many += record(k % 2 ? "Ann" : "Bob", k % 100, k % 13);
        QVERIFY(put(ScoresFilePath(dir->path()), many));
        const ToolResult collected = run(args);
        QCOMPARE(collected.status, 0);

        QByteArray streamed;
        int pieces = 0;
        const ToolResult r = RunScoresTool(args, fs, dir->path(), [&](QByteArrayView bytes) {
            streamed += bytes;
            ++pieces;
            return true;
        });
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, collected.err);
        QVERIFY(r.out.isEmpty());
        QCOMPARE(streamed, collected.out);
        QVERIFY(pieces >= 1);
        if (args[0] != "top-ten")
            QVERIFY(pieces > 1);

        const ToolResult refused =
            RunScoresTool(args, fs, dir->path(), [](QByteArrayView) { return false; });
        QCOMPARE(refused.status, 1);
        QCOMPARE(refused.err, QString("verbanto-scores: could not write to standard output\n"));
    }

    void options_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("first");
        const QByteArray line = " 03/15/96  SPANISH";
        QTest::newRow("--folder after") << QStringList{"list", "Ann", "--folder", "@"} << line;
        QTest::newRow("--folder before") << QStringList{"list", "--folder", "@", "Ann"} << line;
        QTest::newRow("--folder=") << QStringList{"list", "--folder=@", "Ann"} << line;
        QTest::newRow("export --folder")
            << QStringList{"export", "--folder", "@"} << QByteArray("Student,");
        QTest::newRow("after --") << QStringList{"list", "--folder", "@", "--", "-x"}
                                  << QByteArray();
    }
    void options() {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, first);
        args.replaceInStrings("@", dir->path());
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
        QTest::newRow("options before the command")
            << QStringList{"--folder", "a", "export"} << "unknown command \"--folder\"";
    }
    void wrongUsage() {
        QFETCH(QStringList, args);
        QFETCH(QString, problem);
        // The usage comes before the folder is looked at.
        const ToolResult r = RunScoresTool(args, fs, "/no/such/folder");
        QCOMPARE(r.status, 2);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(r.err.contains("Usage:\n  verbanto-scores export [--folder DIR] [FILE]\n"),
                 qPrintable(r.err));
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
        QVERIFY2(r.err.startsWith("verbanto-scores: Could not create " +
                                  QDir::toNativeSeparators(dir->filePath("none/marks.csv.tmp"))),
                 qPrintable(r.err));
        QVERIFY2(!r.err.contains('\r'), qPrintable(r.err));
        r = run({"export", ScoresFilePath(dir->path())});
        QCOMPARE(r.status, 1);
        QCOMPARE(slurp(ScoresFilePath(dir->path())), Scores);
        // A failed rename: the message of the tutor's box, a line a sentence.
        FaultFileSystem renaming(fs);
        renaming.failAt = 7;
        const QString path = dir->filePath("marks.csv");
        r = RunScoresTool({"export", path}, renaming, dir->path());
        QCOMPARE(r.status, 1);
        QVERIFY2(renaming.calls.value(6).startsWith("rename"),
                 qPrintable(renaming.calls.join('|')));
        QCOMPARE(r.err, "verbanto-scores: Could not replace " + QDir::toNativeSeparators(path) +
                            " by " + QDir::toNativeSeparators(path) +
                            ".tmp: Input/output error (injected)\n" +
                            QDir::toNativeSeparators(path) + " was not changed.\n");
        // A scores file that cannot be read.
        FaultFileSystem failing(fs);
        failing.failAt = 1;
        failing.sticky = true;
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
        const ToolResult r = RunScoresTool({"top-ten"}, noLocks, dir->path());
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.contains("Ann"));
        QCOMPARE(r.err, "verbanto-scores: The folder of " + NamesFilePath(dir->path()) +
                            " does not support file locks (injected).\n");
        QCOMPARE(RunScoresTool({"top-ten"}, noLocks, dir->path()).err, QString());
    }

    void nothingWrittenToTheFolder() {
        QTemporaryDir empty;
        ToolResult r = RunScoresTool({"top-ten"}, fs, empty.path());
        QCOMPARE(r.out, QByteArray("   \n"));
        r = RunScoresTool({"export"}, fs, empty.path());
        QCOMPARE(r.out, ScoresCsv({}, false));
        r = RunScoresTool({"list", "Ann"}, fs, empty.path());
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(filesIn(empty.path()), QStringList());

        // Students but no scores file: everyone rates 0, in names order.
        QVERIFY(put(NamesFilePath(empty.path()), namesFile({"Ann", "Bob"})));
        r = RunScoresTool({"top-ten"}, fs, empty.path());
        QCOMPARE(r.out,
                 QByteArray("   \n  1. Ann                 0\n  2. Bob                 0\n"));
        QCOMPARE(filesIn(empty.path()), QStringList{"NAMES.VBT"});

        // A names file shorter than its header holds no student.
        QVERIFY(put(NamesFilePath(empty.path()), "NAMES"));
        r = RunScoresTool({"top-ten"}, fs, empty.path());
        QCOMPARE(r.out, QByteArray("   \n"));
        QCOMPARE(slurp(NamesFilePath(empty.path())), QByteArray("NAMES"));
    }

    void helpAndVersion() {
        ToolResult r = run({"--help"});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.startsWith("Usage:\n  verbanto-scores export [--folder DIR] [FILE]\n"
                                 "  verbanto-scores list NAME [--folder DIR]\n"
                                 "  verbanto-scores top-ten [--folder DIR]\n"
                                 "  verbanto-scores --help | --version\n"));
        r = run({"--version"});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray("verbanto-scores 4.3.0\n"));
    }

    void defaultFolder_data() {
        QTest::addColumn<QString>("verbantoFolder");
        QTest::addColumn<QString>("xdgDataHome");
        QTest::addColumn<QString>("folder");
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
        QCOMPARE(DefaultWorkingFolder(verbantoFolder, xdgDataHome, "/home/ann"), folder);
    }
};

QTEST_GUILESS_MAIN(ScoresToolTest)
#include "ScoresToolTest.moc"
