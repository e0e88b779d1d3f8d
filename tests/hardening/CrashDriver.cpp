// Appends one test score for Ann to SCORES.VBT in the folder given, as a
// test window does, or with "names" saves one visit of the names editor
// (Scenarios.h); the crash test kills it at each step.
// Usage: crash_driver FOLDER [names]

#include "Scenarios.h"
#include "base/FileSystem.h"
#include "students/NamesFile.h"
#include "students/ScoresFile.h"
#include "students/NameChanges.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 3 && QByteArray(argv[2]) == "names")) {
        std::fprintf(stderr, "usage: %s FOLDER [names]\n", argv[0]);
        return 2;
    }
    if (argc == 3) {
        vb::RealFileSystem fs;
        const vb::Status saved = vb::test::saveVisit(fs, QString::fromLocal8Bit(argv[1]));
        if (!saved) {
            std::fprintf(stderr, "%s\n", qPrintable(saved.error()));
            return 1;
        }
        return 0;
    }
    const vb::ScoreRecord score =
        vb::MakeScoreRecord(QStringLiteral("Ann"), QDate(1996, 3, 15), QStringLiteral("SPANISH"),
                            QStringLiteral("NMSE"), 7, 3);
    vb::RealFileSystem fs;
    const vb::FileStatus saved = vb::SaveScore(fs, QString::fromLocal8Bit(argv[1]), score);
    if (!saved) {
        std::fprintf(stderr, "%s\n", qPrintable(saved.error().message));
        return 1;
    }
    return 0;
}
