/*
 * Converts the list of student names to and from its file, a header followed by each name's bytes
 * and an end mark, and reads or replaces that file in the shared folder. ReadStudentNames(),
 * WriteStudentNames() and AddStudentName() take the lock first and then call ReadNames() or
 * ReplaceNames(), which take none. That lets AddStudentName() read, merge and write under one
 * exclusive lock. A list is turned into bytes in full before the file is replaced, so a name that
 * cannot be stored stops the save beforehand.
 */
#include "students/NamesFile.h"

#include "base/FileSystem.h"
#include "base/SaveIntent.h"
#include "library/CodePage.h"
#include "students/DataFiles.h"

#include <algorithm>

namespace vb {

// Tests the trimmed text and reports the first character that fails. Blank text passes, so a
// caller that needs a name has to test for that itself.
Status CheckStudentName(const QString& typed) {
    const QString name = typed.trimmed();
    if (name.size() > RecordNameWidth)
        return Failure{QStringLiteral("A name can have at most %1 characters, since a saved test "
                                      "score holds no more. \"%2\" has %3.")
                           .arg(RecordNameWidth)
                           .arg(name)
                           .arg(name.size())};
    for (QChar c : name) {
        // Windows-1252 has no place for ł, which is reported as U+0142. A tab inside the name is
        // reported as U+0009 with nothing between the quotes, since it cannot be shown.
        if (!c.isPrint() || Windows1252Byte(c) < 0)
            return Failure{QStringLiteral("A name cannot hold the character \"%1\" (U+%2). "
                                          "Please type the name without it.")
                               .arg(c.isPrint() ? QString(c) : QString())
                               .arg(c.unicode(), 4, 16, QLatin1Char('0'))};
    }
    return {};
}

// Gives the last match, as the loop does not stop at the first, or -1 for none. With "Ann", "Bob"
// and "ANN " listed, " ann" gives 2.
int FindDuplicateName(const QStringList& list, const QString& typed) {
    const QString key = typed.trimmed().toUpper();
    int found = -1;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].trimmed().toUpper() == key)
            found = i;
    return found;
}

