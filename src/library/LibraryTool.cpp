/*
 * Carries out the commands of a command-line tool and hands back their exit status and text as a
 * ToolResult, printing nothing itself. RunLibraryTool picks the command by its first argument and
 * passes the others to one run function, which checks them before it touches a file. The commands
 * on an existing library read its header first, since the counts and start positions there say
 * where a category lies. Export loads the entries from that place and turns them into CSV; import
 * checks a whole CSV in memory and only then gives it to SaveLibrary. A misuse of the command line
 * goes back through usage, and trouble with a file or its contents through failure.
 */
#include "library/LibraryTool.h"

#include "base/AppState.h"
#include "base/FileSystem.h"
#include "library/Csv.h"
#include "library/LibraryFile.h"
#include "library/LibraryWriter.h"
#include "library/Loaders.h"

#include <QDir>
#include <optional>

namespace vb {

namespace {

// The languages and category spellings promised here must agree with languageName and
// CategoryTitle, which do the accepting.
const QString Usage =
    QStringLiteral("Usage:\n"
                   "  verbanto-lib new FILE LANGUAGE [--date YYYYMMDD]\n"
                   "  verbanto-lib info FILE\n"
                   "  verbanto-lib export FILE CATEGORY\n"
                   "  verbanto-lib import FILE CATEGORY CSVFILE\n"
                   "  verbanto-lib --help | --version\n"
                   "LANGUAGE is French, Spanish, German or Italian; CATEGORY is Nouns, Verbs,\n"
                   "Misc., \"Verb Conj.\" or Phrases (any case; Misc and Conj too).\n"
                   "export writes UTF-8 CSV to standard output, with the header row\n"
                   "English,Foreign or Infinitive,Form1,...,Form6; import reads the same.\n"
                   "A text that starts with =, +, -, @, ', a tab or a carriage return is\n"
                   "exported with a ' in front, so that a spreadsheet shows it as text and\n"
                   "never runs it as a formula; import takes that ' away again.\n");

// Export writes these names as its first row and import demands them there; their number is also
// the number of fields that each imported row must have.
const QStringList WordColumns = {QStringLiteral("English"), QStringLiteral("Foreign")};
// The position in this list is the index given to ConjugationEntry::text: 0 for the infinitive, 1
// to 6 for the forms. Export and import both rely on that order.
const QStringList ConjColumns = {QStringLiteral("Infinitive"), QStringLiteral("Form1"),
                                 QStringLiteral("Form2"),      QStringLiteral("Form3"),
                                 QStringLiteral("Form4"),      QStringLiteral("Form5"),
                                 QStringLiteral("Form6")};

// For messages only: files are opened by the path as it was given.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

const QString Program = QStringLiteral("verbanto-lib");

// Called without a problem when the number of arguments is wrong, and with one when a particular
// argument cannot be used.
ToolResult usage(const QString& problem = QString()) {
    return UsageError(Program, Usage, problem);
}

// Starts from a fresh result, so output gathered before the failure is dropped and only the
// message goes back, with status 1.
ToolResult failure(const QString& message) {
    ToolResult r;
    r.status = 1;
    r.err = Program + QStringLiteral(": ") + message + u'\n';
    return r;
}

// A file and its message, as "FILE: message".
QString about(const QString& path, const QString& message) {
    return shown(path) + QStringLiteral(": ") + message;
}

// Gives the name in its exact spelling ("SPANISH" becomes "Spanish"), because the writer picks the
// language block and start positions by an exact comparison. An unknown language gives an empty
// text.
QString languageName(const QString& name) {
    for (const char* known : {"French", "Spanish", "German", "Italian"}) {
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return QLatin1String(known);
    }
    return QString();
}

// Reads the header of a library, or what the tool says when it cannot.
Result<LibraryHeader, ToolResult> readHeader(FileSystem& fs, const QString& path) {
    const HeaderResult h = ReadLibraryHeader(fs, path);
    if (!h)
        return Failure{
            failure(about(path, h.error().kind == HeaderError::NotALibrary ? NotALibraryMessage
                                                                           : h.error().reason))};
    return *h;
}

// What the header says of one category. The flag chooses the kind of entry: an infinitive with six
// forms, or a pair of texts.
struct CategoryFields {
    int count;
    int start;
    bool conjugations;
};

// Expects a title from CategoryTitle. Whatever matches none of the four names tested is taken as
// Phrases, so callers must turn away an empty title first.
CategoryFields fieldsOf(const LibraryHeader& h, const QString& title) {
    if (title == QLatin1String("Nouns"))
        return {h.NounCount, h.NounStart, false};
    if (title == QLatin1String("Verbs"))
        return {h.VerbCount, h.VerbStart, false};
    if (title == QLatin1String("Misc."))
        return {h.MiscCount, h.MiscStart, false};
    if (title == QLatin1String("Verb Conj."))
        return {h.ConjCount, h.ConjStart, true};
    return {h.PhraseCount, h.PhraseStart, false};
}

const QString ExistsAlready =
    QStringLiteral("the file exists already; a new library is never written over a file");

ToolResult runNew(const QStringList& args, FileSystem& fs, QDate date) {
    QStringList rest = args;
    // The option may stand anywhere after the command. It is taken out together with its value, so
    // that exactly FILE and LANGUAGE must remain; a second --date would stay in the list and fail
    // that count.
    const qsizetype dateAt = rest.indexOf(QStringLiteral("--date"));
    if (dateAt >= 0) {
        if (dateAt + 1 >= rest.size())
            return usage(QStringLiteral("--date needs a date as YYYYMMDD"));
        const QString text = rest[dateAt + 1];
        date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
        // Both tests are needed: the length holds the text to eight characters, and the validity
        // test refuses days that do not exist, such as 20240230.
        if (text.size() != 8 || !date.isValid())
            return usage(QStringLiteral("\"%1\" is not a date as YYYYMMDD").arg(text));
        rest.remove(dateAt, 2);
    }
    if (rest.size() != 2)
        return usage();
    const QString path = rest[0];
    const QString language = languageName(rest[1]);
    if (language.isEmpty())
        return usage(
            QStringLiteral("\"%1\" is not French, Spanish, German or Italian").arg(rest[1]));
    if (fs.exists(path))
        return failure(about(path, ExistsAlready));
    // The path and the language are all that creation needs from the state; CreateLibraryFile
    // fills in the start positions itself.
    AppState state;
    state.Library.LibraryPath = path;
    state.Library.Header.LanguageName = language;
    // Made anew: a file that another process puts there meanwhile stays.
    if (const NewLibraryStatus created = CreateLibraryFile(state, fs, date, -1); !created)
        return failure(
            about(path, created.error().exists ? ExistsAlready : created.error().message));
    return {};
}

// Prints what the header claims and loads no entries, so the counts and positions are not compared
// with the rest of the file.
ToolResult runInfo(const QStringList& args, FileSystem& fs) {
    if (args.size() != 1)
        return usage();
    const Result<LibraryHeader, ToolResult> read = readHeader(fs, args[0]);
    if (!read)
        return read.error();
    const LibraryHeader& h = *read;
    ToolResult r;
    QString text;
    text += QStringLiteral("Language: %1\n").arg(h.LanguageName);
    text += QStringLiteral("Created: %1\n").arg(QString::fromLatin1(h.CreationDate));
    text += QStringLiteral("Total: %1\n").arg(h.TotalCount);
    const struct {
        const char* name;
        int count;
        int start;
    } lines[] = {{"Nouns", h.NounCount, h.NounStart},
                 {"Verbs", h.VerbCount, h.VerbStart},
                 {"Misc.", h.MiscCount, h.MiscStart},
                 {"Verb Conj.", h.ConjCount, h.ConjStart},
                 {"Phrases", h.PhraseCount, h.PhraseStart}};
    // A new French library, for example, gives "Nouns: 0 at 245" first and "Phrases: 0 at 254"
    // last.
    for (const auto& l : lines)
        text +=
            QStringLiteral("%1: %2 at %3\n").arg(QLatin1String(l.name)).arg(l.count).arg(l.start);
    r.out = text.toUtf8();
    return r;
}

ToolResult runExport(const QStringList& args, FileSystem& fs) {
    if (args.size() != 2)
        return usage();
    const QString path = args[0];
    const QString title = CategoryTitle(args[1]);
    if (title.isEmpty())
        return usage(QStringLiteral("\"%1\" is not a category").arg(args[1]));
    const Result<LibraryHeader, ToolResult> read = readHeader(fs, path);
    if (!read)
        return read.error();
    const CategoryFields c = fieldsOf(*read, title);
    ToolResult r;
    // The header row goes out even for an empty category. Import accepts such a file as zero
    // entries, so it empties the category it is imported into.
    r.out = CsvRecord(c.conjugations ? ConjColumns : WordColumns);
    if (c.count == 0)
        return r; // an empty category: the loaders have nothing to read

    const CategorySpan span{c.count, LoaderStart(c.start)};
    // Takes the number of entries or the error from either loader, so that the checks after the
    // branches serve both kinds.
    Result<int> loaded = 0;
    if (c.conjugations) {
        const auto verbs = LoadConjugationEntries(path, span, fs);
        if (verbs) {
            for (const ConjugationEntry& verb : *verbs) {
                QStringList fields;
                for (int t = 0; t <= 6; ++t)
                    fields.append(SpreadsheetText(verb.text(t)));
                r.out += CsvRecord(fields);
            }
        }
        loaded = verbs ? Result<int>(static_cast<int>(verbs->size())) : Failure{verbs.error()};
    } else {
        const auto words = LoadWordEntries(path, span, fs);
        if (words) {
            for (const WordPair& w : *words)
                r.out += CsvRecord({SpreadsheetText(w.English), SpreadsheetText(w.Foreign)});
        }
        loaded = words ? Result<int>(static_cast<int>(words->size())) : Failure{words.error()};
    }
    if (!loaded)
        return failure(about(path, LoadErrorMessage + u' ' + loaded.error()));
    // Fewer entries than the header counts means that the export would be incomplete, so it fails
    // as a whole. With 48 entries read of 50 nouns the message says "The file ends after 48 of the
    // 50 Nouns."
    if (*loaded < c.count)
        return failure(
            about(path, LoadErrorMessage + QStringLiteral(" The file ends after %1 of the %2 %3.")
                                               .arg(*loaded)
                                               .arg(c.count)
                                               .arg(title)));
    return r;
}

// A library cut short: its categories start past the end of the file.
// Saving into it would fill the gap with zeros under a header that no longer
// says what the file holds, so the import refuses it. A whole library may
// start its last category 2 bytes past its end: the fixed start positions of
// a new Spanish library lie 4 bytes beyond its language block.
constexpr int StartsPastTheEnd = 2;

// Returns nothing when the import may go on, otherwise the result that the import must return.
std::optional<ToolResult> refuseCutShort(FileSystem& fs, const QString& path,
                                         const LibraryHeader& h) {
    auto opened = fs.open(path, OpenMode::Read);
    if (!opened)
        return failure(about(path, opened.error()));
    // Only the size is needed, so the file is closed again at once and is not held open when the
    // import later replaces it.
    const qint64 size = (*opened)->size();
    (*opened)->close();
    const struct {
        const char* name;
        int start;
    } starts[] = {{"Nouns", h.NounStart},
                  {"Verbs", h.VerbStart},
                  {"Misc.", h.MiscStart},
                  {"Verb Conj.", h.ConjStart},
                  {"Phrases", h.PhraseStart}};
    for (const auto& category : starts) {
        // A new Spanish library has 281 bytes and places Phrases at 283: 283 is not more than 281
        // + 2, so it passes. With one byte less, 283 exceeds 282 and the library is refused.
        if (category.start > size + StartsPastTheEnd)
            return failure(about(
                path, QStringLiteral("the library is cut short: its header places %1 at byte %2, "
                                     "but the file has only %3 bytes. It was not changed.")
                          .arg(QLatin1String(category.name))
                          .arg(category.start)
                          .arg(size)));
    }
    return std::nullopt;
}

// Replaces the whole category with the rows of the CSV. Every row is checked before SaveLibrary is
// called, so a bad row anywhere leaves the library as it was.
ToolResult runImport(const QStringList& args, FileSystem& fs) {
    if (args.size() != 3)
        return usage();
    const QString path = args[0];
    const QString title = CategoryTitle(args[1]);
    const QString csvPath = args[2];
    if (title.isEmpty())
        return usage(QStringLiteral("\"%1\" is not a category").arg(args[1]));
    const Result<LibraryHeader, ToolResult> read = readHeader(fs, path);
    if (!read)
        return read.error();
    const bool conjugations = title == QLatin1String("Verb Conj.");
    const QStringList& columns = conjugations ? ConjColumns : WordColumns;
    if (const std::optional<ToolResult> cut = refuseCutShort(fs, path, *read))
        return *cut;

    const Result<QByteArray> bytes = ReadWholeFile(fs, csvPath);
    if (!bytes)
        return failure(bytes.error());
    const CsvResult parsed = ParseCsv(*bytes);
    // Puts the CSV file and a line number in front of a message, so that the user finds the row at
    // fault.
    auto atLine = [&](int line, const QString& message) {
        return failure(
            QStringLiteral("%1, line %2: %3").arg(shown(csvPath)).arg(line).arg(message));
    };
    if (!parsed)
        return atLine(parsed.error().line, parsed.error().message);
    const QList<CsvRow>& rows = *parsed;
    const QString header = columns.join(u',');
    if (rows.isEmpty())
        return atLine(1, QStringLiteral("the header row %1 is missing").arg(header));
    const CsvRow& first = rows.first();
    // The number of fields is compared first, which keeps the loop's index within the row. Blanks
    // around a name and its case do not matter, but the order of the columns does.
    bool headerOk = first.fields.size() == columns.size();
    for (qsizetype f = 0; headerOk && f < columns.size(); ++f)
        headerOk = first.fields[f].trimmed().compare(columns[f], Qt::CaseInsensitive) == 0;
    if (!headerOk)
        return atLine(first.line,
                      QStringLiteral("the first row must be the header row %1").arg(header));
    const qsizetype entries = rows.size() - 1;
    // Row 0 is the header, so entries 1 to MaxEntries fit and row MaxEntries + 1 is the first one
    // too many; its line is the one reported.
    if (entries > MaxEntries)
        return atLine(rows[MaxEntries + 1].line,
                      QStringLiteral("%1 rows of entries; a category holds at most %2")
                          .arg(entries)
                          .arg(MaxEntries));

    CategoryEntries category{title, {}, {}};
    for (qsizetype i = 0; i < entries; ++i) {
        const CsvRow& row = rows[i + 1];
        // Must come before the fields are used by index below: a short row would otherwise be read
        // past its end.
        if (row.fields.size() != columns.size())
            return atLine(row.line, QStringLiteral("%1 fields where %2 belong (%3)")
                                        .arg(row.fields.size())
                                        .arg(columns.size())
                                        .arg(header));
        // A cell exported with a "'" before a formula's first character
        // reads back as the text itself.
        QStringList fields;
        for (const QString& cell : row.fields)
            fields.append(FromSpreadsheetText(cell));
        // Done after the leading "'" is taken away, so the text checked is the text to be stored.
        // The writer refuses such characters too, but it can name only the entry, not the line of
        // the CSV.
        for (const QString& field : fields) {
            if (const Status storable = CheckStorableText(field); !storable)
                return atLine(row.line, storable.error());
        }
        if (conjugations) {
            // The writer skips a verb without an infinitive, so without this test the row would
            // vanish unnoticed. Pairs of texts have no such rule and may be empty.
            if (fields[0].trimmed().isEmpty())
                return atLine(row.line, QStringLiteral("the infinitive is empty"));
            // The reference is used only within this pass, since adding the next verb may move the
            // stored ones.
            ConjugationEntry& verb = category.conjugations.emplace_back();
            for (int t = 0; t <= 6; ++t)
                verb.text(t) = fields[t];
        } else {
            category.words.push_back({fields[0], fields[1]});
        }
    }

    // The header read at the start gives SaveLibrary the old counts and positions. With a total of
    // 120 and 45 rows replacing 30 entries, the new total is 120 + 45 - 30 = 135.
    AppState state;
    state.Library.LibraryPath = path;
    state.Library.Header = *read;
    if (const Result<int> saved = SaveLibrary(state, fs, category); !saved)
        return failure(about(path, saved.error()));
    return {};
}

} // namespace

// Lower case and trimming come first, so " MISC " gives "Misc.". The result must keep the exact
// spelling, by which fieldsOf and the writer recognise the category.
QString CategoryTitle(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("nouns"))
        return QStringLiteral("Nouns");
    if (n == QLatin1String("verbs"))
        return QStringLiteral("Verbs");
    if (n == QLatin1String("misc.") || n == QLatin1String("misc"))
        return QStringLiteral("Misc.");
    // The short form is "conj" alone; "verb conj" without its full stop is not accepted.
    if (n == QLatin1String("verb conj.") || n == QLatin1String("conj"))
        return QStringLiteral("Verb Conj.");
    if (n == QLatin1String("phrases"))
        return QStringLiteral("Phrases");
    return QString();
}

ToolResult RunLibraryTool(const QStringList& args, FileSystem& fs, const QDate& today) {
    if (args.isEmpty())
        return usage();
    const QString command = args[0];
    const QStringList rest = args.mid(1);
    // Applied once the command has finished, to failed results as well. Help, version and unknown
    // commands go without it.
    const auto withNotice = [&fs](ToolResult r) {
        AddLockNotice(r, fs, Program);
        return r;
    };
    if (command == QLatin1String("new"))
        return withNotice(runNew(rest, fs, today));
    if (command == QLatin1String("info"))
        return withNotice(runInfo(rest, fs));
    if (command == QLatin1String("export"))
        return withNotice(runExport(rest, fs));
    if (command == QLatin1String("import"))
        return withNotice(runImport(rest, fs));
    // Tried only after the four library commands; when it has no answer either, the command is
    // unknown. Inside this condition, about is the result and hides the helper function of that
    // name.
    if (std::optional<ToolResult> about = AboutTheTool(command, Program, Usage))
        return *about;
    return usage(QStringLiteral("unknown command \"%1\"").arg(command));
}

} // namespace vb
