// Appends one test score for Ann to SCORES.VBT in the folder given, as a
// test window does; the crash test kills it at each step.
// Usage: crash_driver FOLDER

#include "app/AppState.h"
#include "app/FileSystem.h"
#include "students/StudentFiles.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    vb::AppState state;
    state.DataFolder = QString::fromLocal8Bit(argv[1]);
    state.StudentName = QStringLiteral("Ann");
    state.LibraryName = QStringLiteral("SPANISH");
    state.CategoryLetter = QStringLiteral("N");
    state.ModeLetter = QStringLiteral("M");
    state.DirectionLetters = QStringLiteral("SE");
    state.CorrectCount = 7;
    state.WrongCount = 3;
    vb::RealFileSystem fs;
    const QString error = vb::SaveScore(state, fs, QDate(1996, 3, 15));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
