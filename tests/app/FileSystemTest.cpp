#include "base/FileSystem.h"
#include "NotAFile.h"
#include "ResultText.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace vb;
using namespace vb::test;

class FileSystemTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replaceWritesNewContentAndLeavesNoTemporary() {
        QTemporaryDir dir;
        RealFileSystem fs;
        const QString path = dir.filePath("LIB.DAT");
        const QString tmp = dir.filePath("LIB.TMP");
        QVERIFY(put(path, "old"));
        QVERIFY(put(tmp, "a longer leftover from an interrupted save"));
        QCOMPARE(errorText(ReplaceFile(fs, path, tmp, "new")), QString());
        QCOMPARE(slurp(path), QByteArray("new"));
        QVERIFY(!QFile::exists(tmp));
    }

    void replaceIntoMissingFolderFailsClearly() {
        QTemporaryDir dir;
        RealFileSystem fs;
        const QString path = dir.filePath("gone/LIB.DAT");
        const QString error = errorText(ReplaceFile(fs, path, dir.filePath("gone/LIB.TMP"), "x"));
        QVERIFY(error.contains("Could not create"));
        QVERIFY(!QFile::exists(path));
    }

    void readWholeFileReportsMissingFile() {
        QTemporaryDir dir;
        RealFileSystem fs;
        QVERIFY(!ReadWholeFile(fs, dir.filePath("none.DAT")).error().isEmpty());
    }

    void writeAtExtendsFile() {
        QTemporaryDir dir;
        RealFileSystem fs;
        const QString path = dir.filePath("S.VBT");
        QVERIFY(put(path, "0123456789"));
        QCOMPARE(errorText(WriteAt(fs, path, 10, "ab")), QString());
        QCOMPARE(errorText(WriteAt(fs, path, 2, "X")), QString());
        QCOMPARE(slurp(path), QByteArray("01X3456789ab"));
    }

    // --- locks ---

    // Byte-range locks: readers share, a writer is alone; a file read and
    // written meanwhile through descriptors that are closed keeps its lock
    // (closing any descriptor of a file drops the classic locks the process
    // holds on it, so the file system keeps those open until the lock goes).
    void locksExclude_data() {
        QTest::addColumn<bool>("classic");
        QTest::newRow("open file description locks") << false;
        QTest::newRow("classic record locks") << true;
    }
    void locksExclude() {
        QFETCH(bool, classic);
        QTemporaryDir dir;
        const QString path = dir.filePath("SCORES.VBT");
        QVERIFY(put(path, QByteArray()));
        // Another computer's view: a descriptor opened once and kept, asking
        // which lock would have to wait.
        const int probe = ::open(QFile::encodeName(path).constData(), O_RDWR);
        QVERIFY(probe >= 0);
        const auto blocked = [probe](short type) {
            struct flock region {};
            region.l_type = type;
            region.l_whence = SEEK_SET;
            region.l_start = LockByte;
            region.l_len = 1;
            return ::fcntl(probe, F_OFD_GETLK, &region) == 0 && region.l_type != F_UNLCK;
        };
        RealFileSystem holder(classic ? RealFileSystem::LockCalls::Classic
                                      : RealFileSystem::LockCalls::Best);
        Result<LockOutcome> shared = holder.lock(path, LockMode::Shared);
        QCOMPARE(errorText(shared), QString());
        QCOMPARE(shared->kind, LockOutcome::Locked);
        QVERIFY(!blocked(F_RDLCK));
        QVERIFY(blocked(F_WRLCK));
        shared->lock.reset();
        QVERIFY(!blocked(F_WRLCK));
        Result<LockOutcome> exclusive = holder.lock(path, LockMode::Exclusive);
        QCOMPARE(exclusive->kind, LockOutcome::Locked);
        QVERIFY(blocked(F_RDLCK));
        QCOMPARE(errorText(WriteAt(holder, path, 0, "SCORES.VBT")), QString());
        QCOMPARE(errorText(ReadWholeFile(holder, path)), QString());
        QVERIFY(blocked(F_RDLCK));
        if (!classic) {
            // Another file system object, as another computer would.
            RealFileSystem other;
            other.setLockWait(std::chrono::milliseconds(0));
            QCOMPARE(other.lock(path, LockMode::Shared)->kind, LockOutcome::Busy);
        }
        exclusive->lock.reset();
        QVERIFY(!blocked(F_WRLCK));
        ::close(probe);
        QCOMPARE(slurp(path), QByteArray("SCORES.VBT"));
    }

    // The wait ends with Busy after the time set; a lock freed meanwhile is
    // taken.
    void lockWaitIsBounded() {
        QTemporaryDir dir;
        const QString path = dir.filePath("NAMES.VBT");
        RealFileSystem holder;
        RealFileSystem waiter;
        waiter.setLockWait(std::chrono::milliseconds(300));
        Result<LockOutcome> held = holder.lock(path, LockMode::Exclusive);
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(waiter.lock(path, LockMode::Exclusive)->kind, LockOutcome::Busy);
        QVERIFY(clock.elapsed() >= 300);
        std::thread release([&held] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            held->lock.reset();
        });
        waiter.setLockWait(std::chrono::seconds(20));
        QCOMPARE(waiter.lock(path, LockMode::Exclusive)->kind, LockOutcome::Locked);
        release.join();
    }

    // On a clock of its own, without sleeping: the pause between two tries
    // starts at 2 ms and doubles up to 50 ms, never more, so a lock freed
    // after seconds is taken within 50 ms of it, and a lock held for the
    // whole ten seconds is given up within 50 ms of them.
    void lockWaitPausesStayShort_data() {
        QTest::addColumn<int>("heldFor"); // ms; -1: for the whole wait
        QTest::newRow("freed after 30 ms") << 30;
        QTest::newRow("freed after 3 s") << 3000;
        QTest::newRow("freed after 9.99 s") << 9990;
        QTest::newRow("held for the whole wait") << -1;
    }
    void lockWaitPausesStayShort() {
        QFETCH(int, heldFor);
        using namespace std::chrono;
        QTemporaryDir dir;
        const QString path = dir.filePath("SCORES.VBT");
        RealFileSystem holder;
        Result<LockOutcome> held = holder.lock(path, LockMode::Exclusive);
        QCOMPARE(held->kind, LockOutcome::Locked);

        const steady_clock::time_point start{};
        steady_clock::time_point now = start;
        QList<int> pauses;
        RealFileSystem waiter;
        QCOMPARE(waiter.lockWait(), milliseconds(10000));
        waiter.setLockClock({[&now] { return now; },
                             [&](milliseconds pause) {
                                 pauses.append(static_cast<int>(pause.count()));
                                 now += pause;
                                 if (heldFor >= 0 && now - start >= milliseconds(heldFor))
                                     held->lock.reset();
                             }});
        Result<LockOutcome> got = waiter.lock(path, LockMode::Exclusive);
        QCOMPARE(errorText(got), QString());
        const auto waited = duration_cast<milliseconds>(now - start).count();
        if (heldFor >= 0) {
            QCOMPARE(got->kind, LockOutcome::Locked);
            QVERIFY2(waited >= heldFor && waited < heldFor + 50,
                     qPrintable(QString::number(waited)));
        } else {
            QCOMPARE(got->kind, LockOutcome::Busy);
            QVERIFY2(waited >= 10000 && waited < 10050, qPrintable(QString::number(waited)));
        }
        QVERIFY(!pauses.isEmpty());
        QCOMPARE(pauses.first(), 2);
        for (qsizetype i = 1; i < pauses.size(); ++i)
            QCOMPARE(pauses[i], std::min(2 * pauses[i - 1], 50));
    }

    // A file replaced by a rename while a waiter waited on the old one: the
    // waiter locks the new file.
    void lockFollowsAReplacedFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("NAMES.VBT");
        QVERIFY(put(path, "NAMES.VBT"));
        RealFileSystem writer;
        RealFileSystem waiter;
        RealFileSystem third;
        third.setLockWait(std::chrono::milliseconds(0));
        Result<LockOutcome> held = writer.lock(path, LockMode::Exclusive);
        QCOMPARE(held->kind, LockOutcome::Locked);
        std::unique_ptr<FileLock> waited;
        std::thread wait([&] {
            Result<LockOutcome> got = waiter.lock(path, LockMode::Exclusive);
            if (got && got->kind == LockOutcome::Locked)
                waited = std::move(got->lock);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        QCOMPARE(
            errorText(ReplaceFile(writer, path, dir.filePath("NAMES.TMP"), "NAMES.VBTAnn\x02")),
            QString());
        held->lock.reset();
        wait.join();
        QVERIFY(waited);
        QCOMPARE(third.lock(path, LockMode::Shared)->kind, LockOutcome::Busy);
    }

    // --- only regular files ---

    // Opening a named pipe would wait for a writer, a device might wait too:
    // anything but a regular file is refused before it can, in every mode,
    // and for a lock.
    void onlyRegularFilesOpened_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("named pipe") << "named pipe"
                                    << "it is a named pipe (FIFO), not a file";
        QTest::newRow("socket") << "socket"
                                << "it is a socket, not a file";
        QTest::newRow("folder") << "folder"
                                << "it is a folder, not a file";
        QTest::newRow("device") << "device"
                                << "it is a device, not a file";
    }
    void onlyRegularFilesOpened() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QString path = dir.filePath("X.DAT");
        if (kind == "device")
            path = "/dev/null";
        else
            QVERIFY(makeNotAFile(kind, path));
        RealFileSystem fs;
        for (OpenMode mode : {OpenMode::Read, OpenMode::ReadWrite, OpenMode::Truncate})
            QCOMPARE(errorText(fs.open(path, mode)), reason);
        QCOMPARE(errorText(fs.lock(path, LockMode::Shared)), reason);
        QCOMPARE(errorText(fs.lock(path, LockMode::Exclusive)), reason);
        QCOMPARE(errorText(ReadWholeFile(fs, path)),
                 "Could not open " + QDir::toNativeSeparators(path) + ": " + reason);
    }

    void fingerprintSeesEveryChange() {
        QTemporaryDir dir;
        RealFileSystem fs;
        const QString path = dir.filePath("LIB.DAT");
        QVERIFY(put(path, "abc"));
        const Result<FileFingerprint> first = ReadFingerprint(fs, path);
        QCOMPARE(errorText(first), QString());
        QCOMPARE(first->size, 3);
        QCOMPARE(*ReadFingerprint(fs, path), *first);
        // The same size, and (on a coarse clock) the same time: the bytes tell.
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QDateTime time = file.fileTime(QFileDevice::FileModificationTime);
        file.write("abd");
        file.setFileTime(time, QFileDevice::FileModificationTime);
        file.close();
        QVERIFY(*ReadFingerprint(fs, path) != *first);
        QVERIFY(!ReadFingerprint(fs, dir.filePath("none.DAT")));
    }
};

QTEST_GUILESS_MAIN(FileSystemTest)
#include "FileSystemTest.moc"
