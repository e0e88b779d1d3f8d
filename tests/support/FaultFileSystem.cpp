/*
 * Wraps another file system and makes chosen calls fail with an injected error. Each operation
 * that can fail first passes its verb and path to shouldFail, which logs the text and decides; on
 * failure the inner file system is not touched. Handles from open and createTemporary are wrapped
 * too and report to the same log, so one running count covers file and folder operations.
 */
#include "FaultFileSystem.h"

#include <algorithm>
#include <utility>

namespace vb::test {

namespace {

const QString injected = QStringLiteral("Input/output error (injected)");

class FaultFileHandle final : public FileHandle {
public:
    FaultFileHandle(FaultFileSystem& fs, std::unique_ptr<FileHandle> inner, QString path)
        : fs_(fs), inner_(std::move(inner)), path_(std::move(path)) {}

    // Like seek, close and modifiedTime, this is not logged and so takes no number in the failAt
    // count.
    qint64 size() override { return inner_->size(); }
    bool seek(qint64 pos) override { return inner_->seek(pos); }
    qint64 read(char* data, qint64 maxSize) override {
        if (fs_.shouldFail(QStringLiteral("read ") + path_)) {
            error_ = injected;
            return -1;
        }
        return inner_->read(data, maxSize);
    }
    bool write(const char* data, qint64 size) override {
        if (fs_.shouldFail(QStringLiteral("write ") + path_)) {
            error_ = injected;
            return false;
        }
        return inner_->write(data, size);
    }
    bool flush() override {
        if (fs_.shouldFail(QStringLiteral("flush ") + path_)) {
            error_ = injected;
            return false;
        }
        return inner_->flush();
    }
    bool truncate(qint64 size) override {
        if (fs_.shouldFail(QStringLiteral("truncate ") + path_)) {
            error_ = injected;
            return false;
        }
        return inner_->truncate(size);
    }
    void close() override { inner_->close(); }
    qint64 modifiedTime() override { return inner_->modifiedTime(); }
    // Once set, an injected error hides the inner handle's errors, even after later calls succeed.
    QString error() const override { return error_.isEmpty() ? inner_->error() : error_; }

private:
    // Handles report back through this reference, so the file system must outlive them.
    FaultFileSystem& fs_;
    std::unique_ptr<FileHandle> inner_;
    QString path_;
    QString error_;
};

} // namespace

bool FaultFileSystem::shouldFail(const QString& what) {
    // Logging comes first, so numbers start at 1 and failing calls count too. With failAt 3 the
    // third call fails and the fourth passes, unless sticky is set. Entries of failCalls match as
    // prefixes whatever the count: "write " fails every write.
    calls.append(what);
    const int n = static_cast<int>(calls.size());
    const bool fail = (failAt > 0 && (n == failAt || (sticky && n > failAt))) ||
                      std::any_of(failCalls.cbegin(), failCalls.cend(),
                                  [&what](const QString& call) { return what.startsWith(call); });
    // Stays true after the first injected failure, even when later calls pass.
    failed = failed || fail;
    return fail;
}

Result<std::unique_ptr<FileHandle>> FaultFileSystem::open(const QString& path, OpenMode mode) {
    if (shouldFail(QStringLiteral("open ") + path))
        return Failure{injected};
    auto inner = inner_.open(path, mode);
    if (!inner)
        return Failure{inner.error()};
    return std::unique_ptr<FileHandle>(
        std::make_unique<FaultFileHandle>(*this, std::move(*inner), path));
}

Result<LockOutcome> FaultFileSystem::lock(const QString& path, LockMode mode) {
    if (shouldFail(QStringLiteral("lock ") + path))
        return Failure{injected};
    // A busy path wins over locksUnsupported, and both are successful results without a lock.
    if (busyPaths.contains(path))
        return LockOutcome{LockOutcome::Busy, nullptr};
    if (locksUnsupported) {
        // Only the first path is named until the notice is taken; after that no new one is made.
        if (!noticeGiven_ && notice_.isEmpty())
            notice_ = QStringLiteral("The folder of %1 does not support file locks (injected).")
                          .arg(path);
        return LockOutcome{LockOutcome::Unsupported, nullptr};
    }
    return inner_.lock(path, mode);
}

QString FaultFileSystem::takeLockNotice() {
    if (notice_.isEmpty())
        return inner_.takeLockNotice();
    noticeGiven_ = true;
    return std::exchange(notice_, QString());
}

Result<NewFile> FaultFileSystem::createTemporary(const QString& target) {
    if (shouldFail(QStringLiteral("create ") + target))
        return Failure{injected};
    Result<NewFile> made = inner_.createTemporary(target);
    if (!made)
        return Failure{made.error()};
    return NewFile{std::make_unique<FaultFileHandle>(*this, std::move(made->file), made->path),
                   made->path};
}

Result<bool> FaultFileSystem::renameIfAbsent(const QString& from, const QString& to) {
    // Logs the same verb as rename, and only the source path, so one failCalls entry hits both.
    if (shouldFail(QStringLiteral("rename ") + from))
        return Failure{injected};
    return inner_.renameIfAbsent(from, to);
}

Status FaultFileSystem::syncFolder(const QString& folder) {
    if (shouldFail(QStringLiteral("sync ") + folder))
        return Failure{injected};
    return inner_.syncFolder(folder);
}

Status FaultFileSystem::rename(const QString& from, const QString& to) {
    if (shouldFail(QStringLiteral("rename ") + from))
        return Failure{injected};
    return inner_.rename(from, to);
}

Status FaultFileSystem::remove(const QString& path) {
    if (shouldFail(QStringLiteral("remove ") + path))
        return Failure{injected};
    return inner_.remove(path);
}

} // namespace vb::test
