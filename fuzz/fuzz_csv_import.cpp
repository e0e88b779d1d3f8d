// The CSV reader of verbanto-lib and its import on any bytes: a row written
// back as CSV reads as the same fields, and an import that goes through
// exports the same entries (without the blanks around texts).

#include "FuzzCheck.h"
#include "MemoryFileSystem.h"
#include "library/Csv.h"
#include "library/LibraryTool.h"

#include <QDate>
#include <cstdint>

using namespace vb;

namespace {

QString trimmedBlanks(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.mid(from, to - from);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const CsvResult csv = ParseCsv(bytes);
    if (!csv) {
        FUZZ_CHECK(csv.error().line >= 1);
    } else {
        int line = 0;
        for (const CsvRow& row : *csv) {
            FUZZ_CHECK(row.line > line);
            line = row.line;
            FUZZ_CHECK(!row.fields.isEmpty());
            if (row.fields == QStringList{QString()})
                continue; // written back it is an empty line, which is skipped
            if (row.fields.first().startsWith(QChar(0xFEFF)))
                continue; // at the start of a file it reads as a byte-order mark
            const CsvResult again = ParseCsv(CsvRecord(row.fields));
            FUZZ_CHECK(again.ok());
            FUZZ_CHECK(again->size() == 1);
            FUZZ_CHECK(again->first().fields == row.fields);
        }
    }

    // Import into a new library, as words and as conjugations.
    for (const char* category : {"nouns", "conj"}) {
        fuzz::MemoryFileSystem fs;
        const QDate today(2026, 12, 16);
        const ToolResult made = RunLibraryTool({"new", "L.DAT", "Spanish"}, fs, today);
        FUZZ_CHECK(made.status == 0);
        const QByteArray library = fs.files.value("L.DAT");
        fs.files.insert("IN.CSV", bytes);
        const ToolResult imported =
            RunLibraryTool({"import", "L.DAT", category, "IN.CSV"}, fs, today);
        FUZZ_CHECK(NoTemporaryFile(fs));
        if (imported.status != 0) {
            FUZZ_CHECK(!imported.err.isEmpty());
            FUZZ_CHECK(fs.files.value("L.DAT") == library);
            continue;
        }
        FUZZ_CHECK(csv.ok() && !csv->isEmpty());
        const ToolResult exported = RunLibraryTool({"export", "L.DAT", category}, fs, today);
        FUZZ_CHECK(exported.status == 0);
        const CsvResult back = ParseCsv(exported.out);
        FUZZ_CHECK(back.ok());
        FUZZ_CHECK(back->size() == csv->size());
        for (qsizetype i = 1; i < csv->size(); ++i) {
            QStringList expected;
            for (const QString& field : csv->at(i).fields)
                expected << trimmedBlanks(field);
            FUZZ_CHECK(back->at(i).fields == expected);
        }
    }
    return 0;
}
