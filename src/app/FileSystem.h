#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace vb {

// An open file. Every call reports failure instead of throwing; a failed call
// leaves a readable reason in error().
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
    // Returns null and sets error on failure.
    virtual std::unique_ptr<FileHandle> open(const QString& path, OpenMode mode,
                                             QString& error) = 0;
    // Renames over an existing target in one step.
    virtual bool rename(const QString& from, const QString& to, QString& error) = 0;
    virtual bool remove(const QString& path, QString& error) = 0;
    virtual bool exists(const QString& path) = 0;
};

// The file system of the machine, through QFile and fsync.
class RealFileSystem final : public FileSystem {
public:
    std::unique_ptr<FileHandle> open(const QString& path, OpenMode mode, QString& error) override;
    bool rename(const QString& from, const QString& to, QString& error) override;
    bool remove(const QString& path, QString& error) override;
    bool exists(const QString& path) override;
};

// Helpers built on the interface. Each returns an empty text on success and a
// message for the user otherwise.

// Reads a whole file.
QString ReadWholeFile(FileSystem& fs, const QString& path, QByteArray& out);

// Writes content completely to tempPath (emptied first), checks every write,
// flushes it to disk and renames it over path. On any failure path is left as
// it was and tempPath is removed.
QString ReplaceFile(FileSystem& fs, const QString& path, const QString& tempPath,
                    const QByteArray& content);

// Writes bytes at a 0-based position of an existing or new file and flushes
// them to disk.
QString WriteAt(FileSystem& fs, const QString& path, qint64 pos, const QByteArray& bytes);

} // namespace vb
