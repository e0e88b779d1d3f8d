/*
 * Reads, fingerprints, replaces, creates and patches files through the FileSystem interface alone,
 * so a test's file system can stand in for the real one. Readers open a handle, loop until the
 * data ends and close it. Writers of whole files fill a temporary file beside the target, flush
 * and close it, and only then rename it into place, so the target's name leads to the old content
 * or the new, not to a half-written file. WriteAt alone changes a file in place. Apart from
 * CreateNewFile, these routines take no lock themselves; callers sharing a file get one from
 * LockDataFile.
 */
#include "base/FileSystem.h"

#include <optional>

#include "base/FileSystemShared.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <thread>

namespace vb {

using fsdetail::shown;

// The default outcome is Locked with a null lock pointer, so callers must judge by kind and not by
// the pointer.
Result<LockOutcome> FileSystem::lock(const QString&, LockMode) {
    return LockOutcome{};
}

FileResult<HeldLock> LockDataFile(FileSystem& fs, const QString& path, LockMode mode,
                                  const QString& notDone) {
    // Asked before locking, because lock() creates a missing file and the failure message could
    // then no longer tell "open" from "create".
    const bool existed = fs.exists(path);
    Result<LockOutcome> got = fs.lock(path, mode);
    if (!got)
        return Failure{FileError{(existed ? QStringLiteral("Could not open %1: %2")
                                          : QStringLiteral("Could not create %1: %2"))
                                     .arg(shown(path), got.error()) +
                                 notDone}};
    // Only this failure sets busy, which tells the caller that a retry makes sense; notDone is not
    // added to its message.
    if (got->kind == LockOutcome::Busy)
        return Failure{FileError{InUseMessage(path), true}};
    // Reached for Unsupported as well as Locked, so a null HeldLock still counts as success and
    // the caller goes on without a lock.
    return std::move(got->lock);
}

LockClock LockClock::system() {
    return {[] { return fsdetail::Clock::now(); },
            [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); }};
}

QString InUseMessage(const QString& path) {
    return QStringLiteral("%1 is in use on another computer. Try again in a moment.")
        .arg(QFileInfo(path).fileName());
}

namespace {

// The bytes of an opened file, from its start to the length it had when
// opened (less when it shrinks meanwhile); the file is closed.
Result<QByteArray> ReadAndClose(FileHandle& file, const QString& path) {
    // The length is taken once: bytes appended later are not read, and read() may return less than
    // asked for, hence the loop.
    const qint64 size = file.size();
    QByteArray out(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(out.data() + done, size - done);
        if (n < 0) {
            // The reason is copied before close(), since a further call on the handle could change
            // what error() says.
            const QString reason = file.error();
            file.close();
            return Failure{QStringLiteral("Could not read %1: %2").arg(shown(path), reason)};
        }
        if (n == 0)
            break; // the file shrank while it was read
        done += n;
    }
    // Cuts off the part of the buffer that was never filled: if size was 100 and the file ended
    // after 60 bytes, 60 remain.
    out.resize(done);
    file.close();
    return out;
}

} // namespace

Result<QByteArray> ReadWholeFile(FileSystem& fs, const QString& path) {
    auto opened = fs.open(path, OpenMode::Read);
    if (!opened)
        return Failure{QStringLiteral("Could not open %1: %2").arg(shown(path), opened.error())};
    return ReadAndClose(**opened, path);
}

Result<FileRead> ReadWholeFileAndFingerprint(FileSystem& fs, const QString& path) {
    auto opened = fs.open(path, OpenMode::Read);
    if (!opened)
        return Failure{QStringLiteral("Could not open %1: %2").arg(shown(path), opened.error())};
    FileRead read;
    // Taken before the bytes are read, so a change made during the reading leaves an older time in
    // the fingerprint and a later comparison can notice it.
    read.print.modified = (*opened)->modifiedTime();
    Result<QByteArray> bytes = ReadAndClose(**opened, path);
    if (!bytes)
        return Failure{bytes.error()};
    read.bytes = std::move(*bytes);
    // Counts the bytes actually read, not the size first reported, so that size and hash describe
    // the same data.
    read.print.size = read.bytes.size();
    read.print.hash = QCryptographicHash::hash(read.bytes, QCryptographicHash::Sha256);
    return read;
}

