#pragma once

// What the command-line tools (verbanto-lib, verbanto-scores) print and
// return, and the parts of their usage they share.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace vb {

class FileSystem;

struct ToolResult {
    int status = 0; // 0 done, 1 failed, 2 wrong usage
    QByteArray out; // standard output
    QString err;    // standard error
};

// A tool's standard output as it is made: collected for the result, or,
// given a writer, handed on in pieces as it goes, so that a long output takes
// no more memory than a piece. After a failed write the rest is dropped.
class ToolOutput {
public:
    using Writer = std::function<bool(QByteArrayView bytes)>;
    explicit ToolOutput(Writer writer = {}) : writer_(std::move(writer)) {}

    void write(QByteArrayView bytes) {
        if (failed_)
            return;
        if (writer_ && pending_.isEmpty() && bytes.size() >= PieceSize) {
            failed_ = !writer_(bytes); // a whole piece goes on as it is
            return;
        }
        pending_.append(bytes);
        if (writer_ && pending_.size() >= PieceSize)
            send();
    }
    // Hands on what is pending; false once a write failed.
    bool flush() {
        if (writer_ && !failed_ && !pending_.isEmpty())
            send();
        return !failed_;
    }
    bool failed() const { return failed_; }
    // What was collected without a writer.
    QByteArray take() { return std::exchange(pending_, QByteArray()); }

private:
    static constexpr qsizetype PieceSize = 64 * 1024;
    void send() {
        failed_ = !writer_(pending_);
        pending_.resize(0);
    }

    Writer writer_;
    QByteArray pending_;
    bool failed_ = false;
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
