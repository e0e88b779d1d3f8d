// The machine's file system on Windows: QFile, _commit, LockFileEx.

#include "base/FileSystem.h"
#include "base/FileSystemShared.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <fcntl.h>
#include <io.h>
#include <thread>
#include <windows.h>

namespace vb {

// Kept behind a shared pointer in RealFileSystem: lock() records a refusal in it and
// takeLockNotice() fetches the text, so the user is told once per state, however many locks are
// refused.
struct RealFileSystem::LockState {
    fsdetail::LockNotice notice;
};

namespace {

// One open file. openAs() or createNew() must succeed before the other calls are of use; both go
// through openHandle(). A call that fails leaves its reason in error_, which later successes do
// not clear, so error() means something only right after a failure.
class RealFileHandle final : public FileHandle {
public:
    // Nothing is opened yet; only the path is stored. The lock state is accepted but not used
    // here.
    RealFileHandle(const QString& path, const std::shared_ptr<RealFileSystem::LockState>&)
        : file_(path) {}
    ~RealFileHandle() override { close(); }

    bool openAs(OpenMode mode) {
        DWORD access = GENERIC_READ;
        DWORD disposition = OPEN_EXISTING;
        int crt = _O_BINARY | _O_RDONLY;
        QIODevice::OpenMode flags = QIODevice::Unbuffered | QIODevice::ReadOnly;
        // Every mode but Read may create the file and gets read and write access; a missing file
        // fails only under Read.
        if (mode != OpenMode::Read) {
            access |= GENERIC_WRITE;
            disposition = OPEN_ALWAYS;
            crt = _O_BINARY | _O_RDWR;
            flags = QIODevice::Unbuffered | QIODevice::ReadWrite;
        }
        // Truncate does not ask for a truncating disposition. Emptying is left to openHandle(),
        // after it has seen that the handle is a regular file.
        return openHandle(access, disposition, crt, flags, mode == OpenMode::Truncate);
    }

    // Makes the file, which must not exist in any form (CREATE_NEW never
    // follows a reparse point); false with the reason, and `existed` set
    // when something was there.
    bool createNew(bool& existed) {
        const bool made = openHandle(GENERIC_READ | GENERIC_WRITE, CREATE_NEW, _O_BINARY | _O_RDWR,
                                     QIODevice::Unbuffered | QIODevice::ReadWrite, false);
        // Only a name already taken sets `existed`, which tells createTemporary() that another
        // name is worth trying. A missing folder or refused access leaves it false.
        existed = !made && (lastError_ == ERROR_FILE_EXISTS || lastError_ == ERROR_ALREADY_EXISTS);
        return made;
    }

private:
    // Opens the file itself, never what a reparse point (a symbolic link, a
    // junction) at the name leads to: FILE_FLAG_OPEN_REPARSE_POINT opens the
    // link, which is then refused by what the open handle says it is.
    bool openHandle(DWORD access, DWORD disposition, int crt, QIODevice::OpenMode flags,
                    bool truncate) {
        // The string has to stay alive in a variable, since `name` points into its buffer and is
        // used by two calls below.
        const QString native = QDir::toNativeSeparators(file_.fileName());
        const auto* name = reinterpret_cast<const wchar_t*>(native.utf16());
        // A folder cannot be opened as a file at all: say what it is.
        const DWORD attributes = GetFileAttributesW(name);
        // Where nothing has the name the attributes are invalid and the code goes on, so that
        // CreateFileW creates the file or reports the error itself.
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
            !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            lastError_ = ERROR_ACCESS_DENIED;
            error_ = QStringLiteral("it is a folder, not a file");
            return false;
        }
        // Sharing read, write and delete lets others open, rename or replace the file while this
        // handle is open. Keeping others out is the work of lock(), not of the open.
        HANDLE handle = CreateFileW(
            name, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
            disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            lastError_ = GetLastError();
            error_ = QStringLiteral("error %1").arg(lastError_);
            return false;
        }
        // From here the checks ask the open handle, not the name, so the answer holds even if
        // something else takes the name in the meantime.
        BY_HANDLE_FILE_INFORMATION info{};
        // A pipe or a device opened by its name is no file either.
        if (GetFileType(handle) != FILE_TYPE_DISK || !GetFileInformationByHandle(handle, &info)) {
            CloseHandle(handle);
            error_ = QStringLiteral("it is not a regular file");
            return false;
        }
        if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
            CloseHandle(handle);
            error_ = QStringLiteral("it is a link, not a file");
            return false;
        }
        if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            CloseHandle(handle);
            error_ = QStringLiteral("it is a folder, not a file");
            return false;
        }
        // The position of a fresh handle is 0, so setting the end of file there empties it. This
        // must come after the checks above, or something refused would already have lost its
        // content.
        if (truncate && !SetEndOfFile(handle)) {
            lastError_ = GetLastError();
            CloseHandle(handle);
            error_ = QStringLiteral("error %1").arg(lastError_);
            return false;
        }
        // On success the descriptor owns the handle: from here on closing the descriptor closes
        // both, and CloseHandle must no longer be called on it.
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), crt);
        if (fd < 0) {
            CloseHandle(handle);
            error_ = QStringLiteral("it could not be opened");
            return false;
        }
        // AutoCloseHandle passes the descriptor on to the QFile, whose close() then frees
        // everything. If the open fails the descriptor is still ours, hence the _close.
        if (!file_.open(fd, flags, QFileDevice::AutoCloseHandle)) {
            _close(fd);
            error_ = file_.errorString();
            return false;
        }
        return true;
    }

