// Every file call of every writing operation made to fail in turn, once and
// from then on: the operation reports it, the file keeps its old bytes (the
// scores file its old records, perhaps plus whole new ones) and no temporary
// file stays behind. A save through an intent (CHANGES.JNL) is whole or
// absent: a failure leaves the old files, or, from then on, the intent that
// the next routine to open the files finishes.

#include "FaultFileSystem.h"
#include "RecordedVisit.h"
#include "ResultText.h"
#include "Scenarios.h"
#include "base/SaveIntent.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

class FaultInjectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyCallFails_data() {
        QTest::addColumn<int>("scenario");
        QTest::addColumn<bool>("sticky");
        const QList<Scenario> list = scenarios();
        for (int i = 0; i < list.size(); ++i) {
            QTest::addRow("%s, once", qPrintable(list[i].name)) << i << false;
            QTest::addRow("%s, from then on", qPrintable(list[i].name)) << i << true;
        }
    }
    void everyCallFails() {
        QFETCH(int, scenario);
        QFETCH(bool, sticky);
        const Scenario sc = scenarios().at(scenario);

        // What the folder holds before, and after a save that goes through.
        QTemporaryDir before;
        QTemporaryDir done;
        QVERIFY(sc.prepare(before.path()) && sc.prepare(done.path()));
        const Snapshot original = snapshot(before.path());
        RealFileSystem real;
        QCOMPARE(errorText(sc.run(real, done.path())), QString());
        const Snapshot succeeded = snapshot(done.path());
        QVERIFY(original != succeeded);

        bool reachedSuccess = false;
        for (int n = 1; n <= 100 && !reachedSuccess; ++n) {
            QTemporaryDir dir;
            QVERIFY(sc.prepare(dir.path()));
            FaultFileSystem fs(real);
            fs.failAt = n;
            fs.sticky = sticky;
            const QString error = errorText(sc.run(fs, dir.path()));
            Snapshot after = snapshot(dir.path());
            const QString where = QStringLiteral("failing call %1 (%2)")
                                      .arg(n)
                                      .arg(fs.calls.value(n - 1, QStringLiteral("none")));
            if (!fs.failed) {
                QVERIFY2(error.isEmpty(), qPrintable(where + ": " + error));
                QVERIFY2(after == succeeded, qPrintable(where));
                reachedSuccess = true;
                break;
            }
            // Pushing the folder to disk comes after the rename: a failure
            // there leaves the save whole and in place, and is not reported.
            if (error.isEmpty() && fs.calls.value(n - 1).startsWith(QLatin1String("sync "))) {
                QVERIFY2(after == succeeded, qPrintable(where));
                continue;
            }
            // A save through an intent: its temporary file stays only where
            // removing it was made to fail too.
            const QString intent = QStringLiteral("CHANGES.JNL");
            for (const QString& temp : temporaryFiles(after, intent + QLatin1Char('.'))) {
                const QString path = QDir(dir.path()).filePath(temp);
                QVERIFY2(sticky && fs.calls.mid(n - 1).contains("remove " + path),
                         qPrintable(where + ": the intent's temporary file left"));
                QVERIFY(QFile::remove(path));
                after.remove(temp);
            }
            if (after.contains(intent)) {
                // The save stays recorded where it could be neither finished
                // nor taken back (or only its intent's removal failed): the
                // next routine to open the files finishes it.
                QVERIFY2(sticky || error.isEmpty(),
                         qPrintable(where + ": intent left after a single failure"));
                QVERIFY2(error.isEmpty() || error.contains("will be finished the next time"),
                         qPrintable(where + ": " + error));
                for (const QString& temp : temporaryFiles(after, sc.temp)) {
                    QVERIFY2(sticky, qPrintable(where + ": temporary file left"));
                    QVERIFY(QFile::remove(QDir(dir.path()).filePath(temp)));
                }
                QCOMPARE(errorText(
                             ScanScoreRecords(real, dir.path(), false, [](const char*, qint64) {})),
                         QString());
                QCOMPARE(snapshot(dir.path()), succeeded);
                continue;
            }
            QVERIFY2(!error.isEmpty(), qPrintable(where + ": no error reported"));
            QVERIFY2(error.contains(sc.file) ||
                         (!sc.alsoFile.isEmpty() && error.contains(sc.alsoFile)) ||
                         (!sc.thirdFile.isEmpty() && error.contains(sc.thirdFile)) ||
                         error.contains(intent),
                     qPrintable(where + ": " + error));

            // A temporary file stays only where removing it was made to fail
            // too; it has a name of its own, and the next save goes through
            // beside it.
            for (const QString& temp : temporaryFiles(after, sc.temp)) {
                const QString removal = QStringLiteral("remove ") + QDir(dir.path()).filePath(temp);
                QVERIFY2(sticky && fs.calls.mid(n - 1).contains(removal),
                         qPrintable(where + ": temporary file left"));
                after.remove(temp);
                QTemporaryDir again;
                QVERIFY(sc.prepare(again.path()));
                QVERIFY(
                    put(QDir(again.path()).filePath(temp), slurp(QDir(dir.path()).filePath(temp))));
                QCOMPARE(errorText(sc.run(real, again.path())), QString());
                Snapshot next = snapshot(again.path());
                QCOMPARE(next.take(temp), slurp(QDir(dir.path()).filePath(temp)));
                QCOMPARE(next, succeeded);
            }

            // A word history made afresh goes again on a failure; only when
            // removing it failed too does it stay, empty (the next Keep Word
            // Histories makes it) or whole.
            if (sc.name == QLatin1String("CreateReviewsFile") && after.contains(sc.file) &&
                !original.contains(sc.file)) {
                const QByteArray left = after.value(sc.file);
                QVERIFY2(sticky && (left.isEmpty() || left == succeeded.value(sc.file)),
                         qPrintable(where + ": a new word history left"));
                if (left.isEmpty()) {
                    QTemporaryDir again;
                    QVERIFY(put(QDir(again.path()).filePath(sc.file), QByteArray()));
                    QCOMPARE(errorText(sc.run(real, again.path())), QString());
                    QCOMPARE(snapshot(again.path()), succeeded);
                }
                after.remove(sc.file);
            }
            QCOMPARE(after.keys(), original.keys());
            for (const QString& name : original.keys()) {
                if (name != sc.file && name != sc.alsoFile)
                    QVERIFY2(after.value(name) == original.value(name),
                             qPrintable(where + ": " + name));
            }
            if (!sc.alsoFile.isEmpty()) {
                // A failure with no intent left changed neither file (nor
                // the third, which the loop above compared).
                QVERIFY2(after.value(sc.file) == original.value(sc.file),
                         qPrintable(where + ": names changed"));
                QVERIFY2(after.value(sc.alsoFile) == original.value(sc.alsoFile),
                         qPrintable(where + ": scores changed"));
                continue;
            }
            const QByteArray old = original.value(sc.file);
            const QByteArray now = after.value(sc.file);
            if (now == old)
                continue;
            if (sc.name.startsWith(QLatin1String("SaveScore"))) {
                // The written record could not be taken back: the old whole
                // records stay, followed by whole new records or a torn tail.
                const qsizetype whole = ScoresHeaderSize + (old.size() - ScoresHeaderSize) /
                                                               ScoreRecordSize * ScoreRecordSize;
                QVERIFY2(sticky, qPrintable(where + ": scores changed after a single failure"));
                QVERIFY2(now.left(whole) == old.left(whole), qPrintable(where));
                const QList<ScoreRecord> oldRecords = ParseScoreRecords(old);
                const QList<ScoreRecord> records = ParseScoreRecords(now);
                QVERIFY2(records.mid(0, oldRecords.size()) == oldRecords, qPrintable(where));
                const QList<ScoreRecord> added = ParseScoreRecords(succeeded.value(sc.file));
                for (qsizetype k = oldRecords.size(); k < records.size(); ++k)
                    QCOMPARE(records[k], added.last());
            } else if (sc.name.startsWith(QLatin1String("AppendReviews"))) {
                // As a score: the old whole records stay, followed by whole
                // new records of the test or a torn tail.
                const qsizetype whole = ReviewsHeaderSize + (old.size() - ReviewsHeaderSize) /
                                                                ReviewRecordSize * ReviewRecordSize;
                QVERIFY2(sticky, qPrintable(where + ": history changed after a single failure"));
                QVERIFY2(now.left(whole) == old.left(whole), qPrintable(where));
                const QByteArray added = succeeded.value(sc.file).mid(whole);
                for (qsizetype at = whole; at + ReviewRecordSize <= now.size();
                     at += ReviewRecordSize)
                    QVERIFY2(added.contains(now.mid(at, ReviewRecordSize)), qPrintable(where));
            } else if (sc.name == QLatin1String("MarkScoresDeleted") ||
                       sc.name == QLatin1String("ApplyScoreChanges") ||
                       sc.name == QLatin1String("ChangeReviewNames")) {
                // The marks went out in one write that could not be taken
                // back: all of them are there.
                QVERIFY2(sticky && now == succeeded.value(sc.file),
                         qPrintable(where + ": records partly marked"));
            } else {
                QFAIL(qPrintable(where + ": " + sc.file + " changed"));
            }
        }
        QVERIFY2(reachedSuccess, "the operation never got through");
    }

    // A save cut short after its intent was written (the names new, the
    // scores old), finished by the next reader while each of its calls
    // fails in turn, once and from then on: the intent goes only once both
    // files are new, and a later reader finishes what is left.
    void interruptedSaveFinished_data() {
        QTest::addColumn<bool>("sticky");
        QTest::newRow("once") << false;
        QTest::newRow("from then on") << true;
    }
    void interruptedSaveFinished() {
        QFETCH(bool, sticky);
        const Visit v = recordVisit();
        QVERIFY(!v.intent.isEmpty());
        Snapshot half = v.after;
        half.insert(Scores, v.before.value(Scores));
        half.insert(Intent, v.intent);
        RealFileSystem real;
        bool reachedSuccess = false;
        for (int n = 1; n <= 100 && !reachedSuccess; ++n) {
            QTemporaryDir dir;
            QVERIFY(putFolder(dir.path(), half));
            FaultFileSystem fs(real);
            fs.failAt = n;
            fs.sticky = sticky;
            const QString error = errorText(ReadStudentNames(fs, dir.path()));
            const QString where = QStringLiteral("failing call %1 (%2)")
                                      .arg(n)
                                      .arg(fs.calls.value(n - 1, QStringLiteral("none")));
            Snapshot now = snapshot(dir.path());
            if (!fs.failed) {
                QVERIFY2(error.isEmpty(), qPrintable(where + ": " + error));
                QVERIFY2(now == v.after, qPrintable(where));
                reachedSuccess = true;
                break;
            }
            if (!now.contains(Intent))
                QVERIFY2(now.value(Names) == v.after.value(Names) &&
                             now.value(Scores) == v.after.value(Scores),
                         qPrintable(where + ": the intent went before the save was whole"));
            QCOMPARE(errorText(ReadStudentNames(real, dir.path())), QString());
            Snapshot now2 = snapshot(dir.path());
            for (const QString& temp : temporaryFiles(now2, Names + QLatin1Char('.')))
                (void)QFile::remove(QDir(dir.path()).filePath(temp));
            QVERIFY2(snapshot(dir.path()) == v.after, qPrintable(where + ": not finished"));
        }
        QVERIFY2(reachedSuccess, "the reader never got through");
    }
};

QTEST_GUILESS_MAIN(FaultInjectionTest)
#include "FaultInjectionTest.moc"
