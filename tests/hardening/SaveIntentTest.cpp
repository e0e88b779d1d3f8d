// The names editor's Save writes its intent to CHANGES.JNL before it changes
// NAMES.VBT and SCORES.VBT. A save cut short at any point is finished by the
// next routine that opens either file; anything at CHANGES.JNL that is not a
// sound intent for the files as they are is never applied and never written
// through.

#include "base/SaveIntent.h"
#include "FaultFileSystem.h"
#include "NotAFile.h"
#include "RecordedVisit.h"
#include "ResultText.h"
#include "students/ScoreReport.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

// Bytes with a fresh SHA-256 at their end, as a forger would make them.
QByteArray signedBody(const QByteArray& body) {
    return body + QCryptographicHash::hash(body, QCryptographicHash::Sha256);
}

// The records of a scores file with the name fields of the records numbered
// in `records` taken from `from`.
QByteArray withFields(QByteArray scores, const QByteArray& from, const QList<int>& records) {
    for (int k : records) {
        const qsizetype at = ScoresHeaderSize + qsizetype(k) * ScoreRecordSize;
        scores.replace(at, RecordNameWidth, from.mid(at, RecordNameWidth));
    }
    return scores;
}

// The states a kill can leave: the two files at some point of the save.
Snapshot stateOf(const Visit& v, const QString& state) {
    const QByteArray oldScores = v.before.value(Scores);
    const QByteArray newScores = v.after.value(Scores);
    Snapshot s;
    s.insert(Names,
             state == "killed before the names" ? v.before.value(Names) : v.after.value(Names));
    if (state == "killed before the names" || state == "killed before the scores") {
        s.insert(Scores, oldScores);
    } else if (state == "scores written in part") {
        s.insert(Scores, withFields(oldScores, newScores, {0}));
    } else if (state == "a field written in part") {
        // The write ended inside the second record's name field.
        QByteArray torn = withFields(oldScores, newScores, {0});
        const qsizetype at = ScoresHeaderSize + ScoreRecordSize + 3;
        torn.replace(at, 2, newScores.mid(at, 2));
        s.insert(Scores, torn);
    } else {
        s.insert(Scores, newScores);
    }
    s.insert(Intent, v.intent);
    return s;
}

const QStringList States = {"killed before the names", "killed before the scores",
                            "scores written in part", "a field written in part",
                            "killed before the intent was removed"};

// Each routine that opens the names or the scores file, and its outcome.
QString runRoutine(const QString& routine, FileSystem& fs, const QString& folder) {
    if (routine == "ReadStudentNames")
        return errorText(ReadStudentNames(fs, folder));
    if (routine == "ReadStudentNamesFile")
        return errorText(ReadStudentNamesFile(fs, folder));
    if (routine == "EnsureNamesHeader")
        return errorText(EnsureNamesHeader(fs, folder, NamesHeaderSize));
    if (routine == "AddStudentName")
        return errorText(AddStudentName(fs, folder, QStringLiteral("Eve")));
    if (routine == "SaveScore")
        return errorText(SaveScore(fs, folder, annScore()));
    if (routine == "ReadScoreRecords")
        return errorText(ReadScoreRecords(fs, folder, true));
    if (routine == "ScanScoreRecords")
        return errorText(ScanScoreRecords(fs, folder, true, [](const char*, qint64) {}));
    if (routine == "ComputeTopTen")
        return errorText(ComputeTopTen(fs, folder));
    if (routine == "MarkScoresDeleted")
        return errorText(MarkScoresDeleted(fs, folder, QStringLiteral("Cid")));
    if (routine == "SaveNameChanges")
        return errorText(SaveNameChanges(fs, folder, {{NameChange::Add, "Eve", QString()}}));
    return QStringLiteral("no routine ") + routine;
}

const QStringList Routines = {
    "ReadStudentNames",  "ReadStudentNamesFile", "EnsureNamesHeader", "AddStudentName",
    "SaveScore",         "ReadScoreRecords",     "ScanScoreRecords",  "ComputeTopTen",
    "MarkScoresDeleted", "SaveNameChanges"};

} // namespace

