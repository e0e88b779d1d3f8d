/*
 * Turns the file dialog's result into the open library in AppState, or into a message when the
 * file is refused. The header is first read into a local result, and path, name and header are
 * stored together only once that has succeeded. The menu captions are built from the counts in the
 * stored header.
 */
#include "library/OpenLibrary.h"

#include "base/AppState.h"
#include "library/LibraryFile.h"

#include <QDir>

namespace vb {

QString LibraryNameFromFileName(const QString& fileNameBox) {
    const QString name = fileNameBox.trimmed();
    // The cut goes by length and does not look for a dot: "SPANISH1.LIB" has 12 characters and
    // keeps the first 8, "SPANISH1".
    return name.size() > 4 ? name.left(name.size() - 4) : QString();
}

OpenLibraryOutcome OpenLibraryFile(AppState& state, FileSystem& fs, const QString& chosenPath,
                                   const QString& fileNameBox) {
    // A result of fewer than four characters means the dialog was cancelled.
    if (chosenPath.size() < 4) {
        // The name box text keeps its extension here, unlike after a successful open, and the
        // header stays that of the earlier library.
        state.Library.LibraryPath = chosenPath;
        state.Library.LibraryName = fileNameBox.trimmed();
        return {};
    }

    const HeaderResult read = ReadLibraryHeader(fs, chosenPath);
    if (!read) {
        // A file that was read but is no library gets the fixed message; other errors pass on the
        // reader's reason.
        const QString message = read.error().kind == HeaderError::NotALibrary
                                    ? NotALibraryMessage
                                    : LibraryReadErrorMessage(chosenPath, read.error().reason);
        return {OpenLibraryOutcome::Refused, message, FileLoadErrorTitle};
    }

    state.Library.LibraryPath = chosenPath;
    state.Library.LibraryName = LibraryNameFromFileName(fileNameBox);
    state.Library.Header = *read;
    return {OpenLibraryOutcome::Opened, {}, {}};
}

std::array<QString, 5> TestMenuCaptions(const AppState& state) {
    const auto caption = [](const char* text, int count) {
        return QLatin1String(text) + QStringLiteral(" (") + QString::number(count) +
               QLatin1Char(')');
    };
    return {caption("Nouns", state.Library.Header.NounCount),
            caption("Verbs", state.Library.Header.VerbCount),
            caption("Verb Conjugation", state.Library.Header.ConjCount),
            caption("Misc. Vocabulary", state.Library.Header.MiscCount),
            caption("Phrases", state.Library.Header.PhraseCount)};
}

QString LibraryReadErrorMessage(const QString& path, const QString& reason) {
    // Without a reason the text names the path itself; the advice below is added in both cases.
    QString text = reason.isEmpty() ? QStringLiteral("The library %1 could not be read.")
                                          .arg(QDir::toNativeSeparators(path))
                                    : reason;
    text += QStringLiteral("\r\n\r\nCheck that the file still exists, that you may read it and "
                           "that no other program holds it locked.");
    return text;
}

} // namespace vb
