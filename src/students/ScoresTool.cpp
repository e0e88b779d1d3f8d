/*
 * Turns the arguments of verbanto-scores into one run of a command on a working folder.
 * RunScoresTool finds the command in a table, reads the options, and checks the operand count and
 * the folder before it calls the command's run function, so those functions may use args[0]
 * without checking. A run function reads through the shared file routines, writes its lines or CSV
 * to the ToolOutput it is handed, and returns a ToolResult with the status and any message.
 * RunScoresTool then flushes that output and takes it into the result only when the status is 0.
 */
#include "students/ScoresTool.h"

#include "base/FileSystem.h"
#include "history/WordHistory.h"
#include "library/Csv.h"
#include "students/NamesFile.h"
#include "students/ScoreReport.h"
#include "students/ScoresExport.h"
#include "students/ScoresFile.h"

#include <QDir>
#include <QFileInfo>

namespace vb {

namespace {

// The column lists in this text are written out again in code: runDue and runHardest build their
// rows in the order given here, and runHardest repeats its header row. A column added or moved
// there has to be changed here too.
const QString Usage = QStringLiteral(
    "Usage:\n"
    "  verbanto-scores export [--folder DIR] [FILE]\n"
    "  verbanto-scores list NAME [--folder DIR]\n"
    "  verbanto-scores top-ten [--folder DIR]\n"
    "  verbanto-scores reviews [--folder DIR] [FILE]\n"
    "  verbanto-scores due NAME [--folder DIR] [--date YYYY-MM-DD]\n"
    "  verbanto-scores hardest [--folder DIR] [--date YYYY-MM-DD] [--top N]\n"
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
    "In a folder that keeps word histories (REVIEWS.VBT), reviews writes every\n"
    "answer as CSV, one row an answer, under the header row\n"
    "  Student,Language,Library,Category,Direction,Mode,Word,Date,Time,Grade,Flags\n"
    "to FILE or standard output as export does; a text that starts with =, +, -,\n"
    "@, a tab or a carriage return gets a ' in front. due prints the words due for\n"
    "the student NAME, one a line, the highest predicted recall first:\n"
    "  Library,Category,Direction,Word,DueDate,PredictedRecall\n"
    "hardest prints the class's words, the most often forgotten first, under the\n"
    "header row\n"
    "  Language,Library,Category,Direction,Word,Students,Answers,LapseRate,MeanRecall\n"
    "--top N keeps the first N. --date gives the day to work out for (today\n"
    "without it).\n"
    "--folder DIR reads the tutor's working folder DIR. Without it the folder is\n"
    "$VERBANTO_FOLDER, else $XDG_DATA_HOME/verbanto, else ~/.local/share/verbanto:\n"
    "the folder the verbanto command works in. Nothing in the folder is changed.\n");

const QString Program = QStringLiteral("verbanto-scores");

// What a command was given besides its operands.
struct Options {
    // The caller's day unless --date gave a valid one; due and hardest turn it into a Julian day
    // number.
    QDate today;
    // 0 means that --top was not given. It cannot come from the user, since RunScoresTool refuses
    // any number below 1.
    int top = 0;
};

// The problem stays empty when no command was given or the number of operands is wrong; the usage
// text then has to speak for itself.
ToolResult usage(const QString& problem = QString()) {
    return UsageError(Program, Usage, problem);
}

// The program's messages are made for message boxes; here they take one line
// a sentence.
ToolResult failure(QString message) {
    // The double break has to go first. Were single breaks replaced first, a paragraph gap would
    // become two newlines and leave an empty line in the output.
    message.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\n"));
    message.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ToolResult r;
    r.status = 1;
    r.err = Program + QStringLiteral(": ") + message + u'\n';
    return r;
}

// The last line ends with a newline too, and an empty list gives no bytes at all.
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
    // Without a names file there is nobody to rank, whatever the scores file holds, so the empty
    // table is a result and not a failure.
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
    // Here the names file is known to hold a name, so with a scores file present as well
    // ComputeTopTen has nothing to create or to give a header.
    if (fs.exists(ScoresFilePath(folder)))
        return ComputeTopTen(fs, folder);
    TopTen top;
    top.ranks = RankStudents(*names, {}); // everyone rates 0
    // The count is taken before the list is cut: with 14 ranked students studentCount is 14 while
    // ranks keeps 10.
    top.studentCount = static_cast<int>(top.ranks.size());
    if (top.ranks.size() > 10)
        top.ranks.resize(10);
    return top;
}

// The message when standard output could not be written.
const QString NotWritten = QStringLiteral("could not write to standard output");

ToolResult runExport(const QStringList& args, FileSystem& fs, const QString& folder, const Options&,
                     ToolOutput& out) {
    // With a FILE the export goes there and nothing is written to out; the table in RunScoresTool
    // allows one operand at most.
    if (args.size() == 1) {
        if (const Status written = ExportScoresCsv(fs, folder, args[0]); !written)
            return failure(written.error());
        return {};
    }
    // Each piece is passed on as it comes, and a failed write is handed back as a Status, so that
    // WriteScoresCsv learns of it during the export and not only at the final flush.
    const Status written = WriteScoresCsv(fs, folder, false, [&out](QByteArrayView bytes) {
        out.write(bytes);
        return out.failed() ? Status{Failure{NotWritten}} : Status{};
    });
    if (!written)
        return failure(written.error());
    return {};
}

ToolResult runList(const QStringList& args, FileSystem& fs, const QString& folder, const Options&,
                   ToolOutput& out) {
    // The lines go out as the scores file is read: a student's years of
    // scores take no memory.
    ScoreListing totals;
    // Counted apart from the totals, because a record with 0 right and 0 wrong is still a line but
    // adds nothing to either sum.
    qint64 lines = 0;
    // The routines of ScoresFile.h create a missing scores file, and this tool must leave the
    // folder as it is. A missing file is therefore passed over and counts as one without lines.
    if (fs.exists(ScoresFilePath(folder))) {
        const FileResult<qint64> read =
            ScanStudentRecords(fs, folder, args[0], false, [&](const ScoreRecord& r) {
                // The sums grow along with the output: records of 8 right, 2 wrong and 5 right, 5
                // wrong end as 13 and 7 for the totals line.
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
    // Written only after the whole scan has succeeded, and left out when the records hold no
    // answers at all.
    if (totals.correct + totals.wrong > 0)
        out.write(TotalsLine(totals.correct, totals.wrong).toUtf8() + '\n');
    // An unknown name is not an error: the message goes to err, but the status stays that of a
    // successful run.
    if (lines == 0)
        r.err = Program + QStringLiteral(": %1 has no saved scores in %2\n")
                              .arg(args[0].trimmed(), QDir::toNativeSeparators(folder));
    return r;
}

ToolResult runTopTen(const QStringList&, FileSystem& fs, const QString& folder, const Options&,
                     ToolOutput& out) {
    const Result<TopTen> top = ReadTopTen(fs, folder);
    if (!top)
        return failure(top.error());
    out.write(Lines(TopTenLines(*top)));
    return {};
}

// Rows of CSV, each text cell made safe for a spreadsheet.
QByteArray CsvLines(const QList<QStringList>& rows) {
    QByteArray out;
    // The row is taken by value because its cells are rewritten in place; the caller's rows stay
    // unchanged.
    for (QStringList row : rows) {
        for (QString& cell : row)
            cell = SpreadsheetText(cell);
        out += CsvRecord(row);
    }
    return out;
}

// QString::number ignores the user's locale, so the decimal mark is always a point and cannot be
// mistaken for the comma between cells. 0.87654 becomes 0.877.
QString Decimal(double value) {
    return QString::number(value, 'f', 3);
}

ToolResult runReviews(const QStringList& args, FileSystem& fs, const QString& folder,
                      const Options&, ToolOutput& out) {
    // The last argument is true only when a FILE is given, the case for which the usage text
    // promises a byte-order mark.
    const FileResult<QByteArray> csv = ReadReviewsCsv(fs, folder, args.size() == 1);
    if (!csv)
        return failure(csv.error());
    // The CSV is complete in memory by now, so a failure to read the histories returns before FILE
    // is touched.
    if (args.size() == 1) {
        if (const Status written = WriteExportFile(fs, folder, args[0], *csv); !written)
            return failure(written.error());
        return {};
    }
    out.write(*csv);
    return {};
}

ToolResult runDue(const QStringList& args, FileSystem& fs, const QString& folder,
                  const Options& options, ToolOutput& out) {
    // Days are compared as whole Julian day numbers. DueDay and nextDueDay are on the same scale,
    // which is why fromJulianDay turns them back into dates below.
    const int today = static_cast<int>(options.today.toJulianDay());
    const FileResult<DueWords> words = ReadDueWords(fs, folder, args[0], today);
    if (!words)
        return failure(words.error());
    // These rows go out without a header row, unlike those of runHardest.
    QList<QStringList> rows;
    for (const StudiedWord& w : words->due)
        rows.append({w.Library, CategoryName(w.category), DirectionLetters(w.Language, w.direction),
                     ShownWord(w.Word, w.WordCut),
                     QDate::fromJulianDay(w.Card.DueDay).toString(Qt::ISODate), Decimal(w.Recall)});
    ToolResult r;
    out.write(CsvLines(rows));
    // Trimmed for the messages only; ReadDueWords gets the name as it was typed.
    const QString name = args[0].trimmed();
    // This case comes before the empty due list, because the other message names the next due day,
    // which means nothing for a student who has studied no words.
    if (words->studied == 0)
        r.err = Program + QStringLiteral(": %1 has answered no words in %2\n")
                              .arg(name, QDir::toNativeSeparators(folder));
    else if (words->due.isEmpty())
        r.err = Program + QStringLiteral(": %1 has no words due on %2; the next are due on %3\n")
                              .arg(name, options.today.toString(Qt::ISODate),
                                   QDate::fromJulianDay(words->nextDueDay).toString(Qt::ISODate));
    return r;
}

ToolResult runHardest(const QStringList&, FileSystem& fs, const QString& folder,
                      const Options& options, ToolOutput& out) {
    const int today = static_cast<int>(options.today.toJulianDay());
    // options.top is 0 when the user set no limit, and the usage text promises all the words in
    // that case.
    const FileResult<QList<HardWord>> words = ReadHardestWords(fs, folder, today, {}, options.top);
    if (!words)
        return failure(words.error());
    // The header is an ordinary first row, so it is printed even when there are no words. The
    // cells appended below must keep its order.
    QList<QStringList> rows{{"Language", "Library", "Category", "Direction", "Word", "Students",
                             "Answers", "LapseRate", "MeanRecall"}};
    for (const HardWord& w : *words)
        rows.append({w.Language, w.Library, CategoryName(w.category),
                     DirectionLetters(w.Language, w.direction), ShownWord(w.Word, w.WordCut),
                     QString::number(w.Students), QString::number(w.Answers), Decimal(w.LapseRate),
                     Decimal(w.MeanRecall)});
    out.write(CsvLines(rows));
    return {};
}

} // namespace

// Only the first choice is used exactly as given; the others get /verbanto appended. With both
// variables empty and a home of /home/ana the result is /home/ana/.local/share/verbanto; with an
// xdgDataHome of /data it is /data/verbanto.
QString DefaultWorkingFolder(const QString& verbantoFolder, const QString& xdgDataHome,
                             const QString& home) {
    if (!verbantoFolder.isEmpty())
        return verbantoFolder;
    const QString data =
        xdgDataHome.isEmpty() ? home + QStringLiteral("/.local/share") : xdgDataHome;
    return data + QStringLiteral("/verbanto");
}

ToolResult RunScoresTool(const QStringList& args, FileSystem& fs, const QString& defaultFolder,
                         const QDate& today, const ToolOutput::Writer& writer) {
    if (args.isEmpty())
        return usage();
    // The command has to come first. --help and --version are looked for only in this place: after
    // a command, --help is refused as an unknown option.
    const QString command = args[0];
    if (std::optional<ToolResult> about = AboutTheTool(command, Program, Usage))
        return *about;
    // Each command with the least and the most operands it takes, and
    // whether it takes --date and --top.
    struct Command {
        const char* name;
        ToolResult (*run)(const QStringList&, FileSystem&, const QString&, const Options&,
                          ToolOutput&);
        qsizetype least;
        qsizetype most;
        bool date;
        bool top;
    };
    // The least and most counts protect the run functions: list and due read args[0] unchecked,
    // which holds only because their least is 1.
    static constexpr Command commands[] = {
        {"export", runExport, 0, 1, false, false},  {"list", runList, 1, 1, false, false},
        {"top-ten", runTopTen, 0, 0, false, false}, {"reviews", runReviews, 0, 1, false, false},
        {"due", runDue, 1, 1, true, false},         {"hardest", runHardest, 0, 0, true, true}};
    const Command* chosen = nullptr;
    for (const Command& c : commands)
        if (command == QLatin1String(c.name))
            chosen = &c;
    if (!chosen)
        return usage(QStringLiteral("unknown command \"%1\"").arg(command));

    // --folder DIR (and --date, --top) may stand anywhere after the
    // command; "--" ends the options, so that a name or file may start with
    // a dash.
    QString folder;
    QString date;
    QString top;
    // The flags are kept apart from the values to catch an option given twice and to tell when the
    // default folder, day or limit applies.
    bool folderGiven = false;
    bool dateGiven = false;
    bool topGiven = false;
    bool options = true;
    QStringList operands;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // Ties an option to the variables it fills. When taken is false the option is not matched
        // at all, so list with --date ends in the unknown option message.
        struct Valued {
            const char* name;
            QString* value;
            bool* given;
            bool taken;
            const char* needs;
        };
        const Valued valued[] = {{"--folder", &folder, &folderGiven, true, "a folder"},
                                 {"--date", &date, &dateGiven, chosen->date, "a date"},
                                 {"--top", &top, &topGiven, chosen->top, "a number"}};
        // An option matches by its full name or by its name followed by an equals sign, so
        // --folders is not taken for --folder.
        const Valued* option = nullptr;
        if (options)
            for (const Valued& v : valued)
                if (v.taken &&
                    (a == QLatin1String(v.name) || a.startsWith(QLatin1String(v.name) + u'=')))
                    option = &v;
        if (options && a == QLatin1String("--")) {
            // The marker itself is dropped. A second one is an operand, since options is false
            // from here on.
            options = false;
        } else if (option) {
            const QString name = QLatin1String(option->name);
            if (*option->given)
                return usage(QStringLiteral("%1 is given twice").arg(name));
            // A matched argument holds an equals sign only in the joined form. Everything after
            // the first one is the value, so --folder=/a=b gives /a=b. In the separate form the
            // next argument is taken whatever it looks like, even with a leading dash.
            if (a.contains(u'='))
                *option->value = a.section(u'=', 1);
            else if (i + 1 < args.size())
                *option->value = args[++i];
            else
                return usage(QStringLiteral("%1 needs %2").arg(name, QLatin1String(option->needs)));
            // Catches --folder= as well as an empty argument after --folder; an empty folder never
            // reaches the checks below.
            if (option->value->isEmpty())
                return usage(QStringLiteral("%1 needs %2").arg(name, QLatin1String(option->needs)));
            *option->given = true;
        } else if (options && a.size() > 1 && a.startsWith(u'-')) {
            // A single dash is too short to get here and counts as an operand.
            return usage(QStringLiteral("unknown option \"%1\"").arg(a));
        } else {
            operands.append(a);
        }
    }
    Options chosenOptions;
    chosenOptions.today = today;
    if (dateGiven) {
        chosenOptions.today = QDate::fromString(date, Qt::ISODate);
        // The length is tested as well because a valid date followed by more text, such as a time,
        // could otherwise pass.
        if (!chosenOptions.today.isValid() || date.size() != 10)
            return usage(QStringLiteral("--date needs a date as YYYY-MM-DD, not \"%1\"").arg(date));
    }
    if (topGiven) {
        bool ok = false;
        // toInt clears ok for text that is no number and for one too large for an int, so both are
        // refused along with 0 and negatives.
        chosenOptions.top = top.toInt(&ok);
        if (!ok || chosenOptions.top < 1)
            return usage(QStringLiteral("--top needs a number of 1 or more, not \"%1\"").arg(top));
    }
    if (operands.size() < chosen->least || operands.size() > chosen->most)
        return usage();
    if (!folderGiven)
        folder = defaultFolder;
    // Missing files read as empty ones, so without this check a mistyped folder would look like a
    // class without scores.
    if (!QFileInfo(folder).isDir())
        return failure(QStringLiteral("%1: there is no such folder (the tutor's working "
                                      "folder is given with --folder DIR)")
                           .arg(QDir::toNativeSeparators(folder)));
    ToolOutput out(writer);
    ToolResult result = chosen->run(operands, fs, folder, chosenOptions, out);
    // The flush is checked before the status, since output may still fail to go out after the
    // command succeeded. A failed write then replaces the command's own result.
    if (!out.flush()) {
        result = failure(NotWritten);
    } else if (result.status == 0) {
        result.out = out.take();
    }
    // Comes last so that it works on the final result; added earlier, a notice would be lost when
    // a failed flush replaces the result.
    AddLockNotice(result, fs, Program);
    return result;
}

// Takes the day from the system clock; the other overload lets the caller fix it, which makes due
// and hardest repeatable.
ToolResult RunScoresTool(const QStringList& args, FileSystem& fs, const QString& defaultFolder,
                         const ToolOutput::Writer& writer) {
    return RunScoresTool(args, fs, defaultFolder, QDate::currentDate(), writer);
}

} // namespace vb
