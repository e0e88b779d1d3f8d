#pragma once

// The writing operations of the program, each set up on a folder of files as
// a user would have them, for the fault and crash tests.

#include "TestFiles.h"
#include "app/AppState.h"
#include "app/FileSystem.h"
#include "library/LibraryFile.h"
#include "library/LibraryWriter.h"
#include "students/StudentFiles.h"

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
    if (h.status != HeaderResult::Ok)
        return false;
    s.LibraryPath = path;
    StoreHeader(s, h.header);
    return true;
}

// A Spanish library with entries in Nouns, Verbs, Verb Conj. and Phrases.
inline bool writeSampleLibrary(const QString& path) {
    RealFileSystem fs;
    auto s = std::make_unique<AppState>();
    s->LibraryPath = path;
    s->LanguageName = QStringLiteral("Spanish");
    if (!put(path, QByteArray()) || !CreateLibraryFile(*s, fs, QDate(2026, 12, 16)).isEmpty())
        return false;
    const QStringList titles = {"Nouns", "Verbs", "Verb Conj.", "Phrases"};
    for (const QString& title : titles) {
        if (!stateOfLibrary(fs, path, *s))
            return false;
        s->TestTitle = title;
        if (title == QLatin1String("Verb Conj.")) {
            s->Conjugations[0].Infinitive = QStringLiteral("hablar");
            s->Conjugations[0].Forms = {"hablo",    "hablas",  "habla",
                                        "hablamos", "habláis", "hablan"};
            s->QuestionNumber = 0;
        } else {
            s->Words[0] = {QStringLiteral("the house"), QStringLiteral("la casa")};
            s->Words[1] = {QStringLiteral("the boy"), QStringLiteral("el niño")};
            s->QuestionNumber = 1;
        }
        if (!SaveLibrary(*s, fs).isEmpty())
            return false;
    }
    return true;
}

// One writing operation: how its folder is prepared, and the call itself.
struct Scenario {
    QString name;
    std::function<bool(const QString& folder)> prepare;
    std::function<QString(FileSystem& fs, const QString& folder)> run;
    // The file that must hold its old bytes (or, for scores, gain only whole
    // records) after a failure, and the temporary file the operation uses.
    QString file;
    QString temp;
};

inline AppState scoreState(const QString& folder) {
    AppState s;
    s.DataFolder = folder;
    s.StudentName = QStringLiteral("Ann");
    s.LibraryName = QStringLiteral("SPANISH");
    s.CategoryLetter = QStringLiteral("N");
    s.ModeLetter = QStringLiteral("M");
    s.DirectionLetters = QStringLiteral("SE");
    s.CorrectCount = 7;
    s.WrongCount = 3;
    return s;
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
                     s->LibraryPath = QDir(folder).filePath("NEWLIB.DAT");
                     s->LanguageName = QStringLiteral("French");
                     return CreateLibraryFile(*s, fs, Today);
                 },
                 "NEWLIB.DAT", "NEWLIB.TMP"});
    list.append({QStringLiteral("SaveLibrary"),
                 [](const QString& folder) {
                     return writeSampleLibrary(QDir(folder).filePath(LibraryName));
                 },
                 [](FileSystem& fs, const QString& folder) {
                     // Verbs: a head, the new section and a tail are copied.
                     auto s = std::make_unique<AppState>();
                     RealFileSystem real;
                     if (!stateOfLibrary(real, QDir(folder).filePath(LibraryName), *s))
                         return QStringLiteral("no library");
                     s->TestTitle = QStringLiteral("Verbs");
                     s->Words[0] = {QStringLiteral("to eat"), QStringLiteral("comer")};
                     s->Words[1] = {QStringLiteral("to speak"), QStringLiteral("hablar")};
                     s->Words[2] = {QStringLiteral("to live"), QStringLiteral("vivir")};
                     s->QuestionNumber = 2;
                     return SaveLibrary(*s, fs);
                 },
                 LibraryName, "SPANISH.TMP"});
    list.append({QStringLiteral("WriteStudentNames"),
                 [](const QString& folder) {
                     return put(NamesFilePath(folder), "NAMES.VBTAnn\x02"
                                                       "Bob\x02");
                 },
                 [](FileSystem& fs, const QString& folder) {
                     return WriteStudentNames(fs, folder, {"Ann", "Bob", "Cid"});
                 },
                 "NAMES.VBT", "NAMES.TMP"});
    list.append({QStringLiteral("SaveScore"),
                 [](const QString& folder) {
                     return put(ScoresFilePath(folder),
                                "SCORES.VBT" + scoreRecord("Bob") + scoreRecord("Ann"));
                 },
                 [](FileSystem& fs, const QString& folder) {
                     return SaveScore(scoreState(folder), fs, Today);
                 },
                 "SCORES.VBT", QString()});
    list.append({QStringLiteral("SaveScore on a torn tail"),
                 [](const QString& folder) {
                     return put(ScoresFilePath(folder),
                                "SCORES.VBT" + scoreRecord("Bob") + scoreRecord("Ann").left(20));
                 },
                 [](FileSystem& fs, const QString& folder) {
                     return SaveScore(scoreState(folder), fs, Today);
                 },
                 "SCORES.VBT", QString()});
    list.append({QStringLiteral("MarkScoresDeleted"),
                 [](const QString& folder) {
                     return put(ScoresFilePath(folder), "SCORES.VBT" + scoreRecord("Ann") +
                                                            scoreRecord("Bob") +
                                                            scoreRecord("ann"));
                 },
                 [](FileSystem& fs, const QString& folder) {
                     return MarkScoresDeleted(fs, folder, QStringLiteral("Ann"));
                 },
                 "SCORES.VBT", QString()});
    return list;
}

} // namespace vb::test