// Hashes the file in blocks of 64 KiB, so memory use does not grow with the file. It reads until
// the end rather than to a length fixed at opening. The result can be compared with one from
// ReadWholeFileAndFingerprint, as both use SHA-256 and count the bytes read.
Result<FileFingerprint> ReadFingerprint(FileSystem& fs, const QString& path) {
    auto opened = fs.open(path, OpenMode::Read);
    if (!opened)
        return Failure{QStringLiteral("Could not open %1: %2").arg(shown(path), opened.error())};
    FileHandle& file = **opened;
    FileFingerprint print;
    print.modified = file.modifiedTime();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray block(65536, Qt::Uninitialized);
    qint64 size = 0;
    for (;;) {
        const qint64 n = file.read(block.data(), block.size());
        if (n < 0) {
            const QString reason = file.error();
            file.close();
            return Failure{QStringLiteral("Could not read %1: %2").arg(shown(path), reason)};
        }
        if (n == 0)
            break;
        // Only the n bytes just read are hashed, as the rest of the block may hold older data:
        // with full reads, a file of 150000 bytes gives 65536, 65536 and 18928.
        hash.addData(QByteArrayView(block.constData(), n));
        size += n;
    }
    file.close();
    print.size = size;
    print.hash = hash.result();
    return print;
}

namespace {

// The folder that holds path.
QString FolderOf(const QString& path) {
    return QFileInfo(path).path();
}

// Writes content to a new temporary file beside path and pushes it to disk:
// the temporary file's path, or the failure, with nothing left behind.
Result<QString> WriteTemporary(FileSystem& fs, const QString& path, const QByteArray& content) {
    // Made in the folder of path, so that the later rename stays within one folder.
    Result<NewFile> made = fs.createTemporary(path);
    if (!made)
        return Failure{QStringLiteral("Could not write %1: %2").arg(shown(path), made.error())};
    FileHandle& file = *made->file;
    QString failure;
    // The flush is tried only after a complete write, so error() belongs to the first call that
    // failed.
    if (!file.write(content.constData(), content.size()) || !file.flush())
        failure = QStringLiteral("Could not write %1: %2").arg(shown(path), file.error());
    file.close();
    if (!failure.isEmpty()) {
        (void)fs.remove(made->path);
        return Failure{failure};
    }
    return made->path;
}

// After a rename into it, the folder goes to disk too. A folder that cannot
// be pushed (some network file systems refuse it) does not undo the save:
// the file at the name is whole, old or new, either way.
void SyncFolderOf(FileSystem& fs, const QString& path) {
    (void)fs.syncFolder(FolderOf(path));
}

} // namespace

Status ReplaceFile(FileSystem& fs, const QString& path, const QByteArray& content) {
    const QString notChanged = QStringLiteral("\r\n\r\n%1 was not changed.").arg(shown(path));
    const Result<QString> temp = WriteTemporary(fs, path, content);
    // WriteTemporary has already removed its file when it fails, so only a failed rename needs a
    // removal here.
    if (!temp)
        return Failure{temp.error() + notChanged};
    // The rename is the one step that touches the name itself.
    if (const Status renamed = fs.rename(*temp, path); !renamed) {
        (void)fs.remove(*temp);
        return Failure{
            QStringLiteral("Could not replace %1: %2").arg(shown(path), renamed.error()) +
            notChanged};
    }
    SyncFolderOf(fs, path);
    return {};
}

