// verbanto-lib: builds and inspects vocabulary libraries from the command
// line, through the same routines the tutor uses.
#include "base/FileSystem.h"
#include "library/LibraryTool.h"

#include <QCoreApplication>
#include <QDate>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    vb::RealFileSystem fs;
    const vb::ToolResult result = vb::RunLibraryTool(args, fs, QDate::currentDate());
    std::fwrite(result.out.constData(), 1, static_cast<size_t>(result.out.size()), stdout);
    const QByteArray err = result.err.toLocal8Bit();
    std::fwrite(err.constData(), 1, static_cast<size_t>(err.size()), stderr);
    if (std::fflush(stdout) != 0)
        return 1;
    return result.status;
}
