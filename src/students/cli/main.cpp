// verbanto-scores: exports and lists the saved scores of the tutor's students
// from the command line, through the same routines the tutor uses.
#include "base/FileSystem.h"
#include "students/ScoresTool.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    vb::RealFileSystem fs;
    const QString folder =
        vb::DefaultWorkingFolder(qEnvironmentVariable("VERBANTO_FOLDER"),
                                 qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
    // The output goes out as it is made.
    const vb::ToolResult result = vb::RunScoresTool(args, fs, folder, [](QByteArrayView bytes) {
        return std::fwrite(bytes.data(), 1, static_cast<size_t>(bytes.size()), stdout) ==
               static_cast<size_t>(bytes.size());
    });
    std::fwrite(result.out.constData(), 1, static_cast<size_t>(result.out.size()), stdout);
    const QByteArray err = result.err.toLocal8Bit();
    std::fwrite(err.constData(), 1, static_cast<size_t>(err.size()), stderr);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("verbanto-scores: could not write to standard output\n", stderr);
        return 1;
    }
    return result.status;
}
