#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace vb {

// An open file, used like a QIODevice: every call reports failure instead of
// throwing, and a failed call leaves a readable reason in error().
class FileHandle {
public:
    virtual ~FileHandle() = default;
    virtual qint64 size() = 0;
    virtual bool seek(qint64 pos) = 0;
    // Reads up to maxSize bytes; returns the count read, or -1 on an error.
    virtual qint64 read(char* data, qint64 maxSize) = 0;
    // Writes all bytes or fails.
    virtual bool write(const char* data, qint64 size) = 0;
    // Pushes what was written down to the disk (fsync).
    virtual bool flush() = 0;
    virtual bool truncate(qint64 size) = 0;
    virtual void close() = 0;
    virtual QString error() const = 0;
};

enum class OpenMode {
    Read,      // existing file, read only
    ReadWrite, // read and write; a missing file is created empty
    Truncate,  // write from an empty file; a missing file is created
};

// The file system as the core sees it. The program uses the real one; tests
// wrap it to make any single call fail.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The open file, or the system's reason why it could not be opened.
    virtual Result<std::unique_ptr<FileHandle>> open(const QString& path, OpenMode mode) = 0;
    // Renames over an existing target in one step.
    virtual Status rename(const QString& from, const QString& to) = 0;
    virtual Status remove(const QString& path) = 0;
    virtual bool exists(const QString& path) = 0;
};

// The file system of the machine, through QFile and fsync.
class RealFileSystem final : public FileSystem {
public:
    Result<std::unique_ptr<FileHandle>> open(const QString& path, OpenMode mode) override;
    Status rename(const QString& from, const QString& to) override;
    Status remove(const QString& path) override;
    bool exists(const QString& path) override;
};

// Helpers built on the interface. A failure is a message for the user that
// names the file.

// Reads a whole file.
Result<QByteArray> ReadWholeFile(FileSystem& fs, const QString& path);

// Writes content completely to tempPath (emptied first), checks every write,
// flushes it to disk and renames it over path. On any failure path is left as
// it was and tempPath is removed.
Status ReplaceFile(FileSystem& fs, const QString& path, const QString& tempPath,
                   const QByteArray& content);

// Writes bytes at a 0-based position of an existing or new file and flushes
// them to disk.
Status WriteAt(FileSystem& fs, const QString& path, qint64 pos, const QByteArray& bytes);

} // namespace vb
