#include "quiz/MissedWords.h"

#include "base/AppState.h"
#include "base/FileSystem.h"
#include "library/LibraryWriter.h"
#include "library/NewLibraryName.h"

#include <QDir>
#include <algorithm>
#include <memory>

namespace vb {

namespace {

QString categoryOfLetter(const QString& letter) {
    if (letter == QLatin1String("N"))
        return QStringLiteral("Nouns");
    if (letter == QLatin1String("V"))
        return QStringLiteral("Verbs");
    if (letter == QLatin1String("M"))
        return QStringLiteral("Misc.");
    if (letter == QLatin1String("P"))
        return QStringLiteral("Phrases");
    return QString();
}

SaveAsLibraryOutcome refused(const QString& text, const QString& title,
                             MsgIcon icon = MsgIcon::Exclamation) {
    return {text, title, icon, false};
}

} // namespace

QString LibraryNameInUseText(const QString& fileName) {
    return fileName + QStringLiteral(" is already a library.\r\n\r\nNo library file was created. "
                                     "Click Save as Library... again and type another name.");
}

MissedWords MissedWordsOf(const AppState& state) {
    MissedWords missed;
    missed.language = state.Library.Header.LanguageName;
    missed.category = categoryOfLetter(state.Test.CategoryLetter);
    const int count = std::clamp(state.Test.EntryCount, 0, MaxEntries);
    for (int i = 0; i < count; ++i)
        missed.entries.append(state.Test.Words[static_cast<size_t>(i)]);
    return missed;
}

SaveAsLibraryOutcome SaveMissedWords(const MissedWords& words, const QString& typed, FileSystem& fs,
                                     const QString& folder, const QDate& today) {
    const Result<QString, BadLibraryName> name = CheckNewLibraryName(typed);
    // The student is in the results window, not in the library builder:
    // the messages give the reason and what to do there.
    if (!name && name.error().kind == BadLibraryName::Missing && name.error().name.isEmpty())
        return refused(NoLibraryCreatedMessage, SaveAsLibraryTitle, MsgIcon::Information);
    if (!name && name.error().kind == BadLibraryName::Missing)
        return refused(LibraryNameTooLongText, SaveAsLibraryTitle);
    if (!name)
        return refused(name.error().name + NotAValidFileNameSuffix, FileCreationErrorTitle);

    const QString fileName = *name + QStringLiteral(".DAT");
    const QString path = folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
    const Result<NewLibraryFile> existing = CheckNewLibraryFile(fs, path);
    if (!existing)
        return refused(LibraryNotCreatedText(fileName, existing.error()), FileCreationErrorTitle);
    if (*existing == NewLibraryFile::Existing)
        return refused(LibraryNameInUseText(fileName), SaveAsLibraryTitle);

    // The tables of a state are large: a state of its own, on the heap.
    auto library = std::make_unique<AppState>();
    library->Library.LibraryPath = path;
    library->Library.Header.LanguageName = words.language;
    library->Test.TestTitle = words.category;
    const qsizetype count = std::min<qsizetype>(words.entries.size(), MaxEntries);
    for (qsizetype i = 0; i < count; ++i)
        library->Test.Words[static_cast<size_t>(i)] = words.entries[i];
    library->Test.QuestionNumber = static_cast<int>(count) - 1;
    if (const NewLibraryStatus written = CreateLibraryWithEntries(*library, fs, today); !written) {
        // Another student saved the name first, after the look above.
        if (written.error().exists)
            return refused(LibraryNameInUseText(fileName), SaveAsLibraryTitle);
        return refused(written.error().message, FileCreationErrorTitle);
    }

    const int n = library->Test.EntryCount;
    const QString held =
        n == 1 ? QStringLiteral("the 1 word") : QStringLiteral("the %1 words").arg(n);
    return {QStringLiteral("%1 holds %2 to study. Load it from File > Load a Library.")
                .arg(fileName, held),
            SaveAsLibraryTitle, MsgIcon::Information, true};
}

} // namespace vb
