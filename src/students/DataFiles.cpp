/*
 * Opens, reads and prepares data files that several users may share, and reports failures as
 * messages for the user. OpenSharedForReading takes the lock before it opens the file through
 * OpenDataFile, then returns both with the length. ReadOpenFile works on a handle that is already
 * open and leaves it open.
 */
#include "students/DataFiles.h"

#include "base/SaveIntent.h"

#include <QDir>
#include <algorithm>

namespace vb {

QString ShownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Longer text is cut: in a width of 5, "Anna" gets one blank and "Marianne" becomes "Maria".
QByteArray LeftAligned(const QByteArray& text, int width) {
    QByteArray field = text.left(width);
    field.append(QByteArray(width - field.size(), ' '));
    return field;
}

Result<QByteArray> ReadOpenFile(FileHandle& file, const QString& path) {
    const qint64 size = file.size();
    QByteArray out(size, Qt::Uninitialized);
    qint64 done = 0;
    if (!file.seek(0))
        return Failure{QStringLiteral("Could not read %1: %2").arg(ShownPath(path), file.error())};
    // A read may give fewer bytes than asked for, hence the loop. A read of 0 ends it early, and
    // the resize drops the unfilled rest: 60 bytes read of 100 return 60.
    while (done < size) {
        const qint64 n = file.read(out.data() + done, size - done);
        if (n < 0)
            return Failure{
                QStringLiteral("Could not read %1: %2").arg(ShownPath(path), file.error())};
        if (n == 0)
            break;
        done += n;
    }
    out.resize(done);
    return out;
}

Result<std::unique_ptr<FileHandle>> OpenDataFile(FileSystem& fs, const QString& path,
                                                 bool needWrite) {
    // Asked before the open, which may create the file; the answer also picks the wording of the
    // failure.
    const bool existed = fs.exists(path);
    auto file = fs.open(path, OpenMode::ReadWrite);
    if (!file && existed && !needWrite)
        file = fs.open(path, OpenMode::Read);
    if (!file)
        return Failure{(existed ? QStringLiteral("Could not open %1: %2")
                                : QStringLiteral("Could not create %1: %2"))
                           .arg(ShownPath(path), file.error())};
    return file;
}

FileResult<SharedReadFile> OpenSharedForReading(FileSystem& fs, const QString& path,
                                                const QByteArray& header, qint64 minLength) {
    FileResult<HeldLock> held = LockSharedFolderFile(fs, path, LockMode::Shared, QString());
    if (!held)
        return Failure{held.error()};
    auto opened = OpenDataFile(fs, path, false);
    if (!opened)
        return Failure{opened.error()};
    SharedReadFile shared{std::move(*held), std::move(*opened), 0};
    FileHandle& file = *shared.file;
    shared.length = file.size();
    if (!header.isEmpty() && shared.length < minLength) {
        if (!file.seek(0) || !file.write(header.constData(), header.size()) || !file.flush()) {
            const QString message =
                QStringLiteral("Could not write %1: %2").arg(ShownPath(path), file.error());
            file.close();
            return Failure{message};
        }
        // A 10-byte header over a 4-byte file makes the length 10; a 12-byte file keeps its 12.
        shared.length = std::max(shared.length, static_cast<qint64>(header.size()));
    }
    return shared;
}

} // namespace vb