public:
    qint64 size() override { return file_.size(); }

    bool seek(qint64 pos) override {
        if (!file_.seek(pos)) {
            error_ = file_.errorString();
            return false;
        }
        return true;
    }

    // Fewer bytes than asked for, or 0, is not an error; only a negative count sets the reason.
    qint64 read(char* data, qint64 maxSize) override {
        const qint64 n = file_.read(data, maxSize);
        if (n < 0)
            error_ = file_.errorString();
        return n;
    }

    bool write(const char* data, qint64 size) override {
        qint64 done = 0;
        // One write may take only part of the data. Of 10 bytes, if 6 are taken first, the next
        // round starts at data + 6 with 4 left. A count of 0 is treated as failure, since the loop
        // would otherwise never end.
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
        // QFile's flush only hands data to the system; _commit makes the system write it to the
        // disk. The order matters, as _commit cannot see what Qt still holds.
        if (_commit(file_.handle()) != 0) {
            error_ = QStringLiteral("The file could not be written to the disk.");
            return false;
        }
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
        // May be called more than once: the destructor calls it again after an explicit close.
        if (file_.isOpen())
            file_.close();
    }

    QString error() const override { return error_; }

    qint64 modifiedTime() override {
        // Qt gives milliseconds, scaled here to nanoseconds: 5 ms becomes 5000000. The last six
        // digits are therefore always zero.
        return QFileInfo(file_.fileName()).lastModified().toMSecsSinceEpoch() * 1000000;
    }

private:
    QFile file_;
    QString error_;
    // The Windows code behind a failure, kept beside the text because createNew() has to tell one
    // cause from another.
    DWORD lastError_ = 0;
};

} // namespace

// The LockCalls argument has no effect on Windows; locking here goes straight to LockFileEx.
RealFileSystem::RealFileSystem(LockCalls) : locks_(std::make_shared<LockState>()) {}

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
    // Replaces an existing target. The temporary strings live until the whole call is over, so the
    // pointers stay valid; stored in variables before the call, they would dangle.
    if (!MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
                     reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return Failure{QStringLiteral("The file could not be renamed.")};
    return {};
}

Status RealFileSystem::remove(const QString& path) {
    QFile file(path);
    if (!file.remove())
        return Failure{file.errorString()};
    return {};
}

