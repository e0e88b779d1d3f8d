/*
 * Turns the wrong answers of a word test into a list of pairs, a flashcard session or a new
 * library on disk. The list from MissedWordsOf is the form SaveMissedWords takes, while
 * MissedWordsReview works straight from the test result. Saving is a chain of steps (name, path,
 * existing file, write), and the first one that fails returns its own message with saved left
 * false.
 */
#include "quiz/MissedWords.h"

#include "base/AppState.h"
#include "base/FileSystem.h"
#include "library/LibraryWriter.h"
#include "library/NewLibraryName.h"

#include <QDir>
#include <algorithm>

namespace vb {

namespace {

SaveAsLibraryOutcome refused(const QString& text, const QString& title,
                             MsgIcon icon = MsgIcon::Exclamation) {
    return {text, title, icon, false};
}

} // namespace

QString LibraryNameInUseText(const QString& fileName) {
    return fileName + QStringLiteral(" is already a library.\r\n\r\nNo library file was created. "
                                     "Click Save as Library... again and type another name.");
}

MissedWords MissedWordsOf(const SessionResult& result) {
    MissedWords missed;
    missed.language = result.info.language;
    // A library's word categories; the conjugations are no missed words.
    if (result.info.category != Category::Conjugations)
        missed.category = CategoryName(result.info.category);
    for (const WordPair& w : result.missedWords())
        missed.entries.append(w);
    return missed;
}

// Items and answers are matched by index and the loop stops at the shorter list, so a test left
// after 5 of 20 questions can give only items among the first 5. An item that holds no word is
// passed over even when its answer was wrong.
Session MissedWordsReview(const SessionResult& result) {
    SessionInfo info = result.info;
    info.mode = SessionMode::Review;
    std::vector<SessionItem> items;
    for (size_t i = 0; i < result.items.size() && i < result.answers.size(); ++i)
        if (result.answers[i].verdict == Verdict::Wrong && result.items[i].word())
            items.push_back(result.items[i]);
    return Session(info, std::move(items), {});
}

SaveAsLibraryOutcome SaveMissedWords(const MissedWords& words, const QString& typed, FileSystem& fs,
                                     const QString& folder, const QDate& today) {
    const Result<QString, BadLibraryName> name = CheckNewLibraryName(typed);
    // The student is in the results window, not in the library builder:
    // the messages give the reason and what to do there.
    if (!name && name.error().kind == BadLibraryName::Missing && name.error().name.isEmpty())
        return refused(NoLibraryCreatedMessage, SaveAsLibraryTitle, MsgIcon::Information);
    // The same kind with a name attached stands for a name that is too long. The test for an empty
    // name has to come first, because this condition holds for that case too.
    if (!name && name.error().kind == BadLibraryName::Missing)
        return refused(LibraryNameTooLongText, SaveAsLibraryTitle);
    if (!name)
        return refused(name.error().name + NotAValidFileNameSuffix, FileCreationErrorTitle);

    const QString fileName = *name + QStringLiteral(".DAT");
    // With no folder given, the bare file name serves as the path.
    const QString path = folder.isEmpty() ? fileName : QDir(folder).filePath(fileName);
    const Result<NewLibraryFile> existing = CheckNewLibraryFile(fs, path);
    if (!existing)
        return refused(LibraryNotCreatedText(fileName, existing.error()), FileCreationErrorTitle);
    if (*existing == NewLibraryFile::Existing)
        return refused(LibraryNameInUseText(fileName), SaveAsLibraryTitle);

    // A state of its own: the open library stays open.
    AppState library;
    library.Library.LibraryPath = path;
    library.Library.Header.LanguageName = words.language;
    // Pairs beyond MaxEntries are cut off at the end of the list. The closing message therefore
    // takes its number from the write and not from the list.
    const qsizetype count = std::min<qsizetype>(words.entries.size(), MaxEntries);
    const CategoryEntries category{
        words.category, {words.entries.begin(), words.entries.begin() + count}, {}};
    const Result<int, NewLibraryError> written =
        CreateLibraryWithEntries(library, fs, category, today);
    if (!written) {
        // Another student saved the name first, after the look above.
        if (written.error().exists)
            return refused(LibraryNameInUseText(fileName), SaveAsLibraryTitle);
        return refused(written.error().message, FileCreationErrorTitle);
    }

    const int n = *written;
    const QString held =
        n == 1 ? QStringLiteral("the 1 word") : QStringLiteral("the %1 words").arg(n);
    // Both values go in through one arg() call, so a percent sign and digit inside the file name
    // cannot be taken for a placeholder.
    return {QStringLiteral("%1 holds %2 to study. Load it from File > Load a Library.")
                .arg(fileName, held),
            SaveAsLibraryTitle, MsgIcon::Information, true};
}

} // namespace vb
