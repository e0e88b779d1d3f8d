// The header check of a library: any bytes give a header or "not a library",
// and every number field read back through the writer's format is the same.

#include "FuzzCheck.h"
#include "MemoryFileSystem.h"
#include "library/LibraryFile.h"

#include <cstdint>

using namespace vb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const HeaderResult parsed = ParseLibraryHeader(bytes);
    FUZZ_CHECK(parsed || parsed.error().kind == HeaderError::NotALibrary);
    if (size < static_cast<size_t>(HeaderSize))
        FUZZ_CHECK(!parsed);

    // Reading from a file gives the same answer as parsing its bytes.
    fuzz::MemoryFileSystem fs;
    fs.files.insert(QStringLiteral("L.DAT"), bytes);
    const HeaderResult read = ReadLibraryHeader(fs, QStringLiteral("L.DAT"));
    FUZZ_CHECK(read.ok() == parsed.ok());

    if (!parsed)
        return 0;
    const LibraryHeader& h = *parsed;
    FUZZ_CHECK(*read == h);
    // One letter in upper case may become two ("ß" gives "SS").
    FUZZ_CHECK(h.LanguageName.size() <= 8);
    FUZZ_CHECK(h.CreationDate.size() == 8);
    for (int count :
         {h.TotalCount, h.NounCount, h.VerbCount, h.MiscCount, h.ConjCount, h.PhraseCount}) {
        FUZZ_CHECK(count >= -99 && count <= 999);
        const QByteArray field = NumberField(count, 3);
        FUZZ_CHECK(field.size() == 3);
        FUZZ_CHECK(NumberFieldValue(field.constData(), 3) == count);
    }
    for (int start : {h.NounStart, h.VerbStart, h.MiscStart, h.ConjStart, h.PhraseStart}) {
        FUZZ_CHECK(start >= -99999 && start <= 999999);
        const QByteArray field = NumberField(start, 6);
        FUZZ_CHECK(NumberFieldValue(field.constData(), 6) == start);
    }
    return 0;
}
