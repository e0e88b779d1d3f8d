// The names file reader on any bytes, and the round trip of its names
// through the writer: write, read again gives the names without outer blanks.

#include "FuzzCheck.h"
#include "MemoryFileSystem.h"
#include "students/NamesFile.h"

#include <cstdint>

using namespace vb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList parsed = ParseStudentNames(bytes);
    FUZZ_CHECK(parsed.size() <= bytes.count(NameEnd));

    const QString folder = QStringLiteral("data");
    fuzz::MemoryFileSystem fs;
    fs.files.insert(NamesFilePath(folder), bytes);
    const Result<QStringList> read = ReadStudentNames(fs, folder);
    FUZZ_CHECK(read.ok());
    const QStringList& names = *read;
    FUZZ_CHECK(names == parsed);
    FUZZ_CHECK(fs.files.value(NamesFilePath(folder)) == bytes);

    // The rules the dialogs apply to every name.
    QStringList sorted;
    for (const QString& name : names) {
        (void)CheckStudentName(name);
        const int dup = FindDuplicateName(sorted, name);
        FUZZ_CHECK(dup >= -1 && dup < sorted.size());
        const int at = SortedInsertPosition(sorted, name);
        FUZZ_CHECK(at >= 0 && at <= sorted.size());
        sorted.insert(at, name);
    }

    // Every name read back from a file can be written again.
    const Status written = WriteStudentNames(fs, folder, names);
    FUZZ_CHECK(NoTemporaryFile(fs));
    FUZZ_CHECK(written.ok());
    const Result<QStringList> again = ReadStudentNames(fs, folder);
    FUZZ_CHECK(again.ok());
    QStringList expected;
    for (const QString& name : names)
        expected << name.trimmed();
    FUZZ_CHECK(*again == expected);

    // A header is added only where it is missing.
    fs.files.insert(NamesFilePath(folder), bytes);
    FUZZ_CHECK(EnsureNamesHeader(fs, folder, 5).ok());
    const QByteArray after = fs.files.value(NamesFilePath(folder));
    if (bytes.size() < 5)
        FUZZ_CHECK(after.startsWith(NamesHeader));
    else
        FUZZ_CHECK(after == bytes);
    return 0;
}
