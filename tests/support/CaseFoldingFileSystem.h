#pragma once

#include "base/FileSystem.h"

#include <QDir>
#include <QFileInfo>

namespace vb::test {

// A file system that ignores case in file names, as Windows, SMB shares and
// macOS do, on top of a real one: a name that matches a file of its folder
// in another case opens, replaces and removes that file.
class CaseFoldingFileSystem final : public FileSystem {
public:
    explicit CaseFoldingFileSystem(FileSystem& inner) : inner_(inner) {}

    // The path under the name its folder holds in any case; as given when
    // none matches.
    static QString folded(const QString& path) {
        const QFileInfo info(path);
        const QDir folder = info.dir();
        for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                    QDir::NoDotAndDotDot))
            if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
                return folder.filePath(name);
        return path;
    }

    Result<std::unique_ptr<FileHandle>> open(const QString& path, OpenMode mode) override {
        return inner_.open(folded(path), mode);
    }
    Status rename(const QString& from, const QString& to) override {
        return inner_.rename(folded(from), folded(to));
    }
    Status remove(const QString& path) override { return inner_.remove(folded(path)); }
    bool exists(const QString& path) override { return inner_.exists(folded(path)); }
    Result<NewFile> createTemporary(const QString& target) override {
        return inner_.createTemporary(target);
    }
    Result<bool> renameIfAbsent(const QString& from, const QString& to) override {
        return inner_.renameIfAbsent(folded(from), folded(to));
    }
    Status syncFolder(const QString& folder) override { return inner_.syncFolder(folder); }
    Result<FolderId> folderId(const QString& folder) override { return inner_.folderId(folder); }
    Result<LockOutcome> lock(const QString& path, LockMode mode) override {
        return inner_.lock(folded(path), mode);
    }

private:
    FileSystem& inner_;
};

} // namespace vb::test
