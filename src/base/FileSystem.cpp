#include "base/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vb {

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

#ifndef Q_OS_WIN
// Plain POSIX calls: no buffering of our own, every error seen where it
// happens, and nothing between a load and the bytes on disk.
class RealFileHandle final : public FileHandle {
public:
    explicit RealFileHandle(const QString& path) : name_(QFile::encodeName(path)) {}
    ~RealFileHandle() override { close(); }

    bool openAs(OpenMode mode) {
        int flags = O_CLOEXEC;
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
        do
            fd_ = ::open(name_.constData(), flags, 0666);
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
            ::close(fd_);
            fd_ = -1;
        }
    }

    QString error() const override { return error_; }

private:
    bool fail() {
        error_ = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }

    QByteArray name_;
    int fd_ = -1;
    QString error_;
};
#else
class RealFileHandle final : public FileHandle {
public:
    explicit RealFileHandle(const QString& path) : file_(path) {}
    ~RealFileHandle() override { close(); }

    bool openAs(OpenMode mode) {
        QIODevice::OpenMode flags = QIODevice::Unbuffered;
        switch (mode) {
        case OpenMode::Read:
            flags |= QIODevice::ReadOnly;
            break;
        case OpenMode::ReadWrite:
            flags |= QIODevice::ReadWrite;
            break;
        case OpenMode::Truncate:
            flags |= QIODevice::ReadWrite | QIODevice::Truncate;
            break;
        }
        if (!file_.open(flags)) {
            error_ = file_.errorString();
            return false;
        }
        return true;
    }

    qint64 size() override { return file_.size(); }

    bool seek(qint64 pos) override {
        if (!file_.seek(pos)) {
            error_ = file_.errorString();
            return false;
        }
        return true;
    }

    qint64 read(char* data, qint64 maxSize) override {
        const qint64 n = file_.read(data, maxSize);
        if (n < 0)
            error_ = file_.errorString();
        return n;
    }

    bool write(const char* data, qint64 size) override {
        qint64 done = 0;
        while (done < size) {
            const qint64 n = file_.write(data + done, size - done);
            if (n <= 0) {
                error_ = file_.errorString();
                return false;
            }
            done += n;
        }
        return true;
    }

    bool flush() override {
        if (!file_.flush()) {
            error_ = file_.errorString();
            return false;
        }
#ifdef Q_OS_WIN
        if (_commit(file_.handle()) != 0) {
            error_ = QStringLiteral("The file could not be written to the disk.");
            return false;
        }
#else
        if (::fsync(file_.handle()) != 0) {
            error_ = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
#endif
        return true;
    }

    bool truncate(qint64 size) override {
        if (!file_.resize(size)) {
            error_ = file_.errorString();
            return false;
        }
        return true;
    }

    void close() override {
        if (file_.isOpen())
            file_.close();
    }

    QString error() const override {
        return error_;
    }

private:
    QFile file_;
    QString error_;
};

#endif

} // namespace

Result<std::unique_ptr<FileHandle>> RealFileSystem::open(const QString& path, OpenMode mode) {
    if (path.isEmpty())
        return Failure{QStringLiteral("No file name was given.")};
    auto handle = std::make_unique<RealFileHandle>(path);
    if (!handle->openAs(mode))
        return Failure{handle->error()};
    return std::unique_ptr<FileHandle>(std::move(handle));
}

Status RealFileSystem::rename(const QString& from, const QString& to) {
#ifdef Q_OS_WIN
    if (!MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
                     reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Failure{QStringLiteral("The file could not be renamed.")};
#else
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return Failure{QString::fromLocal8Bit(std::strerror(errno))};
#endif
    return {};
}

Status RealFileSystem::remove(const QString& path) {
    QFile file(path);
    if (!file.remove())
        return Failure{file.errorString()};
    return {};
}

bool RealFileSystem::exists(const QString& path) {
    return QFileInfo::exists(path);
}

Result<QByteArray> ReadWholeFile(FileSystem& fs, const QString& path) {
    auto opened = fs.open(path, OpenMode::Read);
    if (!opened)
        return Failure{QStringLiteral("Could not open %1: %2").arg(shown(path), opened.error())};
    FileHandle& file = **opened;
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
