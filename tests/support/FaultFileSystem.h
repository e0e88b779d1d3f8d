#pragma once

#include "base/FileSystem.h"

#include <QStringList>

namespace vb::test {

// Wraps a file system and makes the Nth I/O call fail: open, create (a
// temporary file), lock, read, write, flush, truncate, rename, remove or sync
// (a folder), counted from 1 across all files.
// With `sticky` every call from the Nth on fails as well.
class FaultFileSystem final : public FileSystem {
public:
    explicit FaultFileSystem(FileSystem& inner) : inner_(inner) {}

    // 0 never fails.
    int failAt = 0;
    bool sticky = false;
    // Every call made, in order, as "open PATH", "write PATH" and so on.
    QStringList calls;
    // Calls that begin with one of these ("create ", "rename /x/NAMES.VBT")
    // fail whenever they are made.
    QStringList failCalls;
    // True when a call was made to fail.
    bool failed = false;
    // Locks of these paths answer Busy, as if another computer held them;
    // with locksUnsupported every lock answers Unsupported, and the first
    // such answer leaves a notice, as a real file system would.
    QStringList busyPaths;
    bool locksUnsupported = false;

    Result<std::unique_ptr<FileHandle>> open(const QString& path, OpenMode mode) override;
    Status rename(const QString& from, const QString& to) override;
    Status remove(const QString& path) override;
    bool exists(const QString& path) override { return inner_.exists(path); }
    // "create TARGET": the temporary file's own calls name the file made.
    Result<NewFile> createTemporary(const QString& target) override;
    // "rename FROM", as rename.
    Result<bool> renameIfAbsent(const QString& from, const QString& to) override;
    // "sync FOLDER".
    Status syncFolder(const QString& folder) override;
    // Only asks: never counted, never failed.
    Result<FolderId> folderId(const QString& folder) override { return inner_.folderId(folder); }
    Result<LockOutcome> lock(const QString& path, LockMode mode) override;
    QString takeLockNotice() override;

    // Counts one call; true when it must fail.
    bool shouldFail(const QString& what);

private:
    FileSystem& inner_;
    QString notice_;
    bool noticeGiven_ = false;
};

} // namespace vb::test
