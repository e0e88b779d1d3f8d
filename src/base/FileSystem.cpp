#include "base/FileSystem.h"

#include "base/FileSystemShared.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <thread>

namespace vb {

using fsdetail::shown;

Result<LockOutcome> FileSystem::lock(const QString&, LockMode) {
    return LockOutcome{};
}

FileResult<HeldLock> LockDataFile(FileSystem& fs, const QString& path, LockMode mode,
                                  const QString& notDone) {
    const bool existed = fs.exists(path);
    Result<LockOutcome> got = fs.lock(path, mode);
    if (!got)
        return Failure{FileError{(existed ? QStringLiteral("Could not open %1: %2")
                                          : QStringLiteral("Could not create %1: %2"))
                                     .arg(shown(path), got.error()) +
                                 notDone}};
    if (got->kind == LockOutcome::Busy)
        return Failure{FileError{InUseMessage(path), true}};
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
    const qint64 size = file.size();
    QByteArray out(size, Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(out.data() + done, size - done);
        if (n < 0) {
            const QString reason = file.error();
            file.close();
            return Failure{QStringLiteral("Could not read %1: %2").arg(shown(path), reason)};
        }
        if (n == 0)
            break; // the file shrank while it was read
        done += n;
    }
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
    read.print.modified = (*opened)->modifiedTime();
    Result<QByteArray> bytes = ReadAndClose(**opened, path);
    if (!bytes)
        return Failure{bytes.error()};
    read.bytes = std::move(*bytes);
    read.print.size = read.bytes.size();
    read.print.hash = QCryptographicHash::hash(read.bytes, QCryptographicHash::Sha256);
    return read;
}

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
        hash.addData(QByteArrayView(block.constData(), n));
        size += n;
    }
    file.close();
    print.size = size;
    print.hash = hash.result();
    return print;
}

Status ReplaceFile(FileSystem& fs, const QString& path, const QString& tempPath,
                   const QByteArray& content) {
    QString failure;
    if (auto opened = fs.open(tempPath, OpenMode::Truncate); !opened) {
        return Failure{
            QStringLiteral("Could not create %1: %2").arg(shown(tempPath), opened.error())};
    } else {
        FileHandle& file = **opened;
        if (!file.write(content.constData(), content.size()) || !file.flush())
            failure = QStringLiteral("Could not write %1: %2").arg(shown(tempPath), file.error());
        file.close();
    }
    if (failure.isEmpty()) {
        if (const Status renamed = fs.rename(tempPath, path); !renamed)
            failure = QStringLiteral("Could not replace %1 by %2: %3")
                          .arg(shown(path), shown(tempPath), renamed.error());
    }
    if (!failure.isEmpty()) {
        (void)fs.remove(tempPath);
        return Failure{failure + QStringLiteral("\r\n\r\n%1 was not changed.").arg(shown(path))};
    }
    return {};
}

Status WriteAt(FileSystem& fs, const QString& path, qint64 pos, const QByteArray& bytes) {
    auto opened = fs.open(path, OpenMode::ReadWrite);
    if (!opened)
        return Failure{QStringLiteral("Could not open %1: %2").arg(shown(path), opened.error())};
    FileHandle& file = **opened;
    QString failure;
    if (!file.seek(pos) || !file.write(bytes.constData(), bytes.size()) || !file.flush())
        failure = QStringLiteral("Could not write %1: %2").arg(shown(path), file.error());
    file.close();
    if (!failure.isEmpty())
        return Failure{failure};
    return {};
}

} // namespace vb
