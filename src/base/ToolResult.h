#pragma once

// What the command-line tools (verbanto-lib, verbanto-scores) print and
// return, and the parts of their usage they share.

#include <QByteArray>
#include <QString>
#include <optional>

namespace vb {

class FileSystem;

struct ToolResult {
    int status = 0; // 0 done, 1 failed, 2 wrong usage
    QByteArray out; // standard output
    QString err;    // standard error
};

// A wrong usage (status 2): "<program>: <problem>" on a line of its own when
// there is a problem to name, then the usage text.
ToolResult UsageError(const QString& program, const QString& usage,
                      const QString& problem = QString());

// The answer to a tool's first argument when it asks about the tool itself:
// -h, --help or help print the usage text, --version "<program> <version>".
// Nothing for any other argument.
std::optional<ToolResult> AboutTheTool(const QString& command, const QString& program,
                                       const QString& usage);

// Adds to the tool's standard error, on a line of its own, the note that the
// folder's file system refuses locks, when a lock was refused during the run.
void AddLockNotice(ToolResult& result, FileSystem& fs, const QString& program);

} // namespace vb
