/*
 * Works on a LibraryDraft and on plain strings for the builder windows: it captions, edits, checks
 * and hands over what they hold, without touching a widget. Both tables of a draft have a fixed
 * TableSlots length, and a separate count tells how many slots are live, so slots beyond it may
 * hold stale entries. The conjugation functions adjust that count and the shown index themselves,
 * while for words the caller keeps the count. Before a save the windows run a CheckStorable
 * function and then pass the draft through DraftEntries().
 */
#include "builder/BuilderRules.h"

#include "base/AppState.h"
#include "base/TextRules.h"
#include "library/LibraryWriter.h"

#include <QFileInfo>
#include <algorithm>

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

// Judges by both lengths together: texts of 10 and 14 characters make 24 and get 18 points, 10 and
// 15 make 25 and get 12.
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

CategoryEntries DraftEntries(const LibraryDraft& draft, int count) {
    CategoryEntries entries{draft.title, {}, {}};
    // The clamp keeps the iterators inside the fixed table; a negative count yields no entries.
    const size_t n = static_cast<size_t>(std::clamp(count, 0, TableSlots));
    if (draft.title == QLatin1String("Verb Conj."))
        entries.conjugations.assign(draft.conjugations.begin(), draft.conjugations.begin() + n);
    else
        entries.words.assign(draft.words.begin(), draft.words.begin() + n);
    return entries;
}

// Removing index 1 of 4 copies slots 2 and 3 down to 1 and 2; slot 3 keeps its old text and the
// caller must lower its count. An index or count out of range changes nothing.
void RemoveWordEntry(LibraryDraft& draft, int index, int count) {
    if (index < 0 || index >= count || count > TableSlots)
        return;
    for (int i = index; i <= count - 2; ++i)
        draft.words[static_cast<size_t>(i)] = draft.words[static_cast<size_t>(i + 1)];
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

void PrepareConjugationTable(LibraryDraft& draft) {
    if (draft.verbCount != 0)
        return;
    draft.verbCount = 1;
    draft.shown = 0;
    draft.conjugations[0] = ConjugationEntry{};
}

bool AddConjugation(LibraryDraft& draft) {
    if (draft.verbCount >= MaxEntries)
        return false;
    // Appends at the end whichever entry was shown, and blanks the slot because a deletion can
    // leave old text there.
    draft.verbCount += 1;
    draft.shown = draft.verbCount - 1;
    draft.conjugations[static_cast<size_t>(draft.shown)] = ConjugationEntry{};
    return true;
}

void DeleteConjugation(LibraryDraft& draft) {
    if (draft.verbCount <= 0)
        return;
    // With 5 verbs and the last one shown (4), count and shown become 4 and 3; with 1 shown, slots
    // 2 to 4 move down and shown stays 1.
    if (draft.shown >= draft.verbCount - 1) {
        draft.verbCount -= 1;
        if (draft.shown > 0)
            draft.shown -= 1;
        return;
    }
    for (int i = draft.shown; i <= draft.verbCount - 2; ++i)
        draft.conjugations[static_cast<size_t>(i)] = draft.conjugations[static_cast<size_t>(i + 1)];
    draft.verbCount -= 1;
}

BasicStatus<UnstorableEntry> CheckStorableWords(const LibraryDraft& draft, int count) {
    for (int i = 0; i < count && i < TableSlots; ++i) {
        const WordPair& w = draft.words[static_cast<size_t>(i)];
        for (const QString* text : {&w.English, &w.Foreign}) {
            if (const Status storable = CheckStorableText(*text); !storable)
                return Failure{UnstorableEntry{i, storable.error()}};
        }
    }
    return {};
}

BasicStatus<UnstorableEntry> CheckStorableConjugations(const LibraryDraft& draft, int count) {
    for (int i = 0; i < count && i < TableSlots; ++i) {
        const ConjugationEntry& c = draft.conjugations[static_cast<size_t>(i)];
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
    // A failed read stores a blank fingerprint, so that of a library opened earlier does not
    // linger.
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
