#include "builder/BuilderRules.h"

#include "app/AppState.h"
#include "app/FileSystem.h"
#include "app/TextRules.h"
#include "library/LibraryWriter.h"

namespace vb {

namespace {

constexpr int MaxNameLength = 8;
// A file of more than this many bytes is taken for an existing library.
constexpr qint64 EmptyFileLimit = 10;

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

} // namespace

bool HoldsMoreThanBlanks(const QString& text) {
    return !TrimBlanks(text).isEmpty();
}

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

NewLibraryName CheckNewLibraryName(const QString& typed) {
    NewLibraryName result;
    result.name = TrimBlanks(typed);
    if (result.name.isEmpty() || result.name.size() > MaxNameLength)
        result.status = NewLibraryName::Missing;
    else if (!IsPlainFileName(result.name))
        result.status = NewLibraryName::Invalid;
    else
        result.status = NewLibraryName::Ok;
    return result;
}

NewLibraryFile OpenNewLibraryFile(FileSystem& fs, const QString& path, QString& error) {
    auto file = fs.open(path, OpenMode::ReadWrite, error);
    if (!file)
        return NewLibraryFile::OpenFailed;
    const qint64 size = file->size();
    file->close();
    return size > EmptyFileLimit ? NewLibraryFile::Existing : NewLibraryFile::Usable;
}

QString WordCountCaption(int count) {
    return QStringLiteral("Word Count=") + QString::number(count);
}

QString ConjugationCaption(int shown, int count) {
    return QStringLiteral("Verb Conjugation (%1 of %2)").arg(shown).arg(count);
}

double ListEditorFontPoints(const WordPair& entry) {
    const qsizetype length = entry.English.size() + entry.Foreign.size();
    if (length <= 24)
        return 18;
    if (length <= 50)
        return 12;
    return 8.25;
}

bool WordCategoryFull(int listedEntries) {
    return listedEntries > MaxEntries - 1;
}

void RemoveWordEntry(AppState& state, int index, int count) {
    if (index < 0 || index >= count || count > TableSlots)
        return;
    for (int i = index; i <= count - 2; ++i)
        state.Words[static_cast<size_t>(i)] = state.Words[static_cast<size_t>(i + 1)];
}

bool CategoryCountAndStart(const AppState& state, const QString& title, int& count, int& start) {
    if (title == QLatin1String("Nouns")) {
        count = state.NounCount;
        start = state.NounStart;
    } else if (title == QLatin1String("Verbs")) {
        count = state.VerbCount;
        start = state.VerbStart;
    } else if (title == QLatin1String("Misc.")) {
        count = state.MiscCount;
        start = state.MiscStart;
    } else if (title == QLatin1String("Verb Conj.")) {
        count = state.ConjCount;
        start = state.ConjStart;
    } else if (title == QLatin1String("Phrases")) {
        count = state.PhraseCount;
        start = state.PhraseStart;
    } else {
        return false;
    }
    return true;
}

void PrepareConjugationTable(AppState& state) {
    if (state.EntryCount != 0)
        return;
    state.EntryCount = 1;
    state.QuestionNumber = 0;
    state.Conjugations[0] = ConjugationEntry{};
}

bool AddConjugation(AppState& state) {
    if (state.EntryCount >= MaxEntries)
        return false;
    state.EntryCount += 1;
    state.QuestionNumber = state.EntryCount - 1;
    state.Conjugations[static_cast<size_t>(state.QuestionNumber)] = ConjugationEntry{};
    return true;
}

void DeleteConjugation(AppState& state) {
    if (state.EntryCount <= 0)
        return;
    if (state.QuestionNumber >= state.EntryCount - 1) {
        state.EntryCount -= 1;
        if (state.QuestionNumber > 0)
            state.QuestionNumber -= 1;
        return;
    }
    for (int i = state.QuestionNumber; i <= state.EntryCount - 2; ++i)
        state.Conjugations[static_cast<size_t>(i)] = state.Conjugations[static_cast<size_t>(i + 1)];
    state.EntryCount -= 1;
}

QString FirstUnstorableWord(const AppState& state, int count, int& entry) {
    for (int i = 0; i < count && i < TableSlots; ++i) {
        const WordPair& w = state.Words[static_cast<size_t>(i)];
        for (const QString* text : {&w.English, &w.Foreign}) {
            const QString message = UnstorableTextMessage(*text);
            if (!message.isEmpty()) {
                entry = i;
                return message;
            }
        }
    }
    entry = -1;
    return QString();
}

QString FirstUnstorableConjugation(const AppState& state, int count, int& entry) {
    for (int i = 0; i < count && i < TableSlots; ++i) {
        const ConjugationEntry& c = state.Conjugations[static_cast<size_t>(i)];
        if (!HoldsMoreThanBlanks(c.Infinitive))
            continue; // left out of the file at Save
        for (int t = 0; t <= 6; ++t) {
            const QString message = UnstorableTextMessage(c.text(t));
            if (!message.isEmpty()) {
                entry = i;
                return message;
            }
        }
    }
    entry = -1;
    return QString();
}

} // namespace vb
