/*
 * Paths map straight to byte arrays in one map, which a fuzz target fills before a run and
 * compares afterwards. Opening a path or creating a temporary file hands out a handle that keeps
 * the path and its own position, not the bytes. Reads and writes go through the map each time, so
 * a change made by one handle is at once seen by others on that path. The closing helper looks for
 * leftovers by the suffix that temporary names get.
 */
#pragma once

// A file system held in memory, so that a fuzz target can serve its input as
// a file and see what the core writes without touching the disk.

#include "base/FileSystem.h"

#include <QMap>
#include <memory>

namespace vb::fuzz {

class MemoryFileSystem final : public FileSystem {
public:
    QMap<QString, QByteArray> files;

    Result<std::unique_ptr<FileHandle>> open(const QString& path, OpenMode mode) override {
        if (path.isEmpty())
            return Failure{QStringLiteral("No file name was given.")};
        if (!files.contains(path)) {
            // Only Read needs an existing file; other modes create an empty one.
            if (mode == OpenMode::Read)
                return Failure{QStringLiteral("No such file")};
            files.insert(path, QByteArray());
        }
        if (mode == OpenMode::Truncate)
            files[path].clear();
        return std::unique_ptr<FileHandle>(std::make_unique<Handle>(*this, path));
    }
    Status rename(const QString& from, const QString& to) override {
        if (!files.contains(from))
            return Failure{QStringLiteral("No such file")};
        // An existing target is replaced. The entry is taken out before the target is looked up,
        // so renaming a path to itself keeps its bytes.
        files[to] = files.take(from);
        return {};
    }
    Status remove(const QString& path) override {
        if (files.remove(path) == 0)
            return Failure{QStringLiteral("No such file")};
        return {};
    }
    bool exists(const QString& path) override { return files.contains(path); }
    Result<NewFile> createTemporary(const QString& target) override {
        QString name;
        // The counter is never reset, so a removed name is not given out again: L.DAT gives
        // L.DAT.1.tmp, then L.DAT.2.tmp.
        do
            name = target + QStringLiteral(".%1.tmp").arg(++made_);
        while (files.contains(name));
        files.insert(name, QByteArray());
        return NewFile{std::make_unique<Handle>(*this, name), name};
    }
    Result<bool> renameIfAbsent(const QString& from, const QString& to) override {
        // A taken target is an answer, not a failure, and leaves both files as they are.
        if (files.contains(to))
            return false;
        if (const Status renamed = rename(from, to); !renamed)
            return Failure{renamed.error()};
        return true;
    }
    Status syncFolder(const QString&) override { return {}; }
    // One folder: every path is in it.
    Result<FolderId> folderId(const QString&) override { return FolderId{}; }

private:
    int made_ = 0;
    class Handle final : public FileHandle {
    public:
        Handle(MemoryFileSystem& fs, QString path) : fs_(fs), path_(std::move(path)) {}
        qint64 size() override { return bytes().size(); }
        bool seek(qint64 pos) override {
            if (pos < 0)
                return false;
            pos_ = pos;
            return true;
        }
        qint64 read(char* data, qint64 maxSize) override {
            const QByteArray& b = bytes();
            // At position 8 of 10 bytes, a request for 5 gives 2; at position 12 the difference is
            // -2, which becomes 0.
            const qint64 n = qBound<qint64>(0, b.size() - pos_, maxSize);
            if (n > 0)
                memcpy(data, b.constData() + pos_, static_cast<size_t>(n));
            pos_ += n;
            return n;
        }
        bool write(const char* data, qint64 size) override {
            QByteArray& b = bytes();
            // Writing 2 bytes at position 6 of a 4-byte file grows it to 8, with zeros at 4 and 5.
            if (b.size() < pos_ + size)
                b.resize(pos_ + size, '\0');
            if (size > 0)
                memcpy(b.data() + pos_, data, static_cast<size_t>(size));
            pos_ += size;
            return true;
        }
        bool flush() override { return true; }
        bool truncate(qint64 size) override {
            bytes().resize(size, '\0');
            return true;
        }
        void close() override {}
        QString error() const override { return QString(); }

    private:
        // Looking up a missing path inserts it, so using a handle after its file was renamed or
        // removed brings the old path back empty.
        QByteArray& bytes() { return fs_.files[path_]; }
        // The file system must outlive its handles.
        MemoryFileSystem& fs_;
        QString path_;
        qint64 pos_ = 0;
    };
};

// True when no temporary file (createTemporary's) is left.
inline bool NoTemporaryFile(const MemoryFileSystem& fs) {
    for (auto name = fs.files.keyBegin(); name != fs.files.keyEnd(); ++name)
        if (name->endsWith(QLatin1String(".tmp")))
            return false;
    return true;
}

} // namespace vb::fuzz
