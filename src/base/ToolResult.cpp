/*
 * Builds the parts of a command-line tool's result that do not depend on its commands: usage
 * errors, answers about the tool itself and the lock notice.
 */
#include "base/ToolResult.h"

#include "Version.h"
#include "base/FileSystem.h"

namespace vb {

ToolResult UsageError(const QString& program, const QString& usage, const QString& problem) {
    ToolResult r;
    r.status = 2;
    if (!problem.isEmpty())
        r.err = program + QStringLiteral(": ") + problem + u'\n';
    // Appended, so the line naming the problem stays above the usage.
    r.err += usage;
    return r;
}

std::optional<ToolResult> AboutTheTool(const QString& command, const QString& program,
                                       const QString& usage) {
    ToolResult r;
    if (command == QLatin1String("-h") || command == QLatin1String("--help") ||
        command == QLatin1String("help"))
        r.out = usage.toUtf8();
    else if (command == QLatin1String("--version"))
        r.out = program.toUtf8() + QByteArrayLiteral(" " VERBANTO_VERSION "\n");
    else
        return std::nullopt;
    return r;
}

void AddLockNotice(ToolResult& result, FileSystem& fs, const QString& program) {
    QString notice = fs.takeLockNotice();
    if (notice.isEmpty())
        return;
    // Made for a message box; here each sentence takes one line.
    notice.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\n"));
    // Added after whatever the run has reported; the status is left as it was, so the notice alone
    // does not make a run fail.
    result.err += program + QStringLiteral(": ") + notice + u'\n';
}

} // namespace vb
