// A process killed at each file step of a save (strace's fault injection
// sends SIGKILL on entry to the Nth call of one kind): the library is
// afterwards exactly its old or its new version, and the scores file holds
// its old records plus whole new ones, a torn tail at most, which the next
// save writes over.

#include "Scenarios.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

// The file calls a save makes, on x86-64 Linux.
// fcntl takes the locks.
const QStringList Steps = {"openat", "write",    "pwrite64",  "fsync",  "fdatasync", "ftruncate",
                           "rename", "renameat", "renameat2", "unlink", "fcntl"};

struct Run {
    bool killed = false;
    int exitCode = 0;
    QString output;
};

// Runs program under strace, killed at the nth call of step.
Run runKilledAt(const QString& step, int n, const QString& program, const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList all = {"-f", "-qq",
                       "-o", "/dev/null",
                       "-e", "trace=" + step,
                       "-e", QStringLiteral("inject=%1:signal=KILL:when=%2").arg(step).arg(n),
                       "--", program};
    all += args;
    // The leak check cannot run in a traced process: it would fail the run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
    p.setProcessEnvironment(env);
    p.start(QStandardPaths::findExecutable("strace"), all);
    p.waitForFinished(60000);
    Run r;
    r.output = QString::fromLocal8Bit(p.readAll());
    r.exitCode = p.exitCode();
    // strace ends the way its tracee ended: by the same signal.
    r.killed = p.exitStatus() == QProcess::CrashExit || p.exitCode() == 128 + 9;
    return r;
}

int runPlain(const QString& program, const QStringList& args, QString* output = nullptr) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    p.waitForFinished(60000);
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

QString stracePermission() {
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty())
        return QStringLiteral("strace is not installed");
    QString output;
    if (runPlain(strace, {"-f", "-qq", "-o", "/dev/null", "--", "true"}, &output) != 0)
        return QStringLiteral("strace cannot trace here (ptrace not allowed?): ") + output;
    return QString();
}

// A school's years of scores: 1,000,000 records of forty students, W01 to
// W40, taking turns; their names in NAMES.VBT.
constexpr int LargeRecords = 1000000;
bool writeLargeFolder(const QString& folder) {
    QByteArray names = "NAMES.VBT";
    QList<QByteArray> records;
    for (int s = 1; s <= 40; ++s) {
        const QByteArray name = "W" + QByteArray::number(s).rightJustified(2, '0');
        names += name + '\x02';
        records.append(scoreRecord(name));
    }
    QByteArray scores = "SCORES.VBT";
    scores.reserve(ScoresHeaderSize + qsizetype(LargeRecords) * ScoreRecordSize);
    for (int k = 0; k < LargeRecords; ++k)
        scores += records[k % 40];
    return put(NamesFilePath(folder), names) && put(ScoresFilePath(folder), scores);
}

// The names and scores files of a folder, and whether an intent waits there.
struct Files {
    QByteArray names;
    QByteArray scores;
    bool intent = false;
};
Files filesOf(const QString& folder) {
    return {slurp(NamesFilePath(folder)), slurp(ScoresFilePath(folder)),
            QFile::exists(QDir(folder).filePath("CHANGES.JNL"))};
}

const QByteArray CsvVerbs =
    "English,Foreign\r\nto eat,comer\r\nto speak,hablar\r\nto live,vivir\r\n"
    "to be able,poder\r\nto want,querer\r\n";

} // namespace

class CrashTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        const QString refused = stracePermission();
        if (!refused.isEmpty())
            QSKIP(qPrintable(refused));
    }

    void librarySave_data() {
        QTest::addColumn<QString>("step");
        for (const QString& step : Steps)
            QTest::newRow(qPrintable(step)) << step;
    }
    // verbanto-lib import replaces the Verbs of a library.
    void librarySave() {
        QFETCH(QString, step);
        const QString tool = QStringLiteral(VERBANTO_LIB);
        QTemporaryDir done;
        const QString library = QDir(done.path()).filePath(LibraryName);
        const QString csv = QDir(done.path()).filePath("verbs.csv");
        QVERIFY(writeSampleLibrary(library) && put(csv, CsvVerbs));
        const QByteArray old = slurp(library);
        QString output;
        QCOMPARE(runPlain(tool, {"import", library, "verbs", csv}, &output), 0);
        const QByteArray saved = slurp(library);
        QVERIFY(saved != old);

        int kills = 0;
        for (int n = 1; n <= 200; ++n) {
            QTemporaryDir dir;
            const QString path = QDir(dir.path()).filePath(LibraryName);
            const QString in = QDir(dir.path()).filePath("verbs.csv");
            QVERIFY(writeSampleLibrary(path) && put(in, CsvVerbs));
            const Run r = runKilledAt(step, n, tool, {"import", path, "verbs", in});
            const QByteArray now = slurp(path);
            const QString where = QStringLiteral("killed at %1 %2").arg(step).arg(n);
            QVERIFY2(QFile::exists(path), qPrintable(where + ": the library is gone"));
            QVERIFY2(now == old || now == saved, qPrintable(where + ": the library is damaged"));
            if (!r.killed) {
                QVERIFY2(r.exitCode == 0, qPrintable(where + ": " + r.output));
                QCOMPARE(now, saved);
                break;
            }
            ++kills;
            // A temporary file left by the crash does not stop the next save;
            // it is the only thing that may stay beside the library.
            QCOMPARE(runPlain(tool, {"import", path, "verbs", in}, &output), 0);
            QCOMPARE(slurp(path), saved);
            for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
                QVERIFY2(name == LibraryName || name == "verbs.csv" ||
                             (name.startsWith(LibraryName + ".") && name.endsWith(".tmp")),
                         qPrintable(where + ": " + name));
        }
        qInfo("%s: killed at %d points", qPrintable(step), kills);
    }

    void scoreAppend_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QByteArray>("scores");
        const QByteArray two = "SCORES.VBT" + scoreRecord("Bob") + scoreRecord("Cid");
        for (const QString& step : Steps) {
            QTest::addRow("%s, whole records", qPrintable(step)) << step << two;
            QTest::addRow("%s, torn tail", qPrintable(step))
                << step << two + scoreRecord("Ann").left(33);
            QTest::addRow("%s, no file", qPrintable(step)) << step << QByteArray();
        }
    }
    void scoreAppend() {
        QFETCH(QString, step);
        QFETCH(QByteArray, scores);
        const QString driver = QStringLiteral(CRASH_DRIVER);
        const qsizetype whole = scores.isEmpty()
                                    ? 0
                                    : ScoresHeaderSize + (scores.size() - ScoresHeaderSize) /
                                                             ScoreRecordSize * ScoreRecordSize;
        const QList<ScoreRecord> oldRecords = ParseScoreRecords(scores);
        const QList<ScoreRecord> ann = ParseScoreRecords("SCORES.VBT" + scoreRecord("Ann"));

        for (int n = 1; n <= 200; ++n) {
            QTemporaryDir dir;
            const QString path = ScoresFilePath(dir.path());
            if (!scores.isEmpty())
                QVERIFY(put(path, scores));
            const Run r = runKilledAt(step, n, driver, {dir.path()});
            const QString where = QStringLiteral("killed at %1 %2").arg(step).arg(n);
            const QByteArray now = slurp(path);
            // The old whole records stay; whatever follows is whole new
            // records and at most a torn tail.
            QVERIFY2(now.left(whole) == scores.left(whole), qPrintable(where));
            const QList<ScoreRecord> records = ParseScoreRecords(now);
            QVERIFY2(records.mid(0, oldRecords.size()) == oldRecords, qPrintable(where));
            for (qsizetype k = oldRecords.size(); k < records.size(); ++k)
                QVERIFY2(records[k] == ann.first(), qPrintable(where));
            if (!r.killed) {
                QVERIFY2(r.exitCode == 0, qPrintable(where + ": " + r.output));
                QCOMPARE(records, oldRecords + ann);
                break;
            }
            // The next save starts right after the last whole record.
            QCOMPARE(runPlain(driver, {dir.path()}), 0);
            const QByteArray after = slurp(path);
            QCOMPARE((after.size() - ScoresHeaderSize) % ScoreRecordSize, 0);
            QCOMPARE(ParseScoreRecords(after).mid(0, oldRecords.size()), oldRecords);
            QCOMPARE(ParseScoreRecords(after).last(), ann.first());
        }
    }

    void reviewsAppend_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QByteArray>("history");
        const QByteArray two = historyFile(
            {answer("Bob", "la casa", 0, Grade::Good), answer("Cid", "la casa", 0, Grade::Again)});
        for (const QString& step : Steps) {
            QTest::addRow("%s, whole records", qPrintable(step)) << step << two;
            QTest::addRow("%s, torn tail", qPrintable(step))
                << step << two + bytesOf(answer("Ann", "la casa", 0, Grade::Good)).left(70);
        }
    }
    // The answers of a test: the history holds its old records plus the
    // test's, whole, in order, or a torn tail; the next append goes after
    // the last whole record.
    void reviewsAppend() {
        QFETCH(QString, step);
        QFETCH(QByteArray, history);
        const QString driver = QStringLiteral(CRASH_DRIVER);
        const qsizetype whole = ReviewsHeaderSize + (history.size() - ReviewsHeaderSize) /
                                                        ReviewRecordSize * ReviewRecordSize;
        QByteArray test;
        for (const ReviewRecord& r : annsAnswers())
            test += bytesOf(r);
        for (int n = 1; n <= 200; ++n) {
            QTemporaryDir dir;
            const QString path = ReviewsFilePath(dir.path());
            QVERIFY(put(path, history));
            const Run r = runKilledAt(step, n, driver, {dir.path(), "reviews"});
            const QString where = QStringLiteral("killed at %1 %2").arg(step).arg(n);
            const QByteArray now = slurp(path);
            QVERIFY2(now.left(whole) == history.left(whole), qPrintable(where));
            // One write: what follows the old records is the start of the
            // test's records, or a tail the next append writes over.
            const QByteArray added = now.mid(whole);
            QVERIFY2(added.size() < ReviewRecordSize || test.startsWith(added) ||
                         history.mid(whole).startsWith(added),
                     qPrintable(where));
            if (!r.killed) {
                QVERIFY2(r.exitCode == 0, qPrintable(where + ": " + r.output));
                QCOMPARE(now, history.left(whole) + test);
                break;
            }
            QCOMPARE(runPlain(driver, {dir.path(), "reviews"}), 0);
            const QByteArray after = slurp(path);
            QCOMPARE(after.left(whole), history.left(whole));
            QVERIFY2(after.endsWith(test), qPrintable(where));
            QCOMPARE((after.size() - ReviewsHeaderSize) % ReviewRecordSize, 0);
        }
    }

    void namesSave_data() {
        QTest::addColumn<QString>("step");
        for (const QString& step : Steps)
            QTest::newRow(qPrintable(step)) << step;
    }
    // The names editor's Save of a visit: the names file is its old or its
    // new version; the scores file keeps its old records unless the new
    // names are there, and then holds all the visit's marks and renames or
    // none; the next save goes through.
    void namesSave() {
        QFETCH(QString, step);
        const QString driver = QStringLiteral(CRASH_DRIVER);
        const Scenario sc = scenarios().last();
        QCOMPARE(sc.name, QString("SaveNameChanges"));
        QTemporaryDir done;
        QVERIFY(sc.prepare(done.path()));
        const Snapshot old = snapshot(done.path());
        QCOMPARE(runPlain(driver, {done.path(), "names"}), 0);
        const Snapshot saved = snapshot(done.path());
        QVERIFY(saved.value(sc.file) != old.value(sc.file));
        QVERIFY(saved.value(sc.alsoFile) != old.value(sc.alsoFile));

        for (int n = 1; n <= 200; ++n) {
            QTemporaryDir dir;
            QVERIFY(sc.prepare(dir.path()));
            const Run r = runKilledAt(step, n, driver, {dir.path(), "names"});
            const Snapshot now = snapshot(dir.path());
            const QString where = QStringLiteral("killed at %1 %2").arg(step).arg(n);
            const bool namesNew = now.value(sc.file) == saved.value(sc.file);
            const bool scoresNew = now.value(sc.alsoFile) == saved.value(sc.alsoFile);
            QVERIFY2(namesNew || now.value(sc.file) == old.value(sc.file),
                     qPrintable(where + ": names damaged"));
            QVERIFY2(scoresNew || now.value(sc.alsoFile) == old.value(sc.alsoFile),
                     qPrintable(where + ": scores damaged"));
            QVERIFY2(!scoresNew || namesNew, qPrintable(where + ": scores before names"));
            if (!r.killed) {
                QVERIFY2(r.exitCode == 0, qPrintable(where + ": " + r.output));
                QCOMPARE(now.value(sc.file), saved.value(sc.file));
                QCOMPARE(now.value(sc.alsoFile), saved.value(sc.alsoFile));
                break;
            }
            // Saving the same visit again gives what one save gives.
            QCOMPARE(runPlain(driver, {dir.path(), "names"}), 0);
            const Snapshot again = snapshot(dir.path());
            QCOMPARE(again.value(sc.file), saved.value(sc.file));
            QCOMPARE(again.value(sc.alsoFile), saved.value(sc.alsoFile));
        }
    }

    // The names editor's Save that renames W01 to Z01 and deletes W02 on a
    // scores file of 1,000,000 records, its span nearly the whole file:
    // killed at each step, or in the middle of a write (the system refuses
    // to write past a byte, and kills the process as it tries on), the names
    // and the scores are afterwards either both old or both new once the
    // next computer opened them; while an intent waits, neither has been
    // read by anyone.
    void namesSaveOnALargeFile_data() {
        QTest::addColumn<QString>("step");
        QTest::addColumn<double>("stop");
        // Between the steps; a write is cut short below.
        for (const char* step : {"fsync", "rename", "unlink"})
            QTest::addRow("killed at each %s", step) << QString::fromLatin1(step) << 0.0;
        // The first stops fall in the intent, the others in the scores.
        for (double stop : {0.00001, 0.001, 0.1, 0.37, 0.5, 0.81, 0.9999})
            QTest::addRow("writes stopped at %g of the scores", stop) << QString() << stop;
    }
    void namesSaveOnALargeFile() {
        // A run of its own (crash_large_file_test): it takes minutes.
        if (qEnvironmentVariableIsEmpty("VERBANTO_LARGE_CRASH"))
            QSKIP("run as crash_large_file_test");
        QFETCH(QString, step);
        QFETCH(double, stop);
        const QString driver = QStringLiteral(CRASH_DRIVER);
        QTemporaryDir done;
        QVERIFY(writeLargeFolder(done.path()));
        const Files old = filesOf(done.path());
        QString output;
        QCOMPARE(runPlain(driver, {done.path(), "rename"}, &output), 0);
        const Files saved = filesOf(done.path());
        QVERIFY(saved.names != old.names && saved.scores != old.scores && !saved.intent);
        QCOMPARE(saved.scores.size(), old.scores.size());

        int applied = 0;
        int undone = 0;
        int finishedLater = 0;
        for (int n = 1; n <= (step.isEmpty() ? 1 : 50); ++n) {
            QTemporaryDir dir;
            QVERIFY(writeLargeFolder(dir.path()));
            Run r;
            if (step.isEmpty()) {
                const qint64 limit = qint64(stop * double(old.scores.size()));
                QProcess p;
                p.setProcessChannelMode(QProcess::MergedChannels);
                p.start(driver, {dir.path(), "rename", QString::number(limit)});
                p.waitForFinished(120000);
                r.killed = p.exitStatus() == QProcess::CrashExit;
                r.exitCode = p.exitCode();
                r.output = QString::fromLocal8Bit(p.readAll());
            } else {
                r = runKilledAt(step, n, driver, {dir.path(), "rename"});
            }
            const QString where = step.isEmpty()
                                      ? QStringLiteral("writes stopped at %1").arg(stop)
                                      : QStringLiteral("killed at %1 %2").arg(step).arg(n);
            const Files now = filesOf(dir.path());
            const bool namesNew = now.names == saved.names;
            const bool scoresNew = now.scores == saved.scores;
            QVERIFY2(namesNew || now.names == old.names, qPrintable(where + ": names damaged"));
            QVERIFY2(now.scores.size() == old.scores.size(),
                     qPrintable(where + ": scores grew or shrank"));
            if (!now.intent)
                QVERIFY2(namesNew == scoresNew && (scoresNew || now.scores == old.scores),
                         qPrintable(where + ": half saved, and no intent to finish it"));
            if (!r.killed) {
                QVERIFY2(r.exitCode == 0, qPrintable(where + ": " + r.output));
                QVERIFY2(namesNew && scoresNew && !now.intent, qPrintable(where));
                break;
            }
            // The next computer to open either file finishes the save.
            QVERIFY2(runPlain(driver, {dir.path(), "open"}, &output) == 0,
                     qPrintable(where + ": " + output));
            const Files after = filesOf(dir.path());
            QVERIFY2(!after.intent, qPrintable(where + ": the intent stayed"));
            const bool whole = after.names == saved.names && after.scores == saved.scores;
            QVERIFY2(whole || (after.names == old.names && after.scores == old.scores),
                     qPrintable(where + ": the visit is in part"));
            if (!whole)
                ++undone;
            else if (now.intent)
                ++finishedLater;
            else
                ++applied;
        }
        qInfo("%d applied, %d finished by the next open, %d not applied", applied, finishedLater,
              undone);
        if (step.isEmpty() && stop > 0.01)
            QVERIFY2(finishedLater == 1, "the writes did not stop in the scores");
    }
};

QTEST_GUILESS_MAIN(CrashTest)
#include "CrashTest.moc"
