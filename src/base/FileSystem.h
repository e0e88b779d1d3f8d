#pragma once

#include "base/Result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <chrono>
#include <functional>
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
    // When the file was last changed, in nanoseconds since 1970; 0 where the
    // file system does not say.
    virtual qint64 modifiedTime() { return 0; }
};

enum class OpenMode {
    Read,      // existing file, read only
    ReadWrite, // read and write; a missing file is created empty
    Truncate,  // write from an empty file; a missing file is created
};

// A lock on a file, held until it is destroyed. The system lets go of it
// whenever the process ends, however it ends: no file stays locked after a
// crash.
class FileLock {
public:
    virtual ~FileLock() = default;
};

enum class LockMode {
    Shared,    // readers: many at once, no writer meanwhile
    Exclusive, // one writer, no reader meanwhile
};

// What came of asking for a lock.
struct LockOutcome {
    enum Kind {
        Locked,      // held until `lock` is destroyed
        Busy,        // another process held the file for the whole wait
        Unsupported, // the file system refuses locks: go on without one
    } kind = Locked;
    std::unique_ptr<FileLock> lock;
};

// A failure of a routine on the shared files of the working folder: the
// message for the user, and whether it failed only because another computer
// held the file for the whole wait; nothing was changed then, and the same
// call may be tried again.
struct FileError {
    QString message;
    bool busy = false;

    FileError() = default;
    explicit FileError(QString text, bool inUse = false) : message(std::move(text)), busy(inUse) {}
    operator QString() const { return message; }
};
using FileStatus = BasicStatus<FileError>;
template <class T> using FileResult = Result<T, FileError>;

// A file made new for writing, and where it was made.
struct NewFile {
    std::unique_ptr<FileHandle> file;
    QString path;
};

// Which folder a path leads to: its device and inode (volume and file index
// on Windows), the same however the path is spelled or linked.
struct FolderId {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FolderId&) const = default;
};

// The file system as the core sees it. The program uses the real one; tests
// wrap it to make any single call fail.
//
// The working folder is shared and anyone may put anything in it: a file is
// never opened through a link in the last part of its path (a link is
// refused: "it is a link, not a file"), what was opened is checked on the
// open file itself, and files are only ever made new under a name nobody
// could have guessed and prepared (createTemporary), then renamed into place.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // The open file, or the system's reason why it could not be opened.
    virtual Result<std::unique_ptr<FileHandle>> open(const QString& path, OpenMode mode) = 0;
    // Renames over an existing target in one step.
    virtual Status rename(const QString& from, const QString& to) = 0;
    virtual Status remove(const QString& path) = 0;
    // Whether anything is at path; a link counts, wherever it leads.
    virtual bool exists(const QString& path) = 0;
    // Makes a new, empty file in target's folder, named target's name, a dot,
    // random letters and digits and ".tmp", never over anything there.
    virtual Result<NewFile> createTemporary(const QString& target) = 0;
    // Renames from to `to` only while nothing is at `to`, in one step: false
    // (and from left as it was) when something is.
    virtual Result<bool> renameIfAbsent(const QString& from, const QString& to) = 0;
    // Pushes the folder's list of names down to the disk, so that a rename
    // into it outlasts a power cut.
    virtual Status syncFolder(const QString& folder) = 0;
    // The identity of the folder at path.
    virtual Result<FolderId> folderId(const QString& folder) = 0;
    // Locks the file at path (created empty when missing), waiting while
    // another process holds it; the failure is the system's reason why the
    // file could not be opened or locked. A file system held in memory needs
    // no locks: it is Locked at once.
    virtual Result<LockOutcome> lock(const QString& path, LockMode mode);
    // Once a lock was refused by a file system that does not support locks:
    // the note for the user, given once per file system object (once per
    // run); otherwise an empty text.
    virtual QString takeLockNotice() { return {}; }
};

// The time a wait for a lock is measured by, and its pause between two
// tries: the system's steady clock and a sleep, unless a test gives its own.
struct LockClock {
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<void(std::chrono::milliseconds)> sleep;

    static LockClock system();
};

// The file system of the machine: POSIX calls (QFile on Windows), fsync.
// Only regular files are opened: a named pipe, socket, device or folder is
// refused without waiting on it. Locks are byte-range locks that NFS and SMB
// carry: open file description locks (F_OFD_SETLK) where the system has
// them, else fcntl record locks (F_SETLK); LockFileEx on Windows.
class RealFileSystem final : public FileSystem {
public:
    // Which lock calls the file system makes; Classic is for tests of the
    // fallback on systems without open file description locks.
    enum class LockCalls { Best, Classic };