// The list must already be in the order of SortedAsDialogs(), or the search lands anywhere.
// Entries before lo never sort after name, and those from hi on do. For "bob" in Ann, Bob, Cid:
// mid 1 moves lo to 2, mid 2 moves hi to 2, and the result is 2, behind the equal entry. An empty
// list gives 0.
int SortedInsertPosition(const QStringList& list, const QString& name) {
    // Binary search for the first entry that sorts after name.
    int lo = 0;
    int hi = static_cast<int>(list.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (QString::compare(list[mid], name, Qt::CaseInsensitive) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

QStringList ParseStudentNames(const QByteArray& file) {
    QStringList names;
    // The header is skipped without being compared. A file no longer than the header, such as one
    // just created empty, gives an empty list.
    qsizetype start = NamesHeaderSize;
    while (start < file.size()) {
        const qsizetype end = file.indexOf(NameEnd, start);
        if (end < 0)
            break; // bytes after the last end mark belong to no name
        names.append(NameBytesToText(file.mid(start, end - start)));
        // Steps over the one-byte end mark. Two marks in a row therefore yield an entry made from
        // no bytes, which is kept in the list.
        start = end + 1;
    }
    return names;
}

Result<QByteArray> StudentNamesBytes(const QStringList& names) {
    QByteArray file(NamesHeader);
    for (const QString& name : names) {
        QByteArray bytes;
        const QString trimmed = name.trimmed();
        // An end mark inside a name would make ParseStudentNames() read it back as two names. One
        // bad name fails the whole list.
        if (!NameTextToBytes(trimmed, bytes) || bytes.contains(NameEnd))
            return Failure{
                QStringLiteral("The name \"%1\" cannot be stored in the names file.").arg(trimmed)};
        file.append(bytes);
        file.append(NameEnd);
    }
    // Every reader would refuse a larger file.
    if (file.size() > MaxNamesFileSize)
        return Failure{QStringLiteral("The list holds more names than a names file can (at most "
                                      "%1 names of %2 characters).")
                           .arg(MaxStudentNames)
                           .arg(RecordNameWidth)};
    return file;
}

namespace {

// Refuses a names file larger than any names file can be, before it is read.
Status CheckNamesFileSize(FileHandle& file, const QString& path) {
    const qint64 size = file.size();
    // A file of exactly the maximum size passes, matching the limit in StudentNamesBytes(), so
    // what that builds can be read back.
    if (size <= MaxNamesFileSize)
        return {};
    return Failure{QStringLiteral("%1 is %2 bytes long, more than a names file of %3 names can "
                                  "be; it was not read.")
                       .arg(ShownPath(path))
                       .arg(size)
                       .arg(MaxStudentNames)};
}

// Gives the names as StudentNamesBytes() stores them, so that a caller can be handed the list
// without reading the file again.
QStringList TrimmedNames(const QStringList& names) {
    QStringList trimmed;
    trimmed.reserve(names.size());
    for (const QString& name : names)
        trimmed.append(name.trimmed());
    return trimmed;
}

// The names of a names file, read without a lock of its own; a missing file
// is created empty.
Result<QStringList> ReadNames(FileSystem& fs, const QString& path) {
    const Result<QByteArray> bytes = ReadNamesBytes(fs, path);
    if (!bytes)
        return Failure{bytes.error()};
    return ParseStudentNames(*bytes);
}

// Replaces the names file, without a lock of its own.
Status ReplaceNames(FileSystem& fs, const QString& folder, const QStringList& names) {
    const QString notSaved = QStringLiteral("\r\n\r\nThe list of names was not saved.");
    const Result<QByteArray> content = StudentNamesBytes(names);
    if (!content)
        return Failure{content.error() + notSaved};
    const Status replaced = ReplaceFile(fs, NamesFilePath(folder), *content);
    if (!replaced)
        return Failure{replaced.error() + notSaved};
    return {};
}

} // namespace

// Takes no lock, so the caller must hold one for as long as it relies on the bytes.
Result<QByteArray> ReadNamesBytes(FileSystem& fs, const QString& path) {
    const bool existed = fs.exists(path);
    // ReadWrite is used for a missing file because opening for reading alone would not create it.
    auto file = fs.open(path, existed ? OpenMode::Read : OpenMode::ReadWrite);
    if (!file)
        return Failure{(existed ? QStringLiteral("Could not open %1: %2")
                                : QStringLiteral("Could not create %1: %2"))
                           .arg(ShownPath(path), file.error())};
    // Done before ReadOpenFile(), so that an oversized file is not loaded into memory.
    if (const Status fits = CheckNamesFileSize(**file, path); !fits) {
        (*file)->close();
        return Failure{fits.error()};
    }
    Result<QByteArray> bytes = ReadOpenFile(**file, path);
    (*file)->close();
    return bytes;
}

// Uses the comparison that SortedInsertPosition() searches by; the two must change together. The
// sort is stable, so names differing only in case keep their order: bob, Ann, Bob becomes Ann,
// bob, Bob.
QStringList SortedAsDialogs(QStringList names) {
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

// The names come in file order, not sorted.
FileResult<QStringList> ReadStudentNames(FileSystem& fs, const QString& folder) {
    const QString path = NamesFilePath(folder);
    const FileResult<HeldLock> held = LockSharedFolderFile(fs, path, LockMode::Shared, QString());
    if (!held)
        return Failure{held.error()};
    Result<QStringList> names = ReadNames(fs, path);
    if (!names)
        return Failure{names.error()};
    return std::move(*names);
}

FileResult<QByteArray> ReadStudentNamesFile(FileSystem& fs, const QString& folder) {
    const QString path = NamesFilePath(folder);
    const FileResult<SharedReadFile> opened =
        OpenSharedForReading(fs, path, NamesHeader, NamesHeaderSize);
    if (!opened)
        return Failure{opened.error()};
    FileHandle& file = *opened->file;
    if (const Status fits = CheckNamesFileSize(file, path); !fits) {
        file.close();
        return Failure{fits.error()};
    }
    Result<QByteArray> bytes = ReadOpenFile(file, path);
    // Closed before the result is looked at, so that a failed read closes the file too.
    file.close();
    if (!bytes)
        return Failure{bytes.error()};
    return std::move(*bytes);
}

// Stores the list in the order given and does not merge it with the names in the file: a name
// missing from the list is gone afterwards. AddStudentName() is the routine that keeps names added
// elsewhere.
FileStatus WriteStudentNames(FileSystem& fs, const QString& folder, const QStringList& names) {
    const FileResult<HeldLock> held =
        LockSharedFolderFile(fs, NamesFilePath(folder), LockMode::Exclusive,
                             QStringLiteral("\r\n\r\nThe list of names was not saved."));
    if (!held)
        return Failure{held.error()};
    const Status written = ReplaceNames(fs, folder, names);
    if (!written)
        return Failure{written.error()};
    return {};
}

// Reads no names; the work with the header and minLength is left to OpenSharedForReading(), and
// the file is closed at once.
FileStatus EnsureNamesHeader(FileSystem& fs, const QString& folder, qint64 minLength) {
    const FileResult<SharedReadFile> opened =
        OpenSharedForReading(fs, NamesFilePath(folder), NamesHeader, minLength);
    if (!opened)
        return Failure{opened.error()};
    opened->file->close();
    return {};
}

// The lock is held from the read to the replacement, so no other computer that takes it can add a
// name in between and have it overwritten.
FileResult<AddedName> AddStudentName(FileSystem& fs, const QString& folder, const QString& typed) {
    const QString notAdded =
        QStringLiteral("\r\n\r\nThe name %1 was not added.").arg(typed.trimmed());
    const QString path = NamesFilePath(folder);
    const FileResult<HeldLock> held = LockSharedFolderFile(fs, path, LockMode::Exclusive, notAdded);
    if (!held)
        return Failure{held.error()};
    // The file as it stands now, with names added elsewhere meanwhile.
    const Result<QStringList> names = ReadNames(fs, path);
    if (!names)
        return Failure{names.error() + notAdded};
    AddedName added;
    // A duplicate is a success with the flag set, not a failure: the file is not rewritten, and
    // the names are returned in file order.
    if (FindDuplicateName(*names, typed) >= 0) {
        added.names = *names;
        added.duplicate = true;
        return added;
    }
    // The file may hold names in any order, while the insert position below comes from a binary
    // search. The sorted order is then what gets saved.
    QStringList list = SortedAsDialogs(*names);
    list.insert(SortedInsertPosition(list, typed), typed);
    const Status written = ReplaceNames(fs, folder, list);
    if (!written)
        return Failure{written.error()};
    added.names = TrimmedNames(list);
    return added;
}

} // namespace vb
