#include "students/ScoresTool.h"

#include "base/FileSystem.h"
#include "students/ScoreReport.h"
#include "students/ScoresExport.h"
#include "students/StudentFiles.h"

#include <QDir>
#include <QFileInfo>

namespace vb {

namespace {

const QString Usage =
    QStringLiteral("Usage:\n"
                   "  verbanto-scores export [--folder DIR] [FILE]\n"
                   "  verbanto-scores list NAME [--folder DIR]\n"
                   "  verbanto-scores top-ten [--folder DIR]\n"
                   "  verbanto-scores --help | --version\n"
                   "export writes every saved score that is not marked deleted as CSV, one row a\n"
                   "test, under the header row\n"
                   "  Student,Library,Category,Mode,Direction,Date,Right,Wrong,Percent,Rating\n"
                   "to FILE (UTF-8 with a byte-order mark, as spreadsheet programs want it) or to\n"
                   "standard output (UTF-8 without one), row by row as the scores are read. A\n"
                   "text that starts with =, +, -, @, ', a tab or a carriage return gets a ' in\n"
                   "front, so that a spreadsheet shows it as text and never runs it as a\n"
                   "formula; the numbers stay numbers. list prints the lines of the scores\n"
                   "window for the student NAME (case counts) and its totals line; top-ten prints\n"
                   "the lines of the top ten.\n"
                   "--folder DIR reads the tutor's working folder DIR. Without it the folder is\n"
                   "$VERBANTO_FOLDER, else $XDG_DATA_HOME/verbanto, else ~/.local/share/verbanto:\n"
                   "the folder the verbanto command works in. Nothing in the folder is changed.\n");

const QString Program = QStringLiteral("verbanto-scores");

ToolResult usage(const QString& problem = QString()) {
    return UsageError(Program, Usage, problem);
}

// The program's messages are made for message boxes; here they take one line
// a sentence.
ToolResult failure(QString message) {
    message.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\n"));
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ToolResult r;
    r.status = 1;
    r.err = Program + QStringLiteral(": ") + message + u'\n';
    return r;
}

QByteArray Lines(const QStringList& lines) {
    QByteArray out;
    for (const QString& line : lines)
        out += line.toUtf8() + '\n';
    return out;
}

// The top ten as the program computes it, without the writes the program
// makes to a folder that lacks a file (created empty) or whose names file is
// shorter than its header (given one); such files read as the program would
// then read them.
Result<TopTen> ReadTopTen(FileSystem& fs, const QString& folder) {
    if (!fs.exists(NamesFilePath(folder)))
        return TopTen{};
    // The file is there, so it is only read.
    const Result<QStringList> names = ReadStudentNames(fs, folder);
    if (!names)
        return Failure{names.error()};
    // Names start after the header: a file that holds one is long enough
    // not to be given a header.
    if (names->isEmpty())
        return TopTen{};
    if (fs.exists(ScoresFilePath(folder)))
        return ComputeTopTen(fs, folder);
    TopTen top;
    top.ranks = RankStudents(*names, {}); // everyone rates 0
    top.studentCount = static_cast<int>(top.ranks.size());
    if (top.ranks.size() > 10)
        top.ranks.resize(10);
    return top;
}

// The message when standard output could not be written.
const QString NotWritten = QStringLiteral("could not write to standard output");

ToolResult runExport(const QStringList& args, FileSystem& fs, const QString& folder,
                     ToolOutput& out) {
    if (args.size() == 1) {
        if (const Status written = ExportScoresCsv(fs, folder, args[0]); !written)
            return failure(written.error());
        return {};
    }
    const Status written = WriteScoresCsv(fs, folder, false, [&out](QByteArrayView bytes) {
        out.write(bytes);
        return out.failed() ? Status{Failure{NotWritten}} : Status{};
    });
    if (!written)
        return failure(written.error());
    return {};
}

ToolResult runList(const QStringList& args, FileSystem& fs, const QString& folder,
                   ToolOutput& out) {
    // The lines go out as the scores file is read: a student's years of
    // scores take no memory.
    ScoreListing totals;
    qint64 lines = 0;
    if (fs.exists(ScoresFilePath(folder))) {
        const FileResult<qint64> read =
            ScanStudentRecords(fs, folder, args[0], false, [&](const ScoreRecord& r) {
                totals.correct += r.RecordCorrect;
                totals.wrong += r.RecordWrong;
                ++lines;
                out.write(ScoreLine(r).toUtf8());
                out.write("\n");
            });
        if (!read)
            return failure(read.error());
    }
    ToolResult r;
    if (totals.correct + totals.wrong > 0)
        out.write(TotalsLine(totals.correct, totals.wrong).toUtf8() + '\n');
    if (lines == 0)
        r.err = Program + QStringLiteral(": %1 has no saved scores in %2\n")
                              .arg(args[0].trimmed(), QDir::toNativeSeparators(folder));
    return r;
}

ToolResult runTopTen(const QStringList&, FileSystem& fs, const QString& folder, ToolOutput& out) {
    const Result<TopTen> top = ReadTopTen(fs, folder);
    if (!top)
        return failure(top.error());
    out.write(Lines(TopTenLines(*top)));
    return {};
}

} // namespace

QString DefaultWorkingFolder(const QString& verbantoFolder, const QString& xdgDataHome,
                             const QString& home) {
    if (!verbantoFolder.isEmpty())
        return verbantoFolder;
    const QString data =
        xdgDataHome.isEmpty() ? home + QStringLiteral("/.local/share") : xdgDataHome;
    return data + QStringLiteral("/verbanto");
}

ToolResult RunScoresTool(const QStringList& args, FileSystem& fs, const QString& defaultFolder,
                         const ToolOutput::Writer& writer) {
    if (args.isEmpty())
        return usage();
    const QString command = args[0];
    if (std::optional<ToolResult> about = AboutTheTool(command, Program, Usage))
        return *about;
    // Each command with the least and the most operands it takes.
    struct Command {
        const char* name;
        ToolResult (*run)(const QStringList&, FileSystem&, const QString&, ToolOutput&);
        qsizetype least;
        qsizetype most;
    };
    static constexpr Command commands[] = {
        {"export", runExport, 0, 1}, {"list", runList, 1, 1}, {"top-ten", runTopTen, 0, 0}};
    const Command* chosen = nullptr;
    for (const Command& c : commands)
        if (command == QLatin1String(c.name))
            chosen = &c;
    if (!chosen)
        return usage(QStringLiteral("unknown command \"%1\"").arg(command));

    // --folder DIR may stand anywhere after the command; "--" ends the
    // options, so that a name or file may start with a dash.
    QString folder;
    bool folderGiven = false;
    bool options = true;
    QStringList operands;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (options && a == QLatin1String("--")) {
            options = false;
        } else if (options &&
                   (a == QLatin1String("--folder") || a.startsWith(QLatin1String("--folder=")))) {
            if (folderGiven)
                return usage(QStringLiteral("--folder is given twice"));
            if (a.contains(u'='))
                folder = a.section(u'=', 1);
            else if (i + 1 < args.size())
                folder = args[++i];
            else
                return usage(QStringLiteral("--folder needs a folder"));
            if (folder.isEmpty())
                return usage(QStringLiteral("--folder needs a folder"));
            folderGiven = true;
        } else if (options && a.size() > 1 && a.startsWith(u'-')) {
            return usage(QStringLiteral("unknown option \"%1\"").arg(a));
        } else {
            operands.append(a);
        }
    }
    if (operands.size() < chosen->least || operands.size() > chosen->most)
        return usage();
    if (!folderGiven)
        folder = defaultFolder;
    if (!QFileInfo(folder).isDir())
        return failure(QStringLiteral("%1: there is no such folder (the tutor's working "
                                      "folder is given with --folder DIR)")
                           .arg(QDir::toNativeSeparators(folder)));
    ToolOutput out(writer);
    ToolResult result = chosen->run(operands, fs, folder, out);
    if (!out.flush()) {
        result = failure(NotWritten);
    } else if (result.status == 0) {
        result.out = out.take();
    }
    AddLockNotice(result, fs, Program);
    return result;
}

} // namespace vb