bool RealFileSystem::exists(const QString& path) {
    // The attributes of the name itself: a link counts, wherever it leads.
    return !path.isEmpty() &&
           GetFileAttributesW(reinterpret_cast<const wchar_t*>(
               QDir::toNativeSeparators(path).utf16())) != INVALID_FILE_ATTRIBUTES;
}

// Makes a new, empty file beside the target, so that a later rename onto it stays within one
// folder. The caller gets the open handle and the name, and has to rename or remove the file.
Result<NewFile> RealFileSystem::createTemporary(const QString& target) {
    if (target.isEmpty())
        return Failure{QStringLiteral("No file name was given.")};
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QRandomGenerator* random = QRandomGenerator::system();
    QString reason;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For a target "a.dat" the name is "a.dat.", twelve random characters, then ".tmp".
        QString name = target + u'.';
        for (int i = 0; i < 12; ++i)
            name += QLatin1Char(Letters[random->bounded(int(sizeof Letters) - 1)]);
        name += QStringLiteral(".tmp");
        auto handle = std::make_unique<RealFileHandle>(name, locks_);
        bool existed = false;
        if (handle->createNew(existed))
            return NewFile{std::move(handle), name};
        reason = handle->error();
        // Only a taken name is worth another try; any other error would come back with every name.
        if (!existed)
            break;
    }
    return Failure{reason};
}

// True when moved, false when the target name was taken, and a Failure for anything else, so a
// caller can pick another name without reading error texts.
Result<bool> RealFileSystem::renameIfAbsent(const QString& from, const QString& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails where anything is.
    if (MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
                    reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()),
                    MOVEFILE_WRITE_THROUGH))
        return true;
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
        return false;
    return Failure{QStringLiteral("error %1").arg(error)};
}

Status RealFileSystem::syncFolder(const QString&) {
    // Windows has no fsync of a folder: MOVEFILE_WRITE_THROUGH on every
    // rename does that work.
    return {};
}

