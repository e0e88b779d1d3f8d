// Appends one test score for Ann to SCORES.VBT in the folder given, as a
// test window does, or with "names" saves one visit of the names editor, or
// with "reviews" appends the answers of Ann's test to REVIEWS.VBT
// (Scenarios.h); the crash test kills it at each step.
// Usage: crash_driver FOLDER [names | reviews]

#include "Scenarios.h"
#include "base/FileSystem.h"
#include "students/StudentFiles.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2 &&
        !(argc == 3 && (QByteArray(argv[2]) == "names" || QByteArray(argv[2]) == "reviews"))) {
        std::fprintf(stderr, "usage: %s FOLDER [names | reviews]\n", argv[0]);
        return 2;
    }
    if (argc == 3 && QByteArray(argv[2]) == "reviews") {
        vb::RealFileSystem fs;
        const vb::FileStatus saved =
            vb::AppendReviews(fs, QString::fromLocal8Bit(argv[1]), vb::test::annsAnswers());
        if (!saved) {
            std::fprintf(stderr, "%s\n", qPrintable(saved.error().message));
            return 1;
        }
        return 0;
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
