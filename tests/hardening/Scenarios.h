#pragma once

// The writing operations of the program, each set up on a folder of files as
// a user would have them, for the fault and crash tests.

#include "ResultText.h"
#include "ReviewsHistory.h"
#include "TestFiles.h"
#include "base/AppState.h"
#include "base/FileSystem.h"
#include "history/ReviewsFile.h"
#include "library/LibraryFile.h"
#include "library/LibraryWriter.h"
#include "students/NameChanges.h"
#include "students/NamesFile.h"
#include "students/ScoresFile.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <functional>
#include <memory>

namespace vb::test {

// Every file of a folder with its bytes.
using Snapshot = QMap<QString, QByteArray>;
inline Snapshot snapshot(const QString& folder) {
    Snapshot s;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        s.insert(name, slurp(dir.filePath(name)));
    return s;
}

// A score record as the file holds it, built by hand.
inline QByteArray scoreRecord(const QByteArray& name, const QByteArray& correct = "7",
                              const QByteArray& wrong = "3") {
    return name.leftJustified(30, ' ', true) + "03/15/96" + QByteArray("SPANISH").leftJustified(8) +
           "NMSE" + correct.leftJustified(3) + wrong.leftJustified(3) + '\x02';
}

inline const QDate Today{1996, 3, 15};
inline const QString LibraryName = QStringLiteral("SPANISH.DAT");

// The builder's state on the library at path: its header values.
inline bool stateOfLibrary(FileSystem& fs, const QString& path, AppState& s) {
    const HeaderResult h = ReadLibraryHeader(fs, path);
    if (!h)
        return false;
    s.Library.LibraryPath = path;
    s.Library.Header = h.value();
    return true;
}

// A Spanish library with entries in Nouns, Verbs, Verb Conj. and Phrases.
inline bool writeSampleLibrary(const QString& path) {
    RealFileSystem fs;
    auto s = std::make_unique<AppState>();
    s->Library.LibraryPath = path;
    s->Library.Header.LanguageName = QStringLiteral("Spanish");
    if (!put(path, QByteArray()) ||
        !errorText(CreateLibraryFile(*s, fs, QDate(2026, 12, 16))).isEmpty())
        return false;
    const QStringList titles = {"Nouns", "Verbs", "Verb Conj.", "Phrases"};
    for (const QString& title : titles) {
        if (!stateOfLibrary(fs, path, *s))
            return false;
        CategoryEntries entries{title, {}, {}};
        if (title == QLatin1String("Verb Conj.")) {
            entries.conjugations = {
                {QStringLiteral("hablar"),
                 {"hablo", "hablas", "habla", "hablamos", "habláis", "hablan"}}};
        } else {
            entries.words = {{QStringLiteral("the house"), QStringLiteral("la casa")},
                             {QStringLiteral("the boy"), QStringLiteral("el niño")}};
        }
        if (!errorText(SaveLibrary(*s, fs, entries)).isEmpty())
            return false;
    }
    return true;
}

// One writing operation: how its folder is prepared, and the call itself.
struct Scenario {
    QString name;
    std::function<bool(const QString& folder)> prepare;
    std::function<Status(FileSystem& fs, const QString& folder)> run;
    // The file that must hold its old bytes (or, for scores, gain only whole
    // records) after a failure, and how the names of the temporary files the
    // operation makes begin (the file's name and a dot; random letters and
    // ".tmp" follow).
    QString file;
    QString temp;
    // A second file the operation writes after the first, or empty.
    QString alsoFile = QString();
    // A third, after the second (the word histories), or empty.
    QString thirdFile = QString();
};

// A routine's outcome as a plain Status.
template <class R> Status statusOf(const R& result) {
    return result ? Status() : Status(Failure{QString(result.error())});
}

// The changes of one visit of the names editor: Ann deleted, Bob renamed to
// Robert, Dan added.
inline QList<NameChange> visitChanges() {
    return {{NameChange::Delete, QStringLiteral("Ann"), QString()},
            {NameChange::Rename, QStringLiteral("Bob"), QStringLiteral("Robert")},
            {NameChange::Add, QStringLiteral("Dan"), QString()}};
}

// NamesEditorWindow's Save of visitChanges(): a failure after the names were
// saved is a failure about the scores file.
inline Status saveVisit(FileSystem& fs, const QString& folder) {
    const FileResult<SavedNames> saved = SaveNameChanges(fs, folder, visitChanges());
    if (saved && !saved->scoresError.isEmpty())
        return Failure{saved->scoresError};
    return statusOf(saved);
}

// Ann's Spanish noun test, 7 right and 3 wrong.
inline ScoreRecord annScore() {
    return MakeScoreRecord(QStringLiteral("Ann"), Today, QStringLiteral("SPANISH"),
                           QStringLiteral("NMSE"), 7, 3);
}

// The temporary files of a scenario in a snapshot of its folder.
inline QStringList temporaryFiles(const Snapshot& files, const QString& temp) {
    QStringList found;
    if (temp.isEmpty())
        return found;
    for (const QString& name : files.keys())
        if (name.startsWith(temp) && name.endsWith(QLatin1String(".tmp")))
            found.append(name);
    return found;
}

// Ann's answers of one test, as the word history appends them.
inline QList<ReviewRecord> annsAnswers() {
    return {answer("Ann", "la casa", 5, Grade::Good), answer("Ann", "el perro", 5, Grade::Again),
            answer("Ann", "la mesa", 5, Grade::Good)};
}

inline QList<Scenario> scenarios() {
    QList<Scenario> list;
    list.append({QStringLiteral("CreateLibraryFile"),
                 [](const QString& folder) {
                     // The new library's file exists, empty, when it is created.
                     return put(QDir(folder).filePath("NEWLIB.DAT"), QByteArray());
                 },
                 [](FileSystem& fs, const QString& folder) {
                     auto s = std::make_unique<AppState>();
                     s->Library.LibraryPath = QDir(folder).filePath("NEWLIB.DAT");
                     s->Library.Header.LanguageName = QStringLiteral("French");
                     return CreateLibraryFile(*s, fs, Today);
                 },
                 "NEWLIB.DAT", "NEWLIB.DAT."});
    list.append({QStringLiteral("SaveLibrary"),
                 [](const QString& folder) {
                     return writeSampleLibrary(QDir(folder).filePath(LibraryName));
                 },
                 [](FileSystem& fs, const QString& folder) {
                     // Verbs: a head, the new section and a tail are copied.
                     auto s = std::make_unique<AppState>();
                     RealFileSystem real;
                     if (!stateOfLibrary(real, QDir(folder).filePath(LibraryName), *s))
                         return Status(Failure{QStringLiteral("no library")});
                     const CategoryEntries verbs{
                         QStringLiteral("Verbs"),
                         {{QStringLiteral("to eat"), QStringLiteral("comer")},
                          {QStringLiteral("to speak"), QStringLiteral("hablar")},
                          {QStringLiteral("to live"), QStringLiteral("vivir")}},
                         {}};
                     return Status::of(SaveLibrary(*s, fs, verbs));
                 },
                 LibraryName, "SPANISH.DAT."});
    list.append({QStringLiteral("WriteStudentNames"),
                 [](const QString& folder) {
                     return put(NamesFilePath(folder), "NAMES.VBTAnn\x02"
                                                       "Bob\x02");
                 },
                 [](FileSystem& fs, const QString& folder) {
                     return statusOf(WriteStudentNames(fs, folder, {"Ann", "Bob", "Cid"}));
                 },
                 "NAMES.VBT", "NAMES.VBT."});
    list.append({QStringLiteral("SaveScore"),
                 [](const QString& folder) {
                     return put(ScoresFilePath(folder),
                                "SCORES.VBT" + scoreRecord("Bob") + scoreRecord("Ann"));
                 },
                 [](FileSystem& fs, const QString& folder) {
                     return statusOf(SaveScore(fs, folder, annScore()));
                 },
                 "SCORES.VBT", QString()});
    list.append({QStringLiteral("SaveScore on a torn tail"),
                 [](const QString& folder) {
                     return put(ScoresFilePath(folder),
                                "SCORES.VBT" + scoreRecord("Bob") + scoreRecord("Ann").left(20));
                 },
                 [](FileSystem& fs, const QString& folder) {
                     return statusOf(SaveScore(fs, folder, annScore()));
                 },
                 "SCORES.VBT", QString()});
    list.append({QStringLiteral("MarkScoresDeleted"),
                 [](const QString& folder) {
                     return put(ScoresFilePath(folder), "SCORES.VBT" + scoreRecord("Ann") +
                                                            scoreRecord("Bob") +
                                                            scoreRecord("ann"));
                 },
                 [](FileSystem& fs, const QString& folder) {
                     return statusOf(MarkScoresDeleted(fs, folder, QStringLiteral("Ann")));
                 },
                 "SCORES.VBT", QString()});
    list.append({QStringLiteral("AddStudentName"),
                 [](const QString& folder) {
                     return put(NamesFilePath(folder), "NAMES.VBTAnn\x02"
                                                       "Bob\x02");
                 },
                 [](FileSystem& fs, const QString& folder) {
                     return statusOf(AddStudentName(fs, folder, QStringLiteral("Cid")));
                 },
                 "NAMES.VBT", "NAMES.VBT."});
    list.append({QStringLiteral("ApplyScoreChanges"),
                 [](const QString& folder) {
                     return put(ScoresFilePath(folder),
                                "SCORES.VBT" + scoreRecord("Ann") + scoreRecord("Bob") +
                                    scoreRecord("ann") + scoreRecord("Cid") + scoreRecord("Bob"));
                 },
                 [](FileSystem& fs, const QString& folder) {
                     return statusOf(ApplyScoreChanges(fs, folder, visitChanges()));
                 },
                 "SCORES.VBT", QString()});
    list.append({QStringLiteral("CreateReviewsFile"), [](const QString&) { return true; },
                 [](FileSystem& fs, const QString& folder) {
                     return statusOf(CreateReviewsFile(fs, folder, 90));
                 },
                 "REVIEWS.VBT", QString()});
    list.append({QStringLiteral("AppendReviews"),
                 [](const QString& folder) {
                     return put(ReviewsFilePath(folder),
                                historyFile({answer("Bob", "la casa", 0, Grade::Good),
                                             answer("Ann", "la casa", 0, Grade::Again)}));
                 },
                 [](FileSystem& fs, const QString& folder) {
                     return statusOf(AppendReviews(fs, folder, annsAnswers()));
                 },
                 "REVIEWS.VBT", QString()});
    list.append({QStringLiteral("AppendReviews on a torn tail"),
                 [](const QString& folder) {
                     return put(ReviewsFilePath(folder),
                                historyFile({answer("Bob", "la casa", 0, Grade::Good)}) +
                                    bytesOf(answer("Ann", "la casa", 0, Grade::Again)).left(40));
                 },
                 [](FileSystem& fs, const QString& folder) {
                     return statusOf(AppendReviews(fs, folder, annsAnswers()));
                 },
                 "REVIEWS.VBT", QString()});
    list.append({QStringLiteral("ChangeReviewNames"),
                 [](const QString& folder) {
                     return put(ReviewsFilePath(folder),
                                historyFile({answer("Cid", "la casa", 0, Grade::Good),
                                             answer("Ann", "la casa", 0, Grade::Good),
                                             answer("Bob", "la casa", 0, Grade::Good),
                                             answer("ann", "la casa", 1, Grade::Good),
                                             answer("Ann", "la mesa", 1, Grade::Again),
                                             answer("Dan", "la mesa", 1, Grade::Again)}));
                 },
                 [](FileSystem& fs, const QString& folder) {
                     // The names editor's visit, as its Save gives it to the history.
                     return statusOf(ChangeReviewNames(fs, folder, [](const QByteArray& field) {
                         return ChangedNameField(field, visitChanges());
                     }));
                 },
                 "REVIEWS.VBT", QString()});
    // The names editor's Save in a folder that keeps word histories: three
    // files in one save.
    list.append({QStringLiteral("SaveNameChanges with word histories"),
                 [](const QString& folder) {
                     return put(NamesFilePath(folder), "NAMES.VBTAnn\x02"
                                                       "Bob\x02"
                                                       "Cid\x02") &&
                            put(ScoresFilePath(folder), "SCORES.VBT" + scoreRecord("Ann") +
                                                            scoreRecord("Bob") +
                                                            scoreRecord("Cid")) &&
                            put(ReviewsFilePath(folder),
                                historyFile({answer("Ann", "la casa", 0, Grade::Good),
                                             answer("Bob", "la casa", 0, Grade::Good),
                                             answer("Cid", "la mesa", 1, Grade::Again),
                                             answer("Bob", "la mesa", 1, Grade::Again)}));
                 },
                 saveVisit, "NAMES.VBT", "NAMES.VBT.", "SCORES.VBT", "REVIEWS.VBT"});
    // The last: the crash test takes it from there.
    list.append({QStringLiteral("SaveNameChanges"),
                 [](const QString& folder) {
                     return put(NamesFilePath(folder), "NAMES.VBTAnn\x02"
                                                       "Bob\x02"
                                                       "Cid\x02") &&
                            put(ScoresFilePath(folder), "SCORES.VBT" + scoreRecord("Ann") +
                                                            scoreRecord("Bob") +
                                                            scoreRecord("Cid"));
                 },
                 saveVisit, "NAMES.VBT", "NAMES.VBT.", "SCORES.VBT"});
    return list;
}

} // namespace vb::test
