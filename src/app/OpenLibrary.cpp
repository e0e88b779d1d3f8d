/*
 * Turns the file dialog's result into an opened library recorded in the shared AppState, showing
 * nothing itself. OpenLibraryFile reports cancelled, refused or opened, with the message for the
 * caller to display. TestMenuCaptions reads counts from that same state, so it is called after a
 * successful open.
 */
#include "app/OpenLibrary.h"

#include "app/AppState.h"
#include "library/LibraryFile.h"

#include <QDir>

namespace vb {

QString LibraryNameFromFileName(const QString& fileNameBox) {
    const QString name = fileNameBox.trimmed();
    // Cuts four characters whatever they are: "verbs.DAT" has nine, so "verbs" remains. Four or
    // fewer leave an empty name.
    return name.size() > 4 ? name.left(name.size() - 4) : QString();
}

OpenLibraryOutcome OpenLibraryFile(AppState& state, FileSystem& fs, const QString& chosenPath,
                                   const QString& fileNameBox) {
    // A result of fewer than four characters means the dialog was cancelled.
    if (chosenPath.size() < 4) {
        state.LibraryPath = chosenPath;
        state.LibraryName = fileNameBox.trimmed();
        return {};
    }

    const HeaderResult read = ReadLibraryHeader(fs, chosenPath);
    switch (read.status) {
    case HeaderResult::NotALibrary:
        return {OpenLibraryOutcome::Refused, NotALibraryMessage, FileLoadErrorTitle};
    case HeaderResult::ReadError:
        return {OpenLibraryOutcome::Refused, LibraryReadErrorMessage(chosenPath, read.error),
                FileLoadErrorTitle};
    case HeaderResult::Ok:
        break;
    }

    // The state changes only once the header has been read, so a refused file leaves the earlier
    // library's path, name and header as they were.
    state.LibraryPath = chosenPath;
    state.LibraryName = LibraryNameFromFileName(fileNameBox);
    StoreHeader(state, read.header);
    return {OpenLibraryOutcome::Opened, {}, {}};
}

std::array<QString, 5> TestMenuCaptions(const AppState& state) {
    const auto caption = [](const char* text, int count) {
        return QLatin1String(text) + QStringLiteral(" (") + QString::number(count) +
               QLatin1Char(')');
    };
    // MainWindow picks these by index, so their order must stay. A NounCount of 120 gives "Nouns
    // (120)".
    return {caption("Nouns", state.NounCount), caption("Verbs", state.VerbCount),
            caption("Verb Conjugation", state.ConjCount),
            caption("Misc. Vocabulary", state.MiscCount), caption("Phrases", state.PhraseCount)};
}

QString LibraryReadErrorMessage(const QString& path, const QString& reason) {
    // A given reason replaces the general sentence; the advice below follows either one.
    QString text = reason.isEmpty() ? QStringLiteral("The library %1 could not be read.")
                                          .arg(QDir::toNativeSeparators(path))
                                    : reason;
    text += QStringLiteral("\r\n\r\nCheck that the file still exists, that you may read it and "
                           "that no other program holds it locked.");
    return text;
}

} // namespace vb
