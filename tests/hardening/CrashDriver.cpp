// Appends one test score for Ann to SCORES.VBT in the folder given, as a
// test window does; the crash test kills it at each step.
// Usage: crash_driver FOLDER

#include "base/FileSystem.h"
#include "students/StudentFiles.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const vb::ScoreRecord score =
        vb::MakeScoreRecord(QStringLiteral("Ann"), QDate(1996, 3, 15), QStringLiteral("SPANISH"),
                            QStringLiteral("NMSE"), 7, 3);
    vb::RealFileSystem fs;
    const vb::Status saved = vb::SaveScore(fs, QString::fromLocal8Bit(argv[1]), score);
    if (!saved) {
        std::fprintf(stderr, "%s\n", qPrintable(saved.error()));
        return 1;
    }
    return 0;
}
