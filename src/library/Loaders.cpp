#include "library/Loaders.h"

#include "app/AppState.h"
#include "app/FileSystem.h"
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

// Cuts the bytes after the category's start position into texts: `target`
// gives the text that the next one is stored in, `stored` is told that it
// was stored and returns false once enough entries are read.
template <typename Target, typename Stored>
void cutTexts(const QByteArray& file, int start, Target target, Stored stored) {
    const char* data = file.constData();
    const qsizetype size = file.size();
    // The byte at the start position is the last one before the section.
    qsizetype pos = start;
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && !isSeparator(data[end]))
            ++end;
        if (end == size)
            return; // the file ends inside a text; it is not stored
        convertInto(target(), data + pos, end - pos);
        pos = end + 1;
        if (!stored())
            return;
    }
}

// Why a category cannot be read, or an empty text.
QString refuseLayout(const AppState& state) {
    if (state.EntryCount > MaxEntries)
        return QStringLiteral("The library's header gives %1 entries for a category; "
                              "a category holds at most %2.")
            .arg(state.EntryCount)
            .arg(MaxEntries);
    if (state.CategoryStart < 1)
        return QStringLiteral("The library's header gives a section position outside 1 to %1.")
            .arg(MaxStartPosition);
    return QString();
}

QString readFile(const AppState& state, FileSystem& fs, QByteArray& file) {
    if (state.LibraryPath.isEmpty())
        return QStringLiteral("No library file was chosen.");
    return ReadWholeFile(fs, state.LibraryPath, file);
}

QString readWords(AppState& state, FileSystem& fs, QStringList* foreignTexts) {
    QByteArray file;
    QString error = readFile(state, fs, file);
    if (!error.isEmpty())
        return error;
    state.QuestionNumber = 0;
    bool english = true;
    cutTexts(
        file, state.CategoryStart,
        [&]() -> QString& {
            WordPair& slot = state.Words[static_cast<size_t>(state.QuestionNumber)];
            return english ? slot.English : slot.Foreign;
        },
        [&]() {
            if (!english) {
                if (foreignTexts)
                    foreignTexts->append(
                        state.Words[static_cast<size_t>(state.QuestionNumber)].Foreign);
                ++state.QuestionNumber;
            }
            english = !english;
            return state.QuestionNumber < state.EntryCount;
        });
    return QString();
}

QString readConjugations(AppState& state, FileSystem& fs) {
    QByteArray file;
    QString error = readFile(state, fs, file);
    if (!error.isEmpty())
        return error;
    state.QuestionNumber = 0;
    if (state.EntryCount <= 0)
        return QString();
    // The next entry begins at the separator after its first text, so after
    // the last form one more (empty) text lands in slot EntryCount.
    int part = -1;
    cutTexts(
        file, state.CategoryStart,
        [&]() -> QString& {
            if (++part > 6) {
                ++state.QuestionNumber;
                part = 0;
            }
            return state.Conjugations[static_cast<size_t>(state.QuestionNumber)].text(part);
        },
        [&]() { return state.QuestionNumber < state.EntryCount; });
    return QString();
}

} // namespace

std::int16_t LoaderStart(int startPosition) {
    if (startPosition < 1 || startPosition > MaxStartPosition)
        return 0;
    return static_cast<std::int16_t>(startPosition);
}

QString ReadWordEntries(AppState& state, FileSystem& fs) {
    if (state.EntryCount <= 0)
        return QStringLiteral("The category holds no entries.");
    const QString refused = refuseLayout(state);
    if (!refused.isEmpty())
        return refused;
    return readWords(state, fs, nullptr);
}

QString ReadConjugationEntries(AppState& state, FileSystem& fs) {
    if (state.EntryCount <= 0)
        return QStringLiteral("The category holds no entries.");
    const QString refused = refuseLayout(state);
    if (!refused.isEmpty())
        return refused;
    return readConjugations(state, fs);
}

bool LoadWordEntries(AppState& state, FileSystem& fs) {
    return ReadWordEntries(state, fs).isEmpty();
}

bool LoadConjugationEntries(AppState& state, FileSystem& fs) {
    return ReadConjugationEntries(state, fs).isEmpty();
}

bool LoadWordEntriesForEdit(AppState& state, FileSystem& fs, QStringList& foreignTexts) {
    if (state.EntryCount <= 0)
        return true;
    if (!refuseLayout(state).isEmpty())
        return false;
    return readWords(state, fs, &foreignTexts).isEmpty();
}

bool LoadConjugationEntriesForEdit(AppState& state, FileSystem& fs) {
    if (!refuseLayout(state).isEmpty() && state.EntryCount > 0)
        return false;
    return readConjugations(state, fs).isEmpty();
}

} // namespace vb