Result<FolderId> RealFileSystem::folderId(const QString& folder) {
    // Access 0 is enough to ask for the identity, and FILE_FLAG_BACKUP_SEMANTICS is what lets
    // CreateFileW open a folder. An empty name means the current folder. Links are followed here,
    // so two paths to one folder give the same id.
    HANDLE handle = CreateFileW(
        reinterpret_cast<const wchar_t*>(
            QDir::toNativeSeparators(folder.isEmpty() ? QStringLiteral(".") : folder).utf16()),
        0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return Failure{QStringLiteral("error %1").arg(GetLastError())};
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(handle, &info);
    // Read before CloseHandle, which may change the last error.
    const DWORD error = GetLastError();
    CloseHandle(handle);
    if (!known)
        return Failure{QStringLiteral("error %1").arg(error)};
    // The two halves of the index make one 64-bit number: high 1 and low 2 give 4294967298. The
    // volume's serial number is needed too, as an index is unique only within its volume.
    return FolderId{info.dwVolumeSerialNumber,
                    (static_cast<quint64>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

namespace {

HANDLE OpenForLock(const QString& path, LockMode mode, DWORD disposition) {
    const DWORD access = mode == LockMode::Exclusive ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
    return CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()),
                       access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// True when the handle is a link (a reparse point) rather than a file.
bool IsLink(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    // A handle that cannot be queried counts as a link, so lock() refuses it.
    return !GetFileInformationByHandle(handle, &info) ||
           (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

QString LastError() {
    return QStringLiteral("error %1").arg(GetLastError());
}

// Owns a handle whose byte is already locked; destroying the object unlocks and closes it. Create
// it only after LockFileEx has succeeded.
class WindowsLock final : public FileLock {
public:
    explicit WindowsLock(HANDLE handle) : handle_(handle) {}
    ~WindowsLock() override {
        OVERLAPPED at{};
        // Must be the same offset and length that lock() used, or the unlock does not match the
        // locked range.
        at.Offset = static_cast<DWORD>(LockByte);
        UnlockFileEx(handle_, 0, 1, 0, &at);
        CloseHandle(handle_);
    }

private:
    HANDLE handle_;
};

// Both handles must be open during the comparison, since an index may be reused once a file is
// gone. A failed query counts as different, which makes lock() try again.
bool SameFile(HANDLE a, HANDLE b) {
    BY_HANDLE_FILE_INFORMATION x{};
    BY_HANDLE_FILE_INFORMATION y{};
    return GetFileInformationByHandle(a, &x) && GetFileInformationByHandle(b, &y) &&
           x.dwVolumeSerialNumber == y.dwVolumeSerialNumber &&
           x.nFileIndexHigh == y.nFileIndexHigh && x.nFileIndexLow == y.nFileIndexLow;
}

} // namespace

// Opens the file, creating it if missing, locks one byte, then checks that the path still names
// the locked file. Busy and Unsupported are outcomes without a lock, not Failures, so the caller
// can decide how to go on.
Result<LockOutcome> RealFileSystem::lock(const QString& path, LockMode mode) {
    if (path.isEmpty())
        return Failure{QStringLiteral("No file name was given.")};
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return Failure{QStringLiteral("it is not a regular file")};
    // Made once, outside the loop, so that all reopenings share one deadline instead of each
    // starting a new wait.
    fsdetail::LockWait wait(clock_, lockWait_);
    for (int opening = 0; opening < 1000; ++opening) {
        HANDLE handle = OpenForLock(path, mode, OPEN_ALWAYS);
        if (handle == INVALID_HANDLE_VALUE)
            return Failure{LastError()};
        if (GetFileType(handle) != FILE_TYPE_DISK) {
            CloseHandle(handle);
            return Failure{QStringLiteral("it is not a regular file")};
        }
        if (IsLink(handle)) {
            CloseHandle(handle);
            return Failure{QStringLiteral("it is a link, not a file")};
        }
        // LockFileEx must return at once when the byte is taken; otherwise it would block with no
        // limit and the deadline in LockWait would never be looked at.
        DWORD flags = LOCKFILE_FAIL_IMMEDIATELY;
        if (mode == LockMode::Exclusive)
            flags |= LOCKFILE_EXCLUSIVE_LOCK;
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(LockByte);
        // The code is 0 on success. Only a lock violation is tried again, with pauses of 2, 4, 8,
        // 16, 32 and then 50 ms; any other error ends the wait at once.
        const DWORD error = wait.retry(
            [&] { return LockFileEx(handle, flags, 0, 1, 0, &at) ? DWORD(0) : GetLastError(); },
            [](DWORD e) { return e == ERROR_LOCK_VIOLATION; });
        if (error == ERROR_LOCK_VIOLATION) {
            CloseHandle(handle);
            return LockOutcome{LockOutcome::Busy, nullptr};
        }
        if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION) {
            CloseHandle(handle);
            locks_->notice.refused(path, QStringLiteral("error %1").arg(error));
            return LockOutcome{LockOutcome::Unsupported, nullptr};
        }
        if (error != 0) {
            CloseHandle(handle);
            return Failure{QStringLiteral("it could not be locked: error %1").arg(error)};
        }
        // From here `held` owns the handle, so no path below closes it directly.
        auto held = std::make_unique<WindowsLock>(handle);
        // Another process may have renamed a new file onto the path between the open and the lock.
        // The lock would then sit on the old file and keep nobody out of the new one, so the path
        // is opened afresh and compared.
        HANDLE now = OpenForLock(path, LockMode::Shared, OPEN_EXISTING);
        const bool same = now != INVALID_HANDLE_VALUE && SameFile(handle, now);
        if (now != INVALID_HANDLE_VALUE)
            CloseHandle(now);
        // If they differ, `held` goes out of scope at the end of the round, which unlocks and
        // closes the old file before the path is opened again.
        if (same)
            return LockOutcome{LockOutcome::Locked, std::move(held)};
    }
    return Failure{QStringLiteral("it was replaced again and again while it was being locked")};
}

QString RealFileSystem::takeLockNotice() {
    return locks_->notice.take();
}

} // namespace vb
