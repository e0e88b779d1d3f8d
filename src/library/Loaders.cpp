#include "library/Loaders.h"

#include "base/FileSystem.h"
#include "library/CodePage.h"
#include "library/LibraryFile.h"

#include <QDir>
#include <algorithm>
#include <array>

namespace vb {

namespace {

// The character shown for every stored byte.
std::array<QChar, 256> shownChars() {
    std::array<QChar, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[static_cast<size_t>(b)] =
            b < 128 ? QChar(b) : DosToAnsiChar(static_cast<unsigned char>(b));
    return table;
}

bool isSeparator(char b) {
    return b == 1 || b == 2;
}

// The shown text of stored bytes, written into `text`; an unshared text
// keeps its buffer, so reloading a category allocates little.
void convertInto(QString& text, const char* from, qsizetype size) {
    static const std::array<QChar, 256> shown = shownChars();
    text.resize(size);
    QChar* out = text.data();
    for (qsizetype i = 0; i < size; ++i)
        out[i] = shown[static_cast<unsigned char>(from[i])];
}

// Cuts the bytes of an open library after the category's start position
// into texts, reading a block at a time: `target` gives the text that the
// next one is stored in, `stored` is told that it was stored and returns
// false once enough entries are read. Only the category's bytes are read.
template <typename Target, typename Stored>
Status cutTexts(FileHandle& file, const QString& path, int start, Target target, Stored stored) {
    const auto readError = [&] {
        return Failure{QStringLiteral("Could not read %1: %2")
                           .arg(QDir::toNativeSeparators(path), file.error())};
    };
    // The byte at the start position is the last one before the section.
    if (start >= file.size())
        return {};
    if (!file.seek(start))
        return readError();
    constexpr qint64 BlockSize = 64 * 1024;
    QByteArray block(BlockSize, Qt::Uninitialized);
    QByteArray pending; // a text begun in an earlier block
    for (;;) {
        const qint64 got = file.read(block.data(), BlockSize);
        if (got < 0)
            return readError();
        if (got == 0)
            return {}; // the file ends inside a text; it is not stored
        const char* data = block.constData();
        qsizetype pos = 0;
        while (pos < got) {
            qsizetype end = pos;
            while (end < got && !isSeparator(data[end]))
                ++end;
            if (end == got) {
                pending.append(data + pos, end - pos);
                break;
            }
            if (pending.isEmpty()) {
                convertInto(target(), data + pos, end - pos);
            } else {
                pending.append(data + pos, end - pos);
                convertInto(target(), pending.constData(), pending.size());
                pending.resize(0);
            }
            pos = end + 1;
            if (!stored())
                return {};
        }
    }
}

// Opens the library for a loader, refusing one larger than any library can
// be before anything is read.
Result<std::unique_ptr<FileHandle>> openLibrary(const QString& path, FileSystem& fs) {
    if (path.isEmpty())
        return Failure{QStringLiteral("No library file was chosen.")};
    auto opened = fs.open(path, OpenMode::Read);
    if (!opened)
        return Failure{QStringLiteral("Could not open %1: %2")
                           .arg(QDir::toNativeSeparators(path), opened.error())};
    if (const Status size = CheckLibrarySize(path, (*opened)->size()); !size) {
        (*opened)->close();
        return Failure{size.error()};
    }
    return opened;
}

// Why a category cannot be read.
Status refuseLayout(CategorySpan span) {
    if (span.count > MaxEntries)
        return Failure{QStringLiteral("The library's header gives %1 entries for a category; "
                                      "a category holds at most %2.")
                           .arg(span.count)
                           .arg(MaxEntries)};
    if (span.start < 1)
        return Failure{
            QStringLiteral("The library's header gives a section position outside 1 to %1.")
                .arg(MaxStartPosition)};
    return {};
}

Result<std::vector<WordPair>> readWords(const QString& path, CategorySpan span, FileSystem& fs) {
    auto opened = openLibrary(path, fs);
    if (!opened)
        return Failure{opened.error()};
    // One pair more than the count: a pair cut short by the end of the file
    // is read into it and then dropped.
    std::vector<WordPair> words(static_cast<size_t>(std::max(span.count, 0)) + 1);
    int read = 0;
    bool english = true;
    const Status cut = cutTexts(
        **opened, path, span.start,
        [&]() -> QString& {
            WordPair& slot = words[static_cast<size_t>(read)];
            return english ? slot.English : slot.Foreign;
        },
        [&]() {
            if (!english)
                ++read;
            english = !english;
            return read < span.count;
        });
    (*opened)->close();
    if (!cut)
        return Failure{cut.error()};
    words.resize(static_cast<size_t>(read));
    return words;
}

Result<std::vector<ConjugationEntry>> readConjugations(const QString& path, CategorySpan span,
                                                       FileSystem& fs) {
    auto opened = openLibrary(path, fs);
    if (!opened)
        return Failure{opened.error()};
    std::vector<ConjugationEntry> verbs;
    if (span.count <= 0) {
        (*opened)->close();
        return verbs;
    }
    // The next entry begins at the separator after its first text, so after
    // the last form one more (empty) text lands in the entry after the
    // count, which is then dropped, as is an entry cut short.
    verbs.resize(static_cast<size_t>(span.count) + 1);
    int read = 0;
    int part = -1;
    const Status cut = cutTexts(
        **opened, path, span.start,
        [&]() -> QString& {
            if (++part > 6) {
                ++read;
                part = 0;
            }
            return verbs[static_cast<size_t>(read)].text(part);
        },
        [&]() { return read < span.count; });
    (*opened)->close();
    if (!cut)
        return Failure{cut.error()};
    verbs.resize(static_cast<size_t>(read));
    return verbs;
}

} // namespace

std::int16_t LoaderStart(int startPosition) {
    if (startPosition < 1 || startPosition > MaxStartPosition)
        return 0;
    return static_cast<std::int16_t>(startPosition);
}

Result<std::vector<WordPair>> LoadWordEntries(const QString& path, CategorySpan span,
                                              FileSystem& fs) {
    if (span.count <= 0)
        return Failure{QStringLiteral("The category holds no entries.")};
    if (const Status layout = refuseLayout(span); !layout)
        return Failure{layout.error()};
    return readWords(path, span, fs);
}

Result<std::vector<ConjugationEntry>> LoadConjugationEntries(const QString& path, CategorySpan span,
                                                             FileSystem& fs) {
    if (span.count <= 0)
        return Failure{QStringLiteral("The category holds no entries.")};
    if (const Status layout = refuseLayout(span); !layout)
        return Failure{layout.error()};
    return readConjugations(path, span, fs);
}

Result<std::vector<WordPair>> LoadWordEntriesForEdit(const QString& path, CategorySpan span,
                                                     FileSystem& fs) {
    if (span.count <= 0)
        return std::vector<WordPair>{};
    if (const Status layout = refuseLayout(span); !layout)
        return Failure{layout.error()};
    return readWords(path, span, fs);
}

Result<std::vector<ConjugationEntry>>
LoadConjugationEntriesForEdit(const QString& path, CategorySpan span, FileSystem& fs) {
    if (span.count > 0) {
        if (const Status layout = refuseLayout(span); !layout)
            return Failure{layout.error()};
    }
    return readConjugations(path, span, fs);
}

QStringList ForeignTexts(const std::vector<WordPair>& words) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(words.size()));
    for (const WordPair& w : words)
        texts.append(w.Foreign);
    return texts;
}

} // namespace vb
