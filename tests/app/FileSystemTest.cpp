#include "base/FileSystem.h"
#include "FaultFileSystem.h"
#include "NotAFile.h"
#include "ResultText.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace vb;
using namespace vb::test;

class FileSystemTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void replaceWritesNewContentAndLeavesNoTemporary() {
        QTemporaryDir dir;
        RealFileSystem real;
        FaultFileSystem fs(real);
        const QString path = dir.filePath("LIB.DAT");
        QVERIFY(put(path, "old"));
        QCOMPARE(errorText(ReplaceFile(fs, path, "new")), QString());
        QCOMPARE(slurp(path), QByteArray("new"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"LIB.DAT"});
        // The temporary file is made new, written and flushed; the rename is
        // the one call that names the file itself, and the folder goes to
        // disk after it.
        QCOMPARE(fs.calls.size(), 5);
        QCOMPARE(fs.calls[0], "create " + path);
        const QString temp = fs.calls[1].mid(QStringLiteral("write ").size());
        QVERIFY2(QFileInfo(temp).fileName().startsWith("LIB.DAT.") && temp.endsWith(".tmp"),
                 qPrintable(temp));
        QCOMPARE(QFileInfo(temp).path(), QFileInfo(path).path());
        QCOMPARE(fs.calls.mid(1), QStringList({"write " + temp, "flush " + temp, "rename " + temp,
                                               "sync " + dir.path()}));
    }

    // Temporary names are not to be guessed: two saves never use one name.
    void temporaryNamesDiffer() {
        QTemporaryDir dir;
        RealFileSystem fs;
        const QString target = dir.filePath("NAMES.VBT");
        QSet<QString> names;
        for (int i = 0; i < 20; ++i) {
            Result<NewFile> made = fs.createTemporary(target);
            QCOMPARE(errorText(made), QString());
            names.insert(made->path);
        }
        QCOMPARE(names.size(), 20);
    }

    void replaceIntoMissingFolderFailsClearly() {
        QTemporaryDir dir;
        RealFileSystem fs;
        const QString path = dir.filePath("gone/LIB.DAT");
        const QString error = errorText(ReplaceFile(fs, path, "x"));
        QCOMPARE(error, "Could not write " + QDir::toNativeSeparators(path) +
                            ": No such file or directory\r\n\r\n" + QDir::toNativeSeparators(path) +
                            " was not changed.");
        QVERIFY(!QFile::exists(path));
    }

    // A link planted where a file belongs is never followed: not to read,
    // not to write, not to lock, and a rename replaces the link itself.
    void linksRefused_data() {
        QTest::addColumn<bool>("dangling");
        QTest::newRow("to a file") << false;
        QTest::newRow("to nothing yet") << true;
    }
    void linksRefused() {
        QFETCH(bool, dangling);
        QTemporaryDir dir;
        const QString victim = dir.filePath("victim");
        if (!dangling)
            QVERIFY(put(victim, "the teacher's own file"));
        const QString path = dir.filePath("NAMES.VBT");
        QVERIFY(QFile::link(victim, path));
        RealFileSystem fs;
        const QString reason = "it is a link, not a file";
        for (OpenMode mode : {OpenMode::Read, OpenMode::ReadWrite, OpenMode::Truncate})
            QCOMPARE(errorText(fs.open(path, mode)), reason);
        QCOMPARE(errorText(fs.lock(path, LockMode::Shared)), reason);
        QCOMPARE(errorText(fs.lock(path, LockMode::Exclusive)), reason);
        QCOMPARE(errorText(WriteAt(fs, path, 0, "x")),
                 "Could not open " + QDir::toNativeSeparators(path) + ": " + reason);
        QVERIFY(fs.exists(path));
        QCOMPARE(QFile::exists(victim), !dangling);
        if (!dangling)
            QCOMPARE(slurp(victim), QByteArray("the teacher's own file"));
        // Replacing the name puts a file where the link was.
        QCOMPARE(errorText(ReplaceFile(fs, path, "NAMES.VBT")), QString());
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(slurp(path), QByteArray("NAMES.VBT"));
        QCOMPARE(QFile::exists(victim), !dangling);
        if (!dangling)
            QCOMPARE(slurp(victim), QByteArray("the teacher's own file"));
    }

    // A file made new never goes over what is there: only over a placeholder
    // no larger than the limit, and never over a link.
    void createNewFile_data() {
        QTest::addColumn<QString>("there");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<int>("outcome"); // 0 created, 1 exists, 2 error
        QTest::newRow("nothing") << "" << qint64(-1) << 0;
        QTest::newRow("empty file, no placeholder allowed") << "empty" << qint64(-1) << 1;
        QTest::newRow("empty file as placeholder") << "empty" << qint64(10) << 0;
        QTest::newRow("10 bytes as placeholder") << "10 bytes" << qint64(10) << 0;
        QTest::newRow("11 bytes") << "11 bytes" << qint64(10) << 1;
        QTest::newRow("link") << "link" << qint64(10) << 2;
        QTest::newRow("link, no placeholder allowed") << "link" << qint64(-1) << 1;
    }
    void createNewFile() {
        QFETCH(QString, there);
        QFETCH(qint64, limit);
        QFETCH(int, outcome);
        QTemporaryDir dir;
        const QString path = dir.filePath("WEEK7.DAT");
        const QString victim = dir.filePath("victim");
        QByteArray before;
        if (there == "link") {
            QVERIFY(QFile::link(victim, path));
        } else if (!there.isEmpty()) {
            before = QByteArray(there == "empty" ? 0 : there.left(2).toInt(), 'x');
            QVERIFY(put(path, before));
        }
        RealFileSystem fs;
        const Result<NewFileOutcome> made = CreateNewFile(fs, path, "the library", limit);
        QCOMPARE(made ? int(*made) : 2, outcome);
        if (outcome == 2)
            QCOMPARE(made.error(), "Could not open " + QDir::toNativeSeparators(path) +
                                       ": it is a link, not a file");
        if (outcome == 0)
            QCOMPARE(slurp(path), QByteArray("the library"));
        else if (there == "link")
            QVERIFY(QFileInfo(path).isSymLink() && !QFile::exists(victim));
        else
            QCOMPARE(slurp(path), before);
        QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden);
        QCOMPARE(left, QStringList{"WEEK7.DAT"});
    }

    // Of many creating one name at once, exactly one creates it.
    void createNewFileRace() {
        QTemporaryDir dir;
        const QString path = dir.filePath("WEEK7.DAT");
        for (int round = 0; round < 20; ++round) {
            QFile::remove(path);
            QVERIFY(put(path, QByteArray())); // the builder's placeholder
            std::atomic<int> created{0};
            std::atomic<int> existed{0};
            std::vector<std::thread> threads;
            for (int t = 0; t < 4; ++t)
                threads.emplace_back([&, t] {
                    RealFileSystem fs;
                    const Result<NewFileOutcome> made =
                        CreateNewFile(fs, path, QByteArray(40, char('a' + t)), 10);
                    if (made && *made == NewFileOutcome::Created)
                        ++created;
                    else if (made)
                        ++existed;
                });
            for (std::thread& t : threads)
                t.join();
            QCOMPARE(created.load(), 1);
            QCOMPARE(existed.load(), 3);
            QCOMPARE(slurp(path).size(), 40);
            QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"WEEK7.DAT"});
        }
    }

    // A folder is known by what it is, not by how its path is spelled.
    void folderIdentity() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("data"));
        QVERIFY(QDir(dir.path()).mkdir("other"));
        const QString data = dir.filePath("data");
        QVERIFY(QFile::link(data, dir.filePath("glink")));
        RealFileSystem fs;
        const Result<FolderId> id = fs.folderId(data);
        QCOMPARE(errorText(id), QString());
        QCOMPARE(*fs.folderId(dir.filePath("glink")), *id);
        QCOMPARE(*fs.folderId(dir.filePath("other/../data/.")), *id);
        QVERIFY(*fs.folderId(dir.filePath("other")) != *id);
        QVERIFY(!fs.folderId(dir.filePath("none")));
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
        QCOMPARE(errorText(ReplaceFile(writer, path, "NAMES.VBTAnn\x02")), QString());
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
