#pragma once

#include <QString>
#include <array>

namespace vb {

class FileSystem;
struct AppState;

// What became of Load a Library once the file dialog has closed.
struct OpenLibraryOutcome {
    enum Kind {
        Cancelled, // nothing chosen: the Test menu is disabled, nothing reported
        Opened,    // the header is in AppState: apply the profile, captions and menus
        Refused,   // not a library, or unreadable: show message/title, keep the old library
    } kind = Cancelled;
    QString message;
    QString title;
};

// The library's name from the file name box: blanks around it removed, then
// the last four characters (the extension) dropped; four characters or fewer
// give an empty name. The case typed or listed is kept.
QString LibraryNameFromFileName(const QString& fileNameBox);

// Load a Library after the dialog: `chosenPath` is the dialog's result (empty
// when cancelled), `fileNameBox` the text of its file name box.
//
// Cancelled: LibraryPath becomes the empty result and LibraryName the name box
// text, as the dialog left them; nothing else changes.
// Refused: AppState stays exactly as it was, so tests keep reading the library
// that was open before (its path and its positions belong together).
// Opened: LibraryPath, LibraryName, LanguageName, the counts and the start
// positions are set from the header. The header is read whole and closed
// before anything changes.
OpenLibraryOutcome OpenLibraryFile(AppState& state, FileSystem& fs, const QString& chosenPath,
                                   const QString& fileNameBox);

// The captions of the Test menu's five items for the open library's counts, in
// menu order: Nouns, Verbs, Verb Conjugation, Misc. Vocabulary, Phrases.
std::array<QString, 5> TestMenuCaptions(const AppState& state);

// Shown when a library's header cannot be read (locked, vanished, I/O error):
// the reader's reason, which names the file, and what the user can check.
QString LibraryReadErrorMessage(const QString& path, const QString& reason);

} // namespace vb