class SaveIntentTest : public QObject {
    Q_OBJECT
private:
    Visit visit_;

private Q_SLOTS:
    void initTestCase() {
        visit_ = recordVisit();
        QVERIFY(!visit_.intent.isEmpty());
        QVERIFY(visit_.before.value(Names) != visit_.after.value(Names));
        QVERIFY(visit_.before.value(Scores) != visit_.after.value(Scores));
        // A save that goes through leaves neither the intent nor its
        // temporary file.
        QCOMPARE(visit_.after.keys(), visit_.before.keys());
    }

    void intentRoundTrip() {
        const std::optional<SaveIntent> read = ParseIntent(visit_.intent);
        QVERIFY(read);
        QCOMPARE(int(read->parts.size()), 2);
        QCOMPARE(read->parts[0].file, Names);
        QCOMPARE(read->parts[0].before, visit_.before.value(Names));
        QCOMPARE(read->parts[0].after, visit_.after.value(Names));
        QCOMPARE(read->parts[1].file, Scores);
        QCOMPARE(IntentBytes(*read), visit_.intent);
    }

    // A save killed at any point is finished by whatever opens either file
    // next, reader or writer: both files are then as the save left them,
    // and the intent is gone; the routine does what it does on them.
    void interruptedSaveFinished_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("routine");
        for (const QString& state : States)
            for (const QString& routine : Routines)
                QTest::addRow("%s, %s", qPrintable(state), qPrintable(routine)) << state << routine;
    }
    void interruptedSaveFinished() {
        QFETCH(QString, state);
        QFETCH(QString, routine);
        RealFileSystem fs;
        QTemporaryDir saved;
        QVERIFY(putFolder(saved.path(), visit_.after));
        QCOMPARE(runRoutine(routine, fs, saved.path()), QString());
        const Snapshot expected = snapshot(saved.path());

        QTemporaryDir dir;
        QVERIFY(putFolder(dir.path(), stateOf(visit_, state)));
        QCOMPARE(runRoutine(routine, fs, dir.path()), QString());
        QCOMPARE(snapshot(dir.path()), expected);
    }

    // Bytes at CHANGES.JNL that are not a whole intent of this program: never
    // applied, removed; the files stay as they are.
    void damagedIntentNeverApplied_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray intent = recordVisit().intent;
        const QByteArray body = intent.chopped(32);
        for (qsizetype n = 0; n < intent.size(); n += 7)
            QTest::addRow("cut to %lld bytes", qlonglong(n)) << intent.left(n);
        for (qsizetype at = 0; at < intent.size(); at += 5) {
            QByteArray flipped = intent;
            flipped[at] = static_cast<char>(flipped[at] ^ 0x20);
            QTest::addRow("byte %lld changed", qlonglong(at)) << flipped;
        }
        QTest::newRow("a byte more") << intent + 'x';
        QTest::newRow("a byte more, signed") << signedBody(body + 'x');
        QTest::newRow("text") << QByteArray("rm -rf ~\n");

        std::optional<SaveIntent> parsed = ParseIntent(intent);
        QVERIFY(parsed);
        const auto forged = [&parsed](const std::function<void(SaveIntent&)>& change) {
            SaveIntent s = *parsed;
            change(s);
            return IntentBytes(s);
        };
        for (const char* name :
             {"../NAMES.VBT", "/tmp/NAMES.VBT", "names.vbt", "NAMES.VBT ", "OTHER.VBT", ""})
            QTest::addRow("a part for \"%s\"", name)
                << forged([name](SaveIntent& s) { s.parts[0].file = QString::fromLatin1(name); });
        QTest::newRow("parts out of order")
            << forged([](SaveIntent& s) { std::swap(s.parts[0], s.parts[1]); });
        QTest::newRow("one file twice") << forged([](SaveIntent& s) { s.parts[1] = s.parts[0]; });
        QTest::newRow("no parts") << forged([](SaveIntent& s) { s.parts.clear(); });
        QTest::newRow("a pair past the last")
            << forged([](SaveIntent& s) { s.parts[1].records[0].pair = 9; });
        QTest::newRow("a field too short")
            << forged([](SaveIntent& s) { s.parts[1].pairs[0].after.chop(1); });
    }
    void damagedIntentNeverApplied() {
        QFETCH(QByteArray, bytes);
        QVERIFY(!ParseIntent(bytes));
        Snapshot half = stateOf(visit_, "scores written in part");
        half.insert(Intent, bytes);
        QTemporaryDir dir;
        QVERIFY(putFolder(dir.path(), half));
        RealFileSystem fs;
        QCOMPARE(errorText(ReadStudentNames(fs, dir.path())), QString());
        half.remove(Intent);
        QCOMPARE(snapshot(dir.path()), half);
    }

    // A sound intent that does not fit the files as they are (another
    // folder's, or an old one put back) changes nothing.
    void intentThatDoesNotFit_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("a name added since") << Names << visit_.after.value(Names) + "Eve\x02";
        QByteArray scores = visit_.after.value(Scores);
        scores.replace(ScoresHeaderSize + ScoreRecordSize, 3, "Zed");
        QTest::newRow("a changed record renamed since") << Scores << scores;
        QTest::newRow("scores cut short")
            << Scores << visit_.after.value(Scores).left(ScoresHeaderSize + ScoreRecordSize);
    }
    void intentThatDoesNotFit() {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        Snapshot files = stateOf(visit_, "killed before the names");
        files.insert(file, bytes);
        QTemporaryDir dir;
        QVERIFY(putFolder(dir.path(), files));
        RealFileSystem fs;
        QCOMPARE(errorText(ScanScoreRecords(fs, dir.path(), false, [](const char*, qint64) {})),
                 QString());
        files.remove(Intent);
        QCOMPARE(snapshot(dir.path()), files);
    }

    // Whatever a classmate leaves at CHANGES.JNL: the program neither waits
    // on it nor writes through it, and the files stay as they are.
    void plantedAtTheIntentName_data() {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"link to another file", "link to nowhere", "named pipe", "folder",
                                 "socket", "huge file"})
            QTest::newRow(kind) << QString::fromLatin1(kind);
    }
    void plantedAtTheIntentName() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        const Snapshot files = stateOf(visit_, "killed before the scores");
        QVERIFY(put(NamesFilePath(dir.path()), files.value(Names)));
        QVERIFY(put(ScoresFilePath(dir.path()), files.value(Scores)));
        const QString path = IntentPath(dir.path());
        const QString victim = QDir(elsewhere.path()).filePath("victim");
        QVERIFY(put(victim, "the teacher's file\n"));
        if (kind == "link to another file") {
            QVERIFY(QFile::link(victim, path));
        } else if (kind == "link to nowhere") {
            QVERIFY(QFile::link(QDir(elsewhere.path()).filePath("nothing"), path));
        } else if (kind == "huge file") {
            QFile huge(path);
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(3) << 30));
        } else {
            QVERIFY(makeNotAFile(kind, path));
        }
        RealFileSystem fs;
        fs.setLockWait(std::chrono::milliseconds(200));
        QCOMPARE(errorText(ReadScoreRecords(fs, dir.path(), false)), QString());
        QCOMPARE(errorText(SaveScore(fs, dir.path(), annScore())), QString());
        QCOMPARE(slurp(NamesFilePath(dir.path())), files.value(Names));
        QCOMPARE(slurp(ScoresFilePath(dir.path())).left(files.value(Scores).size()),
                 files.value(Scores));
        QCOMPARE(slurp(victim), QByteArray("the teacher's file\n"));
        QVERIFY(!QFile::exists(QDir(elsewhere.path()).filePath("nothing")));
        // Something too large for an intent is taken away unread; what
        // cannot be opened as a file stays, and the next intent is renamed
        // over it.
        if (kind == "huge file")
            QVERIFY(!QFile::exists(path));
    }
};

QTEST_GUILESS_MAIN(SaveIntentTest)
#include "SaveIntentTest.moc"