    explicit RealFileSystem(LockCalls calls = LockCalls::Best);
    ~RealFileSystem() override;

    Result<std::unique_ptr<FileHandle>> open(const QString& path, OpenMode mode) override;
    Status rename(const QString& from, const QString& to) override;
    Status remove(const QString& path) override;
    bool exists(const QString& path) override;
    Result<NewFile> createTemporary(const QString& target) override;
    Result<bool> renameIfAbsent(const QString& from, const QString& to) override;
    Status syncFolder(const QString& folder) override;
    Result<FolderId> folderId(const QString& folder) override;
    Result<LockOutcome> lock(const QString& path, LockMode mode) override;
    QString takeLockNotice() override;

    // How long lock() waits for another process before it answers Busy.
    void setLockWait(std::chrono::milliseconds wait) { lockWait_ = wait; }
    std::chrono::milliseconds lockWait() const { return lockWait_; }
    void setLockClock(LockClock clock) { clock_ = std::move(clock); }

    struct LockState;

private:
    std::chrono::milliseconds lockWait_{10000};
    LockClock clock_ = LockClock::system();
    std::shared_ptr<LockState> locks_;
};

// The byte that locks take: far past the end of any names or scores file, so
// that a lock never stands in the way of reading or writing the file on
// systems whose locks bar access (Windows, SMB servers).
inline constexpr qint64 LockByte = 0x7FFFFFF0;

// The lock a routine holds on a shared file while it works on it; null where
// the file system refuses locks.
using HeldLock = std::unique_ptr<FileLock>;

// Locks path for one routine on a shared file; notDone ends the message of a
// failure. A failure with `busy` set says InUseMessage: another computer
// held the file for the whole wait.
FileResult<HeldLock> LockDataFile(FileSystem& fs, const QString& path, LockMode mode,
                                  const QString& notDone);

// "<FILE> is in use on another computer. Try again in a moment."
QString InUseMessage(const QString& path);

// Helpers built on the interface. A failure is a message for the user that
// names the file.

// Reads a whole file.
Result<QByteArray> ReadWholeFile(FileSystem& fs, const QString& path);

// Writes content completely to a new temporary file beside path
// (createTemporary), checks every write, flushes it to disk, renames it over
// path and pushes the folder to disk. On any failure path is left as it was
// and the temporary file is removed.
Status ReplaceFile(FileSystem& fs, const QString& path, const QByteArray& content);

// Where a writer hands on its content piece by piece; a failure stops it.
using PieceSink = std::function<Status(QByteArrayView piece)>;

// As ReplaceFile, for content made as it goes: produce hands its pieces to
// the sink it is given, so the content is never held whole. The temporary
// file is made with the first piece: a produce that fails before it leaves
// nothing behind and its failure is returned as it is.
Status ReplaceFileStreamed(FileSystem& fs, const QString& path,
                           const std::function<Status(const PieceSink&)>& produce);

// What came of CreateNewFile.
enum class NewFileOutcome {
    Created, // the file holds content
    Exists,  // a file of more than placeholderLimit bytes was there: nothing written
};

// Writes content as a file that is new at path: as ReplaceFile, but the
// rename never goes over a file of more than placeholderLimit bytes (a
// negative limit: over nothing at all). Of two processes creating the same
// name at once, one creates it and the other finds it exists. A smaller file
// of the name (an empty one left for it) is replaced under an exclusive lock
// of it.
Result<NewFileOutcome> CreateNewFile(FileSystem& fs, const QString& path, const QByteArray& content,
                                     qint64 placeholderLimit);

// What a file was like when it was read: its size, when it was last changed,
// and a hash of its bytes. An empty fingerprint (size -1) stands for a file
// never read.
struct FileFingerprint {
    qint64 size = -1;
    qint64 modified = 0;
    QByteArray hash;
    bool operator==(const FileFingerprint&) const = default;
};

// The fingerprint of a file as it is now.
Result<FileFingerprint> ReadFingerprint(FileSystem& fs, const QString& path);

// A whole file as ReadWholeFile reads it, with the fingerprint of what was
// read, from one reading.
struct FileRead {
    QByteArray bytes;
    FileFingerprint print;
};
Result<FileRead> ReadWholeFileAndFingerprint(FileSystem& fs, const QString& path);

// Writes bytes at a 0-based position of an existing or new file and flushes
// them to disk.
Status WriteAt(FileSystem& fs, const QString& path, qint64 pos, const QByteArray& bytes);

} // namespace vb