Status ReplaceFileStreamed(FileSystem& fs, const QString& path,
                           const std::function<Status(const PieceSink&)>& produce) {
    const QString notChanged = QStringLiteral("\r\n\r\n%1 was not changed.").arg(shown(path));
    std::optional<NewFile> temp;
    // The sink makes the temporary file on the first piece and reports each failed write to
    // produce. Produce must return that failure, because its result is the only sign below that a
    // piece was not written.
    const Status made = produce([&](QByteArrayView piece) -> Status {
        if (!temp) {
            Result<NewFile> created = fs.createTemporary(path);
            if (!created)
                return Failure{
                    QStringLiteral("Could not write %1: %2").arg(shown(path), created.error())};
            temp = std::move(*created);
        }
        if (!temp->file->write(piece.data(), piece.size()))
            return Failure{
                QStringLiteral("Could not write %1: %2").arg(shown(path), temp->file->error())};
        return {};
    });
    // No piece arrived, so there is nothing to close or remove. A produce that succeeds without
    // sending a piece also ends here, with path left as it was.
    if (!temp)
        return made;
    QString failure;
    if (!made)
        failure = made.error();
    else if (!temp->file->flush())
        failure = QStringLiteral("Could not write %1: %2").arg(shown(path), temp->file->error());
    temp->file->close();
    if (failure.isEmpty()) {
        // The rename is the one step that touches the name itself.
        if (const Status renamed = fs.rename(temp->path, path); !renamed)
            failure = QStringLiteral("Could not replace %1: %2").arg(shown(path), renamed.error());
    }
    // One exit for a failed produce, flush or rename: the handle is closed by now, and the
    // temporary file goes.
    if (!failure.isEmpty()) {
        (void)fs.remove(temp->path);
        return Failure{failure + notChanged};
    }
    SyncFolderOf(fs, path);
    return {};
}

Result<NewFileOutcome> CreateNewFile(FileSystem& fs, const QString& path, const QByteArray& content,
                                     qint64 placeholderLimit) {
    const Result<QString> temp = WriteTemporary(fs, path, content);
    if (!temp)
        return Failure{temp.error()};
    // For failures once the temporary file exists; the plain Exists returns below remove it
    // themselves.
    const auto fail = [&](const QString& message) -> Result<NewFileOutcome> {
        (void)fs.remove(*temp);
        return Failure{message};
    };
    const Result<bool> renamed = fs.renameIfAbsent(*temp, path);
    if (!renamed)
        return fail(QStringLiteral("Could not create %1: %2").arg(shown(path), renamed.error()));
    if (*renamed) {
        SyncFolderOf(fs, path);
        return NewFileOutcome::Created;
    }
    if (placeholderLimit < 0) {
        (void)fs.remove(*temp);
        return NewFileOutcome::Exists;
    }

    // Something is there: a file left empty for this name may be replaced,
    // under its lock, so that of two replacing it at once the second finds
    // the first one's file.
    const FileResult<HeldLock> held = LockDataFile(fs, path, LockMode::Exclusive, QString());
    // The lock is held until the function returns, so it covers both the size check and the
    // rename. If the file vanished in the meantime, locking creates it empty, and it passes the
    // check as a placeholder.
    if (!held)
        return fail(held.error().message);
    auto opened = fs.open(path, OpenMode::Read);
    if (!opened)
        return fail(QStringLiteral("Could not open %1: %2").arg(shown(path), opened.error()));
    const qint64 size = (*opened)->size();
    (*opened)->close();
    // With a limit of 0, an empty file is replaced and one of a single byte is kept. A second
    // process that waited for the lock measures the first one's content here.
    if (size > placeholderLimit) {
        (void)fs.remove(*temp);
        return NewFileOutcome::Exists;
    }
    if (const Status replaced = fs.rename(*temp, path); !replaced)
        return fail(QStringLiteral("Could not replace %1: %2").arg(shown(path), replaced.error()));
    SyncFolderOf(fs, path);
    return NewFileOutcome::Created;
}

// Writes straight into the file without a temporary copy, so a failure may leave some of the bytes
// changed. ReadWrite creates a missing file.
Status WriteAt(FileSystem& fs, const QString& path, qint64 pos, const QByteArray& bytes) {
    auto opened = fs.open(path, OpenMode::ReadWrite);
    if (!opened)
        return Failure{QStringLiteral("Could not open %1: %2").arg(shown(path), opened.error())};
    FileHandle& file = **opened;
    QString failure;
    // The chain stops at the first failing call, so the message carries that call's reason, read
    // before the handle is closed.
    if (!file.seek(pos) || !file.write(bytes.constData(), bytes.size()) || !file.flush())
        failure = QStringLiteral("Could not write %1: %2").arg(shown(path), file.error());
    file.close();
    if (!failure.isEmpty())
        return Failure{failure};
    return {};
}

} // namespace vb
