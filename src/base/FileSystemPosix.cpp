// The machine's file system on POSIX systems: plain POSIX calls, fsync,
// fcntl locks.

#include "base/FileSystem.h"
#include "base/FileSystemShared.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace vb {

// The classic fcntl locks that this process holds. Closing any descriptor of
// a file lets go of all classic locks the process has on it, so while one is
// held the descriptors of that file are closed only when it is released.
// Open file description locks do not need this.
struct RealFileSystem::LockState {
    struct Held {
        int count = 0;
        std::vector<int> pendingCloses;
    };
    std::map<std::pair<dev_t, ino_t>, Held> classic;
    bool classicOnly = false;
    fsdetail::LockNotice notice;

    // Closes fd now, or once the classic lock on its file is released.
    void closeLater(int fd) {
        struct stat info {};
        if (!classic.empty() && ::fstat(fd, &info) == 0) {
            const auto held = classic.find({info.st_dev, info.st_ino});
            if (held != classic.end()) {
                held->second.pendingCloses.push_back(fd);
                return;
            }
        }
        ::close(fd);
    }
};

namespace {

// Plain POSIX calls: no buffering of our own, every error seen where it
// happens, and nothing between a load and the bytes on disk.
// Why a file that is not a regular file is refused, in clear words.
QString NotAFileReason(mode_t mode) {
    if (S_ISFIFO(mode))
        return QStringLiteral("it is a named pipe (FIFO), not a file");
    if (S_ISSOCK(mode))
        return QStringLiteral("it is a socket, not a file");
    if (S_ISDIR(mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("it is a device, not a file");
    return QStringLiteral("it is not a regular file");
}

const QString LinkReason = QStringLiteral("it is a link, not a file");

QString ErrnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Opens a regular file without ever waiting on it and never through a link
// in the last part of the path (O_NOFOLLOW): a link planted in the shared
// folder could otherwise lead a write to any file of the user's. Something
// else at the path (a named pipe would wait for a writer, a device might
// too) is refused before it is opened, as lstat sees it; what decides is the
// kind of the opened file itself (fstat), since the path may change between
// the two. The descriptor, or -1 with the reason.
int OpenRegularFile(const QByteArray& name, int flags, QString& reason) {
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        reason = S_ISLNK(info.st_mode) ? LinkReason : NotAFileReason(info.st_mode);
        return -1;
    }
    int fd;
    do
        fd = ::open(name.constData(), flags | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0666);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A link in the last part refuses O_NOFOLLOW with ELOOP (EMLINK on
        // some BSDs).
        reason = errno == ELOOP || errno == EMLINK ? LinkReason : ErrnoText(errno);
        return -1;
    }
    if (::fstat(fd, &info) != 0) {
        reason = ErrnoText(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = NotAFileReason(info.st_mode);
        ::close(fd);
        return -1;
    }
    // Regular files never block; the flag goes for plain reads and writes.
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0)
        (void)::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

// Opens a folder to learn what it is or to push it to disk; -1 and errno
// on failure.
int OpenFolder(const QString& folder) {
    const QByteArray name = QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder);
    int fd;
    do
        fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

class RealFileHandle final : public FileHandle {
public:
    RealFileHandle(const QString& path, std::shared_ptr<RealFileSystem::LockState> locks)
        : name_(QFile::encodeName(path)), locks_(std::move(locks)) {}
    ~RealFileHandle() override { close(); }

    bool openAs(OpenMode mode) {
        int flags = 0;
        switch (mode) {
        case OpenMode::Read:
            flags |= O_RDONLY;
            break;
        case OpenMode::ReadWrite:
            flags |= O_RDWR | O_CREAT;
            break;
        case OpenMode::Truncate:
            flags |= O_RDWR | O_CREAT | O_TRUNC;
            break;
        }
        fd_ = OpenRegularFile(name_, flags, error_);
        return fd_ >= 0;
    }

    // Makes the file, which must not exist in any form (O_EXCL: not even as
    // a link); errno tells why it failed.
    bool createNew() {
        do
            fd_ =
                ::open(name_.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0)
            return fail();
        return true;
    }

    qint64 size() override {
        struct stat info {};
        if (fd_ < 0 || ::fstat(fd_, &info) != 0)
            return 0;
        return static_cast<qint64>(info.st_size);
    }

    bool seek(qint64 pos) override {
        if (::lseek(fd_, static_cast<off_t>(pos), SEEK_SET) < 0)
            return fail();
        return true;
    }

    qint64 read(char* data, qint64 maxSize) override {
        qint64 done = 0;
        while (done < maxSize) {
            const ssize_t n = ::read(fd_, data + done, static_cast<size_t>(maxSize - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                fail();
                return -1;
            }
            if (n == 0)
                break;
            done += n;
        }
        return done;
    }

    bool write(const char* data, qint64 size) override {
        qint64 done = 0;
        while (done < size) {
            const ssize_t n = ::write(fd_, data + done, static_cast<size_t>(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return n < 0 ? fail() : (errno = ENOSPC, fail());
            done += n;
        }
        return true;
    }

    bool flush() override {
        if (::fsync(fd_) != 0)
            return fail();
        return true;
    }

    bool truncate(qint64 size) override {
        if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
            return fail();
        return true;
    }

    void close() override {
        if (fd_ >= 0) {
            locks_->closeLater(fd_);
            fd_ = -1;
        }
    }

    QString error() const override { return error_; }

    qint64 modifiedTime() override {
        struct stat info {};
        if (fd_ < 0 || ::fstat(fd_, &info) != 0)
            return 0;
        return static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }

private:
    bool fail() {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }

    QByteArray name_;
    std::shared_ptr<RealFileSystem::LockState> locks_;
    int fd_ = -1;
    QString error_;
};

} // namespace

RealFileSystem::RealFileSystem(LockCalls calls) : locks_(std::make_shared<LockState>()) {
    locks_->classicOnly = calls == LockCalls::Classic;
}

RealFileSystem::~RealFileSystem() = default;

Result<std::unique_ptr<FileHandle>> RealFileSystem::open(const QString& path, OpenMode mode) {
    if (path.isEmpty())
        return Failure{QStringLiteral("No file name was given.")};
    auto handle = std::make_unique<RealFileHandle>(path, locks_);
    if (!handle->openAs(mode))
        return Failure{handle->error()};
    return std::unique_ptr<FileHandle>(std::move(handle));
}

Status RealFileSystem::rename(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return Failure{QString::fromLocal8Bit(std::strerror(errno))};
    return {};
}

Status RealFileSystem::remove(const QString& path) {
    QFile file(path);
    if (!file.remove())
        return Failure{file.errorString()};
    return {};
}

bool RealFileSystem::exists(const QString& path) {
    struct stat info {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

Result<NewFile> RealFileSystem::createTemporary(const QString& target) {
    if (target.isEmpty())
        return Failure{QStringLiteral("No file name was given.")};
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QRandomGenerator* random = QRandomGenerator::system();
    int error = EEXIST;
    for (int attempt = 0; attempt < 100 && error == EEXIST; ++attempt) {
        QString name = target + u'.';
        for (int i = 0; i < 12; ++i)
            name += QLatin1Char(Letters[random->bounded(int(sizeof Letters) - 1)]);
        name += QStringLiteral(".tmp");
        auto handle = std::make_unique<RealFileHandle>(name, locks_);
        if (handle->createNew())
            return NewFile{std::move(handle), name};
        error = errno;
    }
    return Failure{ErrnoText(error)};
}

Result<bool> RealFileSystem::renameIfAbsent(const QString& from, const QString& to) {
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) ==
        0)
        return true;
    if (errno == EEXIST)
        return false;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP)
        return Failure{ErrnoText(errno)};
#endif
    // Where the file system cannot rename without replacing, a second name
    // made by link() is just as exclusive; the temporary name then goes.
    if (::link(source.constData(), target.constData()) == 0) {
        (void)::unlink(source.constData());
        return true;
    }
    if (errno == EEXIST)
        return false;
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP && errno != ENOSYS)
        return Failure{ErrnoText(errno)};
    // A file system with neither (FAT, some shares): look, then rename. Two
    // processes may both look before either renames: there the name is only
    // as exclusive as this look.
    struct stat info {};
    if (::lstat(target.constData(), &info) == 0)
        return false;
    if (std::rename(source.constData(), target.constData()) != 0)
        return Failure{ErrnoText(errno)};
    return true;
}

Status RealFileSystem::syncFolder(const QString& folder) {
    const int fd = OpenFolder(folder);
    if (fd < 0)
        return Failure{ErrnoText(errno)};
    int result;
    do
        result = ::fsync(fd);
    while (result != 0 && errno == EINTR);
    const int error = errno;
    ::close(fd);
    if (result != 0)
        return Failure{ErrnoText(error)};
    return {};
}

Result<FolderId> RealFileSystem::folderId(const QString& folder) {
    const int fd = OpenFolder(folder);
    if (fd < 0)
        return Failure{ErrnoText(errno)};
    struct stat info {};
    const bool known = ::fstat(fd, &info) == 0;
    const int error = errno;
    ::close(fd);
    if (!known)
        return Failure{ErrnoText(error)};
    return FolderId{static_cast<quint64>(info.st_dev), static_cast<quint64>(info.st_ino)};
}

namespace {

// A held lock on a POSIX descriptor.
class PosixLock final : public FileLock {
public:
    PosixLock(int fd, bool classic, std::shared_ptr<RealFileSystem::LockState> state)
        : fd_(fd), classic_(classic), state_(std::move(state)) {
        struct stat info {};
        if (classic_ && ::fstat(fd_, &info) == 0) {
            key_ = {info.st_dev, info.st_ino};
            state_->classic[key_].count += 1;
        } else {
            classic_ = false;
        }
    }
    ~PosixLock() override {
        // Closing the descriptor lets go of the lock.
        if (!classic_) {
            state_->closeLater(fd_);
            return;
        }
        // A classic lock goes with any descriptor of its file that is
        // closed: while another lock of this process on the file remains,
        // this descriptor waits with the others.
        auto held = state_->classic.find(key_);
        if (held == state_->classic.end()) {
            ::close(fd_);
            return;
        }
        held->second.pendingCloses.push_back(fd_);
        if (--held->second.count > 0)
            return;
        for (int fd : held->second.pendingCloses)
            ::close(fd);
        state_->classic.erase(held);
    }

private:
    int fd_;
    bool classic_;
    std::shared_ptr<RealFileSystem::LockState> state_;
    std::pair<dev_t, ino_t> key_{};
};

enum class Try { Locked, Busy, Unsupported, Failed };

// One try for the lock byte, without waiting; error is the system's errno
// of a failed try.
Try TryLock(int fd, LockMode mode, bool& classic, int& error) {
    struct flock region {};
    region.l_type = mode == LockMode::Exclusive ? F_WRLCK : F_RDLCK;
    region.l_whence = SEEK_SET;
    region.l_start = static_cast<off_t>(LockByte);
    region.l_len = 1;
    for (;;) {
#ifdef F_OFD_SETLK
        const int command = classic ? F_SETLK : F_OFD_SETLK;
#else
        classic = true;
        const int command = F_SETLK;
#endif
        region.l_pid = 0;
        if (::fcntl(fd, command, &region) == 0)
            return Try::Locked;
        error = errno;
        if (error == EINTR)
            continue;
        if (error == EAGAIN || error == EACCES)
            return Try::Busy;
        // A system without open file description locks does not know the
        // command: the classic record locks do.
        if (!classic && error == EINVAL) {
            classic = true;
            continue;
        }
        if (error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL)
            return Try::Unsupported;
        return Try::Failed;
    }
}

// True when fd is still the file at name (a rename puts a new file there).
bool StillAtPath(int fd, const QByteArray& name) {
    struct stat held {};
    struct stat now {};
    return ::fstat(fd, &held) == 0 && ::lstat(name.constData(), &now) == 0 &&
           held.st_dev == now.st_dev && held.st_ino == now.st_ino;
}

} // namespace

Result<LockOutcome> RealFileSystem::lock(const QString& path, LockMode mode) {
    if (path.isEmpty())
        return Failure{QStringLiteral("No file name was given.")};
    const QByteArray name = QFile::encodeName(path);
    fsdetail::LockWait wait(clock_, lockWait_);
    bool classic = locks_->classicOnly;
    // A file replaced by a rename while we waited is locked again.
    for (int opening = 0; opening < 1000; ++opening) {
        QString reason;
        int fd = OpenRegularFile(name, O_RDWR | O_CREAT, reason);
        // Readers may lock a file they may not write.
        const int openError = errno;
        if (fd < 0 && mode == LockMode::Shared &&
            (openError == EACCES || openError == EROFS || openError == EPERM))
            fd = OpenRegularFile(name, O_RDONLY, reason);
        if (fd < 0)
            return Failure{reason};
        int error = 0;
        const Try got = wait.retry([&] { return TryLock(fd, mode, classic, error); },
                                   [](Try t) { return t == Try::Busy; });
        switch (got) {
        case Try::Locked:
            break;
        case Try::Busy:
            locks_->closeLater(fd);
            return LockOutcome{LockOutcome::Busy, nullptr};
        case Try::Unsupported:
            reason = QString::fromLocal8Bit(std::strerror(error));
            locks_->closeLater(fd);
            locks_->notice.refused(path, reason);
            return LockOutcome{LockOutcome::Unsupported, nullptr};
        case Try::Failed:
            reason = QString::fromLocal8Bit(std::strerror(error));
            locks_->closeLater(fd);
            return Failure{QStringLiteral("it could not be locked: ") + reason};
        }
        auto held = std::make_unique<PosixLock>(fd, classic, locks_);
        if (StillAtPath(fd, name))
            return LockOutcome{LockOutcome::Locked, std::move(held)};
    }
    return Failure{QStringLiteral("it was replaced again and again while it was being locked")};
}

QString RealFileSystem::takeLockNotice() {
    return locks_->notice.take();
}

} // namespace vb
