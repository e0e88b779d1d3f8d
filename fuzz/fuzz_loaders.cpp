// The four entry loaders on any file, and the round trip of a category
// through the writer: load, save, load again gives the same entries.
//
// When the input has a library header, each category is read from the start
// and count the header gives. Otherwise the first three bytes choose the
// count and the 16-bit start, and the rest follows a new library's header.

#include "FuzzCheck.h"
#include "MemoryFileSystem.h"
#include "base/AppState.h"
#include "library/LibraryFile.h"
#include "library/LibraryWriter.h"
#include "library/Loaders.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

using namespace vb;

namespace {

const QString Path = QStringLiteral("L.DAT");

// The header of a new French library.
const QByteArray NewLibraryHeader =
    QByteArray("Verbanto Language Teacher\r\nLibrary File.\n\r\x1a") +
    QByteArray("FRENCH").leftJustified(84, ' ') +
    QByteArray("  0\x02  0\x02  0\x02  0\x02  0\x02  0", 23) +
    QByteArray("\x00"
               "20261216\x01",
               10) +
    QByteArray("   245\x03   247\x03   249\x03   251\x03   254\x03\x01");

bool hasSeparator(const QString& text) {
    return text.contains(QChar(1)) || text.contains(QChar(2));
}

// Runs all four loaders on one category and checks what they promise.
void loadAll(const CategorySpan& span, fuzz::MemoryFileSystem& fs) {
    const int count = span.count;
    const QString& path = Path;
    const auto words = LoadWordEntries(path, span, fs);
    if (words) {
        FUZZ_CHECK(count > 0 && count <= MaxEntries);
        FUZZ_CHECK(words->size() <= static_cast<size_t>(count));
        for (const WordPair& w : *words)
            FUZZ_CHECK(!hasSeparator(w.English) && !hasSeparator(w.Foreign));
    } else {
        FUZZ_CHECK(!words.error().isEmpty());
    }
    if (const auto edit = LoadWordEntriesForEdit(path, span, fs)) {
        if (count > 0)
            FUZZ_CHECK(words && edit->size() == words->size());
        else
            FUZZ_CHECK(edit->empty());
    }
    const auto verbs = LoadConjugationEntries(path, span, fs);
    if (verbs) {
        FUZZ_CHECK(count > 0 && count <= MaxEntries);
        FUZZ_CHECK(verbs->size() <= static_cast<size_t>(count));
    } else {
        FUZZ_CHECK(!verbs.error().isEmpty());
    }
    if (const auto edited = LoadConjugationEntriesForEdit(path, span, fs))
        FUZZ_CHECK(edited->size() <= static_cast<size_t>(qMax(count, 0)));
}

// Loads a category as the builder does: its words, or its verbs.
Result<CategoryEntries> loadCategory(FileSystem& fs, const CategorySpan& span, bool conjugations) {
    CategoryEntries entries;
    if (conjugations) {
        auto verbs = LoadConjugationEntries(Path, span, fs);
        if (!verbs)
            return Failure{verbs.error()};
        entries.conjugations = std::move(*verbs);
    } else {
        auto words = LoadWordEntries(Path, span, fs);
        if (!words)
            return Failure{words.error()};
        entries.words = std::move(*words);
    }
    return entries;
}

QString trimmedBlanks(const QString& text) {
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from] == u' ')
        ++from;
    while (to > from && text[to - 1] == u' ')
        --to;
    return text.mid(from, to - from);
}

struct Category {
    const char* title;
    int LibraryHeader::*start;
    int LibraryHeader::*count;
    bool conjugations;
};

const Category Categories[5] = {
    {"Nouns", &LibraryHeader::NounStart, &LibraryHeader::NounCount, false},
    {"Verbs", &LibraryHeader::VerbStart, &LibraryHeader::VerbCount, false},
    {"Misc.", &LibraryHeader::MiscStart, &LibraryHeader::MiscCount, false},
    {"Verb Conj.", &LibraryHeader::ConjStart, &LibraryHeader::ConjCount, true},
    {"Phrases", &LibraryHeader::PhraseStart, &LibraryHeader::PhraseCount, false},
};

