#pragma once

// Helpers of the routines on the names and scores files.

#include "base/FileSystem.h"
#include "base/Result.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace vb {

// A path as the user's system writes it.
QString ShownPath(const QString& path);

// Text left-aligned in a field of width bytes: the text, then blanks.
QByteArray LeftAligned(const QByteArray& text, int width);

// Reads a file that is opened already from its start to its end.
Result<QByteArray> ReadOpenFile(FileHandle& file, const QString& path);

// Opens a file of the working folder for reading and writing, a missing one
// created empty; an existing one that may only be read is opened for reading,
// which is all its readers need.
Result<std::unique_ptr<FileHandle>> OpenDataFile(FileSystem& fs, const QString& path,
                                                 bool needWrite);

// A names or scores file as its readers hold it: under a shared lock, open,
// and its length. The file is closed before the lock goes.
struct SharedReadFile {
    HeldLock lock;
    std::unique_ptr<FileHandle> file;
    qint64 length = 0;
};

// Locks path shared (LockSharedFolderFile) and opens it (OpenDataFile: a
// missing file is created empty); a file shorter than minLength is given
// `header` (none when it is empty). Every reader writes the same header, so
// readers may do it side by side under their shared lock; a writer waits.
// The failure names path.
FileResult<SharedReadFile> OpenSharedForReading(FileSystem& fs, const QString& path,
                                                const QByteArray& header = QByteArray(),
                                                qint64 minLength = 0);

} // namespace vb
