#pragma once

#include "base/FileSystem.h"
#include "base/LibraryData.h"
#include "base/Result.h"
#include "base/TextRules.h"
#include "library/LibraryWriter.h"
#include "library/NewLibraryName.h"

#include <QString>
#include <array>
#include <optional>

namespace vb {

class FileSystem;
struct AppState;

// The category the library builder edits, owned by the builder's windows:
// the word editor holds it and lends it to its list editor, the conjugation
// editor takes it over when Verb Conj. is chosen. Nothing else sees it.
struct LibraryDraft {
    // "Nouns", "Verbs", "Misc.", "Phrases" or "Verb Conj."
    QString title;
    // The word editor's entries: 0 to wordCount - 1.
    std::array<WordPair, TableSlots> words{};
    int wordCount = 0;
    // The conjugation editor's table: verbCount entries, entry `shown` on
    // screen (0-based).
    std::array<ConjugationEntry, TableSlots> conjugations{};
    int verbCount = 0;
    int shown = 0;
};

// What Save writes of a draft: its first `count` words, or verbs for
// "Verb Conj.".
CategoryEntries DraftEntries(const LibraryDraft& draft, int count);

// The texts of the builder's commands and windows.
inline const QString AddLibraryTitle = QStringLiteral("Library Builder--Add New Library");
inline const QString EditLibraryTitle = QStringLiteral("Library Builder--Edit a Library");
inline const QString LibraryFileCaption = QStringLiteral("Select a library file");
inline const QString LibraryFileType = QStringLiteral("DAT files (*.DAT)");
inline const QString NoFileSelectedMessage =
    QStringLiteral("You did not select a valid file to edit.  Quitting to main menu.");
inline const QString NoFileSelectedTitle = QStringLiteral("Library File Not Selected");
inline const QString CategoryFullMessage =
    QStringLiteral("Sorry, but the maximum number of entries per category is 102 words.  You "
                   "should probably create a new library.");
inline const QString CategoryFullTitle = QStringLiteral("Library Category is Full");
inline const QString ConjugationsFullMessage = QStringLiteral(
    "This library file already has the maximum number of conjugated verbs (102).  If you wish "
    "to add more, you need to create a new library file or delete some of the conjugated verbs "
    "in this library.");
inline const QString ConjugationsFullTitle = QStringLiteral("Library Full");
inline const QString QuitWithoutSavingMessage =
    QStringLiteral("Are you sure you want to quit without saving your changes to disk?");
inline const QString QuitWithoutSavingTitle = QStringLiteral("Quit Without Saving Changes");
// Title of the messages about a text that cannot be stored and a failed save.
inline const QString LibraryBuilderTitle = QStringLiteral("Library Builder");
inline const QString LibrarySaveErrorTitle = QStringLiteral("Library Save Error");

// True when text holds a character other than the blank (the space).
bool HoldsMoreThanBlanks(const QString& text);

// "Word Count=7"
QString WordCountCaption(int count);
// "Verb Conjugation (3 of 17)"
QString ConjugationCaption(int shown, int count);

// The point size of the entry list editor's two boxes for an entry: 18 up to
// 24 characters of both texts together, 12 up to 50, else 8.25.
double ListEditorFontPoints(const WordPair& entry);

// The word category can take no further entry when the list holds this many.
bool WordCategoryFull(int listedEntries);

// Removes word entry index of count entries, moving the later ones up.
void RemoveWordEntry(LibraryDraft& draft, int index, int count);

// A category's count and start position in the header.
struct CategoryPlace {
    int count = 0;
    int start = 0;
};
// The place of the category with this title ("Nouns", "Verbs", "Misc.",
// "Phrases", "Verb Conj."); nothing for other titles.
std::optional<CategoryPlace> CategoryCountAndStart(const AppState& state, const QString& title);

// The conjugation editor's table: verbCount entries, `shown` on screen.

// A table without entries becomes one blank entry.
void PrepareConjugationTable(LibraryDraft& draft);
// Appends a blank entry and shows it; false when the table is full.
bool AddConjugation(LibraryDraft& draft);
// Deletes the shown entry; the following one takes its place, or the one
// before when the last was deleted. Nothing happens to an empty table.
void DeleteConjugation(LibraryDraft& draft);

// The first of entries 0 to count - 1 with a text that a library cannot
// store, and the message about that text.
struct UnstorableEntry {
    int entry = -1;
    QString message;
};
// Whether a library can store every text of entries 0 to count - 1.
// Conjugations whose infinitive is blank are skipped: Save leaves them out of
// the file.
BasicStatus<UnstorableEntry> CheckStorableWords(const LibraryDraft& draft, int count);
BasicStatus<UnstorableEntry> CheckStorableConjugations(const LibraryDraft& draft, int count);

// Another teacher may save the same library meanwhile. The builder notes
// the library's fingerprint when it reads (or creates) it.
void NoteOpenedLibrary(AppState& state, FileSystem& fs);
// "<NAME>.DAT was changed by someone else since you opened it. Replace their
// version with yours?"
QString LibraryChangedQuestion(const QString& path);
// "<NAME>.DAT was not saved. Your entries are still here: Save again in a
// moment." (after Cancel while another computer was saving it)
QString LibraryNotSavedText(const QString& path);

} // namespace vb