// Loads one category, saves it back and loads it again.
void roundTrip(const QByteArray& bytes, const LibraryHeader& h, const Category& c) {
    fuzz::MemoryFileSystem fs;
    fs.files.insert(Path, bytes);
    auto s = std::make_unique<AppState>();
    s->Library.LibraryPath = Path;
    s->Library.Header = h;
    const CategorySpan span{h.*c.count, static_cast<std::int16_t>(h.*c.start)};
    Result<CategoryEntries> loaded = loadCategory(fs, span, c.conjugations);
    if (!loaded)
        return;
    if (h.*c.start > MaxStartPosition)
        return; // the category cannot be opened; the loader read a wrapped start

    // What a save must store: the entries read, blanks around texts removed,
    // conjugations without an infinitive left out.
    QList<QStringList> expected;
    if (c.conjugations) {
        for (const ConjugationEntry& e : loaded->conjugations) {
            if (trimmedBlanks(e.Infinitive).isEmpty())
                continue;
            QStringList texts;
            for (int t = 0; t < 7; ++t)
                texts << trimmedBlanks(e.text(t));
            expected << texts;
        }
    } else {
        for (const WordPair& w : loaded->words)
            expected << QStringList{trimmedBlanks(w.English), trimmedBlanks(w.Foreign)};
    }

    loaded->title = QString::fromLatin1(c.title);
    const Result<int> written = SaveLibrary(*s, fs, *loaded);
    FUZZ_CHECK(NoTemporaryFile(fs));
    if (!written) {
        FUZZ_CHECK(fs.files.value(Path) == bytes);
        return;
    }
    FUZZ_CHECK(*written == expected.size());

    const QByteArray saved = fs.files.value(Path);
    const HeaderResult again = ParseLibraryHeader(saved);
    FUZZ_CHECK(again.ok());
    FUZZ_CHECK((*again).*c.start == h.*c.start);
    FUZZ_CHECK((*again).*c.count == expected.size());
    // The head copy turns DOS bytes into Windows-1252 ones; a date of
    // digits stays as it is.
    bool asciiDate = true;
    for (char b : h.CreationDate)
        asciiDate = asciiDate && static_cast<unsigned char>(b) < 128;
    if (asciiDate)
        FUZZ_CHECK(again->CreationDate == h.CreationDate);

    if (expected.isEmpty())
        return;
    const CategorySpan savedSpan{static_cast<int>(expected.size()),
                                 static_cast<std::int16_t>(h.*c.start)};
    const Result<CategoryEntries> reloaded = loadCategory(fs, savedSpan, c.conjugations);
    FUZZ_CHECK(reloaded.ok());
    const size_t count = c.conjugations ? reloaded->conjugations.size() : reloaded->words.size();
    FUZZ_CHECK(count == static_cast<size_t>(expected.size()));
    for (int i = 0; i < expected.size(); ++i) {
        QStringList texts;
        if (c.conjugations) {
            for (int t = 0; t < 7; ++t)
                texts << reloaded->conjugations[static_cast<size_t>(i)].text(t);
        } else {
            const WordPair& w = reloaded->words[static_cast<size_t>(i)];
            texts << w.English << w.Foreign;
        }
        FUZZ_CHECK(texts == expected[i]);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const HeaderResult header = ParseLibraryHeader(input);
    fuzz::MemoryFileSystem fs;

    if (!header) {
        if (size < 3)
            return 0;
        // The loaders read only what has a library header.
        QByteArray file = NewLibraryHeader + input.mid(3);
        fs.files.insert(Path, file);
        loadAll({static_cast<int>(data[0]) % 110 - 3,
                 static_cast<std::int16_t>((data[1] << 8) | data[2])},
                fs);
        return 0;
    }

    fs.files.insert(Path, input);
    for (const Category& c : Categories) {
        loadAll({(*header).*c.count, static_cast<std::int16_t>((*header).*c.start)}, fs);
    }
    FUZZ_CHECK(fs.files.value(Path) == input);
    for (const Category& c : Categories)
        roundTrip(input, *header, c);
    return 0;
}
