/*
 * Vets the name typed for a new library and finds out whether its file is free to take.
 * CheckNewLibraryName trims and measures the text, then leaves the character and device name rules
 * to IsPlainFileName. Both file checks end in whatItHolds, which judges by size alone; they differ
 * in the open mode they pass.
 */
#include "library/NewLibraryName.h"

#include "base/FileSystem.h"
#include "base/TextRules.h"

namespace vb {

namespace {

constexpr int MaxNameLength = 8;

// Only the part before the first dot counts, in upper case: "com1.lib" gives COM1 and is refused,
// while "COM10" has five characters and passes.
bool IsReservedDeviceName(const QString& name) {
    // Windows reserves these names whatever extension follows them.
    const QString base = name.section(QLatin1Char('.'), 0, 0).toUpper();
    static const char* const fixed[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* reserved : fixed)
        if (base == QLatin1String(reserved))
            return true;
    if (base.size() == 4 &&
        (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT"))))
        return base[3].isDigit();
    return false;
}

Result<NewLibraryFile> whatItHolds(FileSystem& fs, const QString& path, OpenMode mode) {
    auto file = fs.open(path, mode);
    if (!file)
        return Failure{file.error()};
    // The size is taken while the handle is still open; 10 bytes count as usable, 11 as an
    // existing library.
    const qint64 size = (*file)->size();
    (*file)->close();
    return size > EmptyFileLimit ? NewLibraryFile::Existing : NewLibraryFile::Usable;
}

} // namespace

bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 32 || c.unicode() == 127 || !c.isPrint())
            return false;
        if (QStringLiteral("<>:\"/\\|?*").contains(c))
            return false;
    }
    if (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        return false;
    return !IsReservedDeviceName(name);
}

Result<QString, BadLibraryName> CheckNewLibraryName(const QString& typed) {
    const QString name = TrimBlanks(typed);
    // Measured after trimming and with any extension: "WEEK7.AB" just fits with 8.
    if (name.isEmpty() || name.size() > MaxNameLength)
        return Failure{BadLibraryName{BadLibraryName::Missing, name}};
    if (!IsPlainFileName(name))
        return Failure{BadLibraryName{BadLibraryName::Invalid, name}};
    return name;
}

Result<NewLibraryFile> OpenNewLibraryFile(FileSystem& fs, const QString& path) {
    return whatItHolds(fs, path, OpenMode::ReadWrite);
}

Result<NewLibraryFile> CheckNewLibraryFile(FileSystem& fs, const QString& path) {
    // Answered before any open, so that a missing file is not reported as a failure.
    if (!fs.exists(path))
        return NewLibraryFile::Usable;
    return whatItHolds(fs, path, OpenMode::Read);
}

QString LibraryNotCreatedText(const QString& path, const QString& reason) {
    return path + QStringLiteral(" could not be created: ") + reason;
}

} // namespace vb
