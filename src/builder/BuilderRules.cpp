#include "builder/BuilderRules.h"

#include "base/AppState.h"
#include "base/TextRules.h"
#include "library/LibraryWriter.h"

#include <QFileInfo>

namespace vb {

bool HoldsMoreThanBlanks(const QString& text) {
    return !TrimBlanks(text).isEmpty();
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
        state.Test.Words[static_cast<size_t>(i)] = state.Test.Words[static_cast<size_t>(i + 1)];
}

std::optional<CategoryPlace> CategoryCountAndStart(const AppState& state, const QString& title) {
    const LibraryHeader& h = state.Library.Header;
    if (title == QLatin1String("Nouns"))
        return CategoryPlace{h.NounCount, h.NounStart};
    if (title == QLatin1String("Verbs"))
        return CategoryPlace{h.VerbCount, h.VerbStart};
    if (title == QLatin1String("Misc."))
        return CategoryPlace{h.MiscCount, h.MiscStart};
    if (title == QLatin1String("Verb Conj."))
        return CategoryPlace{h.ConjCount, h.ConjStart};
    if (title == QLatin1String("Phrases"))
        return CategoryPlace{h.PhraseCount, h.PhraseStart};
    return std::nullopt;
}

void PrepareConjugationTable(AppState& state) {
    if (state.Test.EntryCount != 0)
        return;
    state.Test.EntryCount = 1;
    state.Test.QuestionNumber = 0;
    state.Test.Conjugations[0] = ConjugationEntry{};
}

bool AddConjugation(AppState& state) {
    if (state.Test.EntryCount >= MaxEntries)
        return false;
    state.Test.EntryCount += 1;
    state.Test.QuestionNumber = state.Test.EntryCount - 1;
    state.Test.Conjugations[static_cast<size_t>(state.Test.QuestionNumber)] = ConjugationEntry{};
    return true;
}

void DeleteConjugation(AppState& state) {
    if (state.Test.EntryCount <= 0)
        return;
    if (state.Test.QuestionNumber >= state.Test.EntryCount - 1) {
        state.Test.EntryCount -= 1;
        if (state.Test.QuestionNumber > 0)
            state.Test.QuestionNumber -= 1;
        return;
    }
    for (int i = state.Test.QuestionNumber; i <= state.Test.EntryCount - 2; ++i)
        state.Test.Conjugations[static_cast<size_t>(i)] =
            state.Test.Conjugations[static_cast<size_t>(i + 1)];
    state.Test.EntryCount -= 1;
}

BasicStatus<UnstorableEntry> CheckStorableWords(const AppState& state, int count) {
    for (int i = 0; i < count && i < TableSlots; ++i) {
        const WordPair& w = state.Test.Words[static_cast<size_t>(i)];
        for (const QString* text : {&w.English, &w.Foreign}) {
            if (const Status storable = CheckStorableText(*text); !storable)
                return Failure{UnstorableEntry{i, storable.error()}};
        }
    }
    return {};
}

BasicStatus<UnstorableEntry> CheckStorableConjugations(const AppState& state, int count) {
    for (int i = 0; i < count && i < TableSlots; ++i) {
        const ConjugationEntry& c = state.Test.Conjugations[static_cast<size_t>(i)];
        if (!HoldsMoreThanBlanks(c.Infinitive))
            continue; // left out of the file at Save
        for (int t = 0; t <= 6; ++t) {
            if (const Status storable = CheckStorableText(c.text(t)); !storable)
                return Failure{UnstorableEntry{i, storable.error()}};
        }
    }
    return {};
}

void NoteOpenedLibrary(AppState& state, FileSystem& fs) {
    const Result<FileFingerprint> print = ReadFingerprint(fs, state.Library.LibraryPath);
    state.Builder.OpenedLibrary = print ? *print : FileFingerprint{};
}

QString LibraryChangedQuestion(const QString& path) {
    return QStringLiteral("%1 was changed by someone else since you opened it. Replace their "
                          "version with yours?")
        .arg(QFileInfo(path).fileName());
}

QString LibraryNotSavedText(const QString& path) {
    return QStringLiteral("%1 was not saved. Your entries are still here: Save again in a moment.")
        .arg(QFileInfo(path).fileName());
}

} // namespace vb
