#include "library/Loaders.h"

#include "base/AppState.h"
#include "base/FileSystem.h"
#include "library/CodePage.h"
#include "library/LibraryFile.h"

#include <QDir>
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
Result<std::unique_ptr<FileHandle>> openLibrary(const AppState& state, FileSystem& fs) {
    const QString& path = state.Library.LibraryPath;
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
Status refuseLayout(const AppState& state) {
    const TestState& t = state.Test;
    if (t.EntryCount > MaxEntries)
        return Failure{QStringLiteral("The library's header gives %1 entries for a category; "
                                      "a category holds at most %2.")
                           .arg(t.EntryCount)
                           .arg(MaxEntries)};
    if (t.CategoryStart < 1)
        return Failure{
            QStringLiteral("The library's header gives a section position outside 1 to %1.")
                .arg(MaxStartPosition)};
    return {};
}

Result<int> readWords(AppState& state, FileSystem& fs, QStringList* foreignTexts) {
    auto opened = openLibrary(state, fs);
    if (!opened)
        return Failure{opened.error()};
    TestState& t = state.Test;
    int read = 0;
    bool english = true;
    const Status cut = cutTexts(
        **opened, state.Library.LibraryPath, t.CategoryStart,
        [&]() -> QString& {
            WordPair& slot = t.Words[static_cast<size_t>(read)];
            return english ? slot.English : slot.Foreign;
        },
        [&]() {
            if (!english) {
                if (foreignTexts)
                    foreignTexts->append(t.Words[static_cast<size_t>(read)].Foreign);
                ++read;
            }
            english = !english;
            return read < t.EntryCount;
        });
    (*opened)->close();
    if (!cut)
        return Failure{cut.error()};
    return read;
}

Result<int> readConjugations(AppState& state, FileSystem& fs) {
    auto opened = openLibrary(state, fs);
    if (!opened)
        return Failure{opened.error()};
    TestState& t = state.Test;
    int read = 0;
    if (t.EntryCount <= 0) {
        (*opened)->close();
        return read;
    }
    // The next entry begins at the separator after its first text, so after
    // the last form one more (empty) text lands in slot EntryCount.
    int part = -1;
    const Status cut = cutTexts(
        **opened, state.Library.LibraryPath, t.CategoryStart,
        [&]() -> QString& {
            if (++part > 6) {
                ++read;
                part = 0;
            }
            return t.Conjugations[static_cast<size_t>(read)].text(part);
        },
        [&]() { return read < t.EntryCount; });
    (*opened)->close();
    if (!cut)
        return Failure{cut.error()};
    return read;
}

} // namespace

std::int16_t LoaderStart(int startPosition) {
    if (startPosition < 1 || startPosition > MaxStartPosition)
        return 0;
    return static_cast<std::int16_t>(startPosition);
}

Result<int> LoadWordEntries(AppState& state, FileSystem& fs) {
    if (state.Test.EntryCount <= 0)
        return Failure{QStringLiteral("The category holds no entries.")};
    if (const Status layout = refuseLayout(state); !layout)
        return Failure{layout.error()};
    return readWords(state, fs, nullptr);
}

Result<int> LoadConjugationEntries(AppState& state, FileSystem& fs) {
    if (state.Test.EntryCount <= 0)
        return Failure{QStringLiteral("The category holds no entries.")};
    if (const Status layout = refuseLayout(state); !layout)
        return Failure{layout.error()};
    return readConjugations(state, fs);
}

Result<QStringList> LoadWordEntriesForEdit(AppState& state, FileSystem& fs) {
    QStringList foreignTexts;
    if (state.Test.EntryCount <= 0)
        return foreignTexts;
    if (const Status layout = refuseLayout(state); !layout)
        return Failure{layout.error()};
    const Result<int> read = readWords(state, fs, &foreignTexts);
    if (!read)
        return Failure{read.error()};
    return foreignTexts;
}

Result<int> LoadConjugationEntriesForEdit(AppState& state, FileSystem& fs) {
    if (state.Test.EntryCount > 0) {
        if (const Status layout = refuseLayout(state); !layout)
            return Failure{layout.error()};
    }
    return readConjugations(state, fs);
}

} // namespace vb
