// One classroom computer working on a shared folder, through the program's
// own routines; the concurrency tests start many of them at once.
// Usage:
//   classroom_driver append FOLDER TAG COUNT   saves COUNT scores of student W<TAG>
//   classroom_driver mark FOLDER TAG COUNT     marks W<TAG>'s scores deleted COUNT times
//   classroom_driver rename FOLDER TAG COUNT   renames W<TAG>'s scores to R<TAG> COUNT times
//   classroom_driver names FOLDER PREFIX COUNT adds the names PREFIX01 to PREFIX<COUNT>
//   classroom_driver reviews FOLDER TAG COUNT  appends COUNT tests of 3 answers of W<TAG>
//                                              to REVIEWS.VBT
//   classroom_driver review-mark FOLDER TAG COUNT, review-rename FOLDER TAG COUNT
//                                              as mark and rename, in REVIEWS.VBT
//   classroom_driver hold FOLDER FILE          locks FILE, says "locked", waits for a line
//   classroom_driver savelib FOLDER NAME COUNT saves COUNT missed Spanish nouns as the
//                                              library NAME (Save as Library), prints what
//                                              the student is told; exit 3 when not saved
// Each waits for a file named GO in the folder before it starts, so that
// all start together; locks are waited for as long as it takes.

#include "base/FileSystem.h"
#include "history/ReviewsFile.h"
#include "quiz/MissedWords.h"
#include "students/NameChanges.h"
#include "students/NamesFile.h"
#include "students/ScoresFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>

using namespace vb;

namespace {

int fail(const QString& message) {
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

void waitForGo(const QString& folder) {
    const QString go = QDir(folder).filePath(QStringLiteral("GO"));
    while (!QFile::exists(go))
        QThread::msleep(1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: %s append|mark|rename|names|reviews|review-mark|review-rename|hold|"
                     "savelib FOLDER ARG [COUNT]\n",
                     argv[0]);
        return 2;
    }
    const QString command = QString::fromLocal8Bit(argv[1]);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const QString tag = QString::fromLocal8Bit(argv[3]);
    const int count = QString::fromLocal8Bit(argv[4]).toInt();
    RealFileSystem fs;
    fs.setLockWait(std::chrono::minutes(5));

    if (command == QLatin1String("hold")) {
        auto held = fs.lock(QDir(folder).filePath(tag), LockMode::Exclusive);
        if (!held || held->kind != LockOutcome::Locked)
            return fail(QStringLiteral("could not lock ") + tag);
        std::printf("locked\n");
        std::fflush(stdout);
        std::string line;
        std::getline(std::cin, line);
        return 0;
    }

    waitForGo(folder);
    if (command == QLatin1String("savelib")) {
        MissedWords words{QStringLiteral("Spanish"), QStringLiteral("Nouns"), {}};
        for (int i = 0; i < count; ++i)
            words.entries.append(
                {QStringLiteral("english %1").arg(i), QStringLiteral("la %1").arg(i)});
        const SaveAsLibraryOutcome outcome =
            SaveMissedWords(words, tag, fs, folder, QDate(1996, 3, 15));
        std::printf("%s\n", qPrintable(outcome.text));
        return outcome.saved ? 0 : 3;
    }
    const QString student = QStringLiteral("W") + tag;
    for (int i = 0; i < count; ++i) {
        FileStatus done;
        if (command == QLatin1String("append")) {
            // The library field tells the processes apart, the right
            // answers number the scores of one process.
            done = SaveScore(fs, folder,
                             MakeScoreRecord(student, QDate(1996, 3, 15), QStringLiteral("P") + tag,
                                             QStringLiteral("NMSE"), i, 0));
        } else if (command == QLatin1String("mark")) {
            done = MarkScoresDeleted(fs, folder, student);
        } else if (command == QLatin1String("rename")) {
            done = ApplyScoreChanges(
                fs, folder, {NameChange{NameChange::Rename, student, QStringLiteral("R") + tag}});
        } else if (command == QLatin1String("reviews")) {
            // The library field tells the processes apart, the words
            // number the tests and the answers of one process.
            QList<ReviewRecord> answers;
            for (int k = 0; k < 3; ++k)
                answers << MakeReviewRecord(student, QStringLiteral("P") + tag,
                                            WordKey{QStringLiteral("Spanish"), Category::Nouns,
                                                    Direction::EnglishToForeign,
                                                    QStringLiteral("t%1 a%2").arg(i).arg(k)},
                                            FillInTheBlankMode, k == 1 ? Grade::Again : Grade::Good,
                                            0, QDateTime(QDate(2026, 9, 1), QTime(10, 0)));
            done = AppendReviews(fs, folder, answers);
        } else if (command == QLatin1String("review-mark") ||
                   command == QLatin1String("review-rename")) {
            const QByteArray from = student.toLatin1().leftJustified(ReviewNameWidth);
            const QByteArray to =
                (command == QLatin1String("review-mark") ? QByteArray(ReviewDeletionMark)
                                                         : (QStringLiteral("R") + tag).toLatin1())
                    .leftJustified(ReviewNameWidth);
            done = ChangeReviewNames(fs, folder, [&](const QByteArray& field) {
                return field == from ? to : QByteArray();
            });
        } else if (command == QLatin1String("names")) {
            const FileResult<AddedName> added = AddStudentName(
                fs, folder, tag + QStringLiteral("%1").arg(i + 1, 2, 10, QChar('0')));
            if (!added)
                return fail(added.error().message);
        } else {
            return fail(QStringLiteral("unknown command ") + command);
        }
        if (!done)
            return fail(done.error().message);
    }
    return 0;
}
