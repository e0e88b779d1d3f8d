// Appends one test score for Ann to SCORES.VBT in the folder given, as a
// test window does; with "names" saves one visit of the names editor
// (Scenarios.h); with "rename" saves the visit that renames W01 to Z01 and
// deletes W02, with writes past LIMIT bytes of any file refused by the system
// (the process is killed as it tries); with "open" reads the names and the
// scores, as the next computer to open them does; with "reviews" appends the
// answers of Ann's test to REVIEWS.VBT. The crash test kills it at each step.
// Usage: crash_driver FOLDER [names | rename [LIMIT] | open | reviews]

#include "Scenarios.h"
#include "base/FileSystem.h"
#include "history/ReviewsFile.h"
#include "students/NameChanges.h"
#include "students/NamesFile.h"
#include "students/ScoresFile.h"

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

int report(const QString& error) {
    if (error.isEmpty())
        return 0;
    std::fprintf(stderr, "%s\n", qPrintable(error));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const QByteArray mode = argc >= 3 ? QByteArray(argv[2]) : QByteArray();
    if (argc < 2 || argc > 4 || (argc == 4 && mode != "rename") ||
        !(mode.isEmpty() || mode == "names" || mode == "rename" || mode == "open" ||
          mode == "reviews")) {
        std::fprintf(stderr, "usage: %s FOLDER [names | rename [LIMIT] | open | reviews]\n",
                     argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    vb::RealFileSystem fs;
    if (mode == "names")
        return report(vb::errorText(vb::test::saveVisit(fs, folder)));
    if (mode == "reviews") {
        const vb::FileStatus saved = vb::AppendReviews(fs, folder, vb::test::annsAnswers());
        return report(saved ? QString() : saved.error().message);
    }
    if (mode == "rename") {
        if (argc == 4) {
            const rlimit noCore{0, 0};
            const rlim_t limit = std::strtoull(argv[3], nullptr, 10);
            const rlimit size{limit, limit};
            if (setrlimit(RLIMIT_CORE, &noCore) != 0 || setrlimit(RLIMIT_FSIZE, &size) != 0)
                return report(QStringLiteral("the file size limit was refused"));
        }
        const vb::FileResult<vb::SavedNames> saved = vb::SaveNameChanges(
            fs, folder,
            {{vb::NameChange::Rename, QStringLiteral("W01"), QStringLiteral("Z01")},
             {vb::NameChange::Delete, QStringLiteral("W02"), QString()}});
        if (saved && !saved->scoresError.isEmpty())
            return report(saved->scoresError);
        return report(vb::errorText(saved));
    }
    if (mode == "open") {
        const QString names = vb::errorText(vb::ReadStudentNames(fs, folder));
        if (!names.isEmpty())
            return report(names);
        return report(
            vb::errorText(vb::ScanScoreRecords(fs, folder, false, [](const char*, qint64) {})));
    }
    const vb::ScoreRecord score =
        vb::MakeScoreRecord(QStringLiteral("Ann"), QDate(1996, 3, 15), QStringLiteral("SPANISH"),
                            QStringLiteral("NMSE"), 7, 3);
    return report(vb::errorText(vb::SaveScore(fs, folder, score)));
}
