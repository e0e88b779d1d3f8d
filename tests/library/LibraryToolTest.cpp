/*
 * Runs the verbanto-lib commands new, info, export and import from start to end on real files in
 * temporary folders. Each call hands RunLibraryTool the arguments, a file system and today's date,
 * and gets back an exit status with the output and error texts. A library is mostly made with new
 * and then changed by import, and the results are compared with export output or with the file's
 * bytes. The failure cases matter just as much: a refused import must leave the library exactly as
 * it was.
 */
#include "library/LibraryTool.h"
#include "TestFiles.h"

#include "FaultFileSystem.h"
#include "LibraryBytes.h"
#include "ResultText.h"
#include "base/AppState.h"
#include "base/FileSystem.h"
#include "library/Csv.h"
#include "library/LibraryFile.h"
#include "library/LibraryWriter.h"
#include "library/Loaders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

// The fixed date makes new files predictable; it equals the default date of newLibraryBytes. Each
// call makes its own file system object, so one run passes results to the next only through the
// files.
ToolResult run(const QStringList& args) {
    RealFileSystem fs;
    return RunLibraryTool(args, fs, QDate(2026, 12, 16));
}

} // namespace

class LibraryToolTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wrongUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("problem");
        // Every string contains the empty one, so rows with no problem text check just the status,
        // the usage text and the absence of output.
        QTest::newRow("nothing") << QStringList{} << "";
        QTest::newRow("unknown command") << QStringList{"list", "X.DAT"} << "unknown command";
        QTest::newRow("new without language") << QStringList{"new", "X.DAT"} << "";
        QTest::newRow("new, unknown language")
            << QStringList{"new", "X.DAT", "Latin"} << "\"Latin\" is not French";
        // Eight digits alone are not enough: month 13 and day 32 must be refused.
        QTest::newRow("new, bad date")
            << QStringList{"new", "X.DAT", "French", "--date", "20261332"} << "not a date";
        QTest::newRow("new, date missing")
            << QStringList{"new", "X.DAT", "French", "--date"} << "--date needs";
        QTest::newRow("info, two files") << QStringList{"info", "X.DAT", "Y.DAT"} << "";
        QTest::newRow("export, unknown category")
            << QStringList{"export", "X.DAT", "Adverbs"} << "\"Adverbs\" is not a category";
        QTest::newRow("import without CSV") << QStringList{"import", "X.DAT", "Nouns"} << "";
    }
    void wrongUsage() {
        QFETCH(QStringList, args);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        // The rows name X.DAT without a folder. Making the temporary folder current keeps a stray
        // file out of the working folder and lets the last check find it.
        QDir::setCurrent(dir.path());
        const ToolResult r = run(args);
        // Status 2 is for wrong arguments; commands that were understood but failed give 1 in the
        // slots below.
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.contains("Usage:"));
        QVERIFY2(r.err.contains(problem), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("X.DAT")));
    }

    void categoryNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("nouns") << "nouns"
                               << "Nouns";
        QTest::newRow("VERBS") << "VERBS"
                               << "Verbs";
        QTest::newRow("Misc.") << "Misc."
                               << "Misc.";
        // Case is ignored, and Misc and Conj are accepted as short forms of the titles with a full
        // stop.
        QTest::newRow("misc") << "misc"
                              << "Misc.";
        QTest::newRow("verb conj.") << "verb conj."
                                    << "Verb Conj.";
        QTest::newRow("Conj") << "Conj"
                              << "Verb Conj.";
        QTest::newRow("Phrases") << "Phrases"
                                 << "Phrases";
        // A singular is no accepted form, nor is "Verb Conj" without its full stop. An empty title
        // means that the name is unknown.
        QTest::newRow("Noun") << "Noun"
                              << "";
        QTest::newRow("Verb Conj") << "Verb Conj"
                                   << "";
    }
    void categoryNames() {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QCOMPARE(CategoryTitle(name), title);
    }

    void newAndInfo() {
        QTemporaryDir dir;
        const QString path = dir.filePath("ITALIAN.DAT");
        ToolResult r = run({"new", path, "iTaLiAn", "--date", "20250301"});
        QCOMPARE(r.status, 0);
        // The comparison is with bytes written out by hand, so a mistake in the writer can't hide
        // behind a matching one in the reader.
        QCOMPARE(slurp(path), newLibraryBytes("Italian", "20250301"));
        r = run({"info", path});
        QCOMPARE(r.status, 0);
        // Italian has no verb persons of its own here and gets the general block of 88 bytes.
        // After the 196-byte header that makes 284, the Nouns position.
        QCOMPARE(r.out, QByteArray("Language: Italian\nCreated: 20250301\nTotal: 0\n"
                                   "Nouns: 0 at 284\nVerbs: 0 at 286\nMisc.: 0 at 288\n"
                                   "Verb Conj.: 0 at 290\nPhrases: 0 at 293\n"));

        // Today's date without --date; an existing file is never overwritten.
        const QString other = dir.filePath("G.DAT");
        QCOMPARE(run({"new", other, "german"}).status, 0);
        // The date follows the counts: 127 + 6 * 4 = 151.
        QCOMPARE(slurp(other).mid(151, 8), QByteArray("20261216"));
        // Asks for another language on purpose: had the file been replaced, its bytes would differ
        // in the check below.
        r = run({"new", path, "French"});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("ITALIAN.DAT"));
        QCOMPARE(slurp(path), newLibraryBytes("Italian", "20250301"));
    }

    void notALibrary() {
        QTemporaryDir dir;
        const QString path = dir.filePath("NOTES.DAT");
        QVERIFY(put(path, "just some notes\n"));
        // Both commands read the header first, so both must give the same message, with nothing
        // added.
        for (const QStringList& args :
             {QStringList{"info", path}, QStringList{"export", path, "Nouns"}}) {
            const ToolResult r = run(args);
            QCOMPARE(r.status, 1);
            QCOMPARE(r.err, "verbanto-lib: " + QDir::toNativeSeparators(path) + ": " +
                                NotALibraryMessage + "\n");
        }
        const ToolResult r = run({"info", dir.filePath("NONE.DAT")});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("NONE.DAT"));
    }

    void importThenExport() {
        QTemporaryDir dir;
        const QString path = dir.filePath("SPANISH.DAT");
        QCOMPARE(run({"new", path, "Spanish"}).status, 0);
        const QString words = dir.filePath("nouns.csv");
        // The mark stands in a literal of its own because the E of English is a hex digit. The
        // rows cover a comma, doubled quotes, outer blanks, and two characters that libraries
        // store as DOS bytes, the inverted exclamation mark and the pound sign.
        QVERIFY(put(words, "\xEF\xBB\xBF"
                           "English,Foreign\r\n"
                           "the boy,el ni\xC3\xB1o\r\n"
                           "\"hello, friend\",\"\xC2\xA1Hola, amigo!\"\r\n"
                           "  the pound  ,\"la libra \"\"\xC2\xA3\"\"\"\r\n"));
        ToolResult r = run({"import", path, "nouns", words});
        // The error text is compared before the status so that a failure shows its reason.
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 0);
        r = run({"export", path, "NOUNS"});
        QCOMPARE(r.status, 0);
        // Texts come back trimmed, as the library stores them.
        const QByteArray exported = "English,Foreign\r\n"
                                    "the boy,el ni\xC3\xB1o\r\n"
                                    "\"hello, friend\",\"\xC2\xA1Hola, amigo!\"\r\n"
                                    "the pound,\"la libra \"\"\xC2\xA3\"\"\"\r\n";
        QCOMPARE(r.out, exported);

        const QString conj = dir.filePath("conj.csv");
        // These rows end in LF while the export below ends them in CRLF: the reader takes both,
        // the writer uses one.
        QVERIFY(put(conj, "Infinitive,Form1,Form2,Form3,Form4,Form5,Form6\n"
                          "ser,soy,eres,es,somos,sois,son\n"
                          "ir,voy,vas,va,vamos,vais,van\n"));
        // A second import into the same file, for another category. Saving rewrites the library,
        // so the nouns from the first import have to be carried over.
        QCOMPARE(run({"import", path, "Verb Conj.", conj}).status, 0);
        r = run({"export", path, "conj"});
        QCOMPARE(r.out, QByteArray("Infinitive,Form1,Form2,Form3,Form4,Form5,Form6\r\n"
                                   "ser,soy,eres,es,somos,sois,son\r\n"
                                   "ir,voy,vas,va,vamos,vais,van\r\n"));
        // The nouns are kept, the empty categories export their header row.
        QCOMPARE(run({"export", path, "Nouns"}).out, exported);
        QCOMPARE(run({"export", path, "Phrases"}).out, QByteArray("English,Foreign\r\n"));
        // Three nouns and two conjugations make five; the header's total has to follow both
        // imports.
        QVERIFY(run({"info", path}).out.contains("Total: 5\n"));

        // Importing its own export changes nothing.
        const QByteArray before = slurp(path);
        QVERIFY(put(words, exported));
        QCOMPARE(run({"import", path, "Nouns", words}).status, 0);
        // Compares the whole file, not just the nouns, so a shift in any other section would show
        // up too.
        QCOMPARE(slurp(path), before);
    }

    // A text that a spreadsheet would run as a formula is exported behind a
    // "'", and import takes it away again: every text, a real leading "'"
    // too, comes back exactly.
    void formulaTextsRoundTrip_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::newRow("=1+1") << "=1+1"
                              << "'=1+1";
        QTest::newRow("+1+1") << "+1+1"
                              << "'+1+1";
        QTest::newRow("-1+1") << "-1+1"
                              << "'-1+1";
        QTest::newRow("@SUM(1)") << "@SUM(1)"
                                 << "'@SUM(1)";
        QTest::newRow("a hyperlink") << "=HYPERLINK(\"http://x\",\"y\")"
                                     << "'=HYPERLINK(\"http://x\",\"y\")";
        QTest::newRow("a command") << "=cmd|'/C calc'!A0"
                                   << "'=cmd|'/C calc'!A0";
        QTest::newRow("a tab first") << "\tx"
                                     << "'\tx";
        // This cell needs CSV quotes as well, since a bare CR ends a row for ParseCsv.
        QTest::newRow("a carriage return first") << "\rx"
                                                 << "'\rx";
        // A real apostrophe at the start is doubled. Written as it is, import would take it for
        // the added one and give back "tis".
        QTest::newRow("an apostrophe first") << "'tis"
                                             << "''tis";
        // Exported unchanged, this text would come back as =1+1, a different word.
        QTest::newRow("an apostrophe before a formula") << "'=1+1"
                                                        << "''=1+1";
        QTest::newRow("two apostrophes") << "''"
                                         << "'''";
        QTest::newRow("one apostrophe") << "'"
                                        << "''";
        // Only the first character decides; a dash or an apostrophe further on is left alone.
        QTest::newRow("a dash inside") << "Ann-Marie"
                                       << "Ann-Marie";
        QTest::newRow("an apostrophe inside") << "l'eau"
                                              << "l'eau";
    }
    void formulaTextsRoundTrip() {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        QTemporaryDir dir;
        const QString path = dir.filePath("SPANISH.DAT");
        QCOMPARE(run({"new", path, "Spanish"}).status, 0);
        RealFileSystem fs;
        // The entries are saved directly instead of imported, because import strips a leading
        // apostrophe and could not put these texts into the library unchanged. The state needs the
        // path and the header read from the file before SaveLibrary is called.
        AppState state;
        state.Library.LibraryPath = path;
        state.Library.Header = ReadLibraryHeader(fs, path).value();
        // The text stands once in each column, since both have to be protected. Behind "el " it no
        // longer comes first and must be exported as it is.
        const CategoryEntries phrases{"Phrases", {{text, "el " + text}, {"plain", text}}, {}};
        QCOMPARE(errorText(SaveLibrary(state, fs, phrases)), QString());

        const ToolResult exported = run({"export", path, "Phrases"});
        QCOMPARE(exported.status, 0);
        const CsvResult rows = ParseCsv(exported.out);
        QVERIFY(rows.ok());
        // The header row and the two phrases.
        QCOMPARE(rows->size(), 3);
        QCOMPARE(rows->at(1).fields, QStringList({cell, "el " + text}));
        QCOMPARE(rows->at(2).fields, QStringList({"plain", cell}));

        // The export imported again leaves the library as it was.
        const QByteArray before = slurp(path);
        const QString csv = dir.filePath("phrases.csv");
        QVERIFY(put(csv, exported.out));
        const ToolResult imported = run({"import", path, "Phrases", csv});
        QCOMPARE(imported.err, QString());
        // Equal bytes mean that every added apostrophe was removed and no real one was lost.
        QCOMPARE(slurp(path), before);
    }

    // On a file system that refuses locks an import still saves, and the
    // tool says so on a line of its own; each sentence of the note takes a
    // line.
    void refusedLocksSaid() {
        QTemporaryDir dir;
        const QString path = dir.filePath("SPANISH.DAT");
        QCOMPARE(run({"new", path, "Spanish"}).status, 0);
        const QString words = dir.filePath("nouns.csv");
        QVERIFY(put(words, "English,Foreign\r\nthe boy,el chico\r\n"));
        RealFileSystem real;
        FaultFileSystem noLocks(real);
        noLocks.locksUnsupported = true;
        // Calls the tool directly, because run() would use a file system of its own, one without
        // the refused locks.
        const ToolResult r =
            RunLibraryTool({"import", path, "nouns", words}, noLocks, QDate(2026, 12, 16));
        // The missing lock is only reported: the status stays 0, and the export below shows that
        // the word was saved.
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, "verbanto-lib: The folder of " + path +
                            " does not support file locks (injected).\n");
        QVERIFY(run({"export", path, "nouns"}).out.contains("the boy,el chico"));
    }

    void importRefusals_data() {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("error");
        QByteArray tooMany = "English,Foreign\n";
        for (int i = 1; i <= 103; ++i)
            tooMany += "word " + QByteArray::number(i) + ",palabra\n";
        QTest::newRow("103 rows") << "Nouns" << tooMany << "line 104: 103 rows of entries";
        QTest::newRow("three fields")
            << "Verbs" << QByteArray("English,Foreign\nto go,ir\nto be,ser,estar\n")
            << "line 3: 3 fields where 2 belong";
        QTest::newRow("six forms missing")
            << "Conj" << QByteArray("Infinitive,Form1,Form2,Form3,Form4,Form5,Form6\nser\n")
            << "line 2: 1 fields where 7 belong";
        // The message gives the code point too, which helps when the character can't be told apart
        // or shown on the screen.
        QTest::newRow("oe ligature")
            << "Misc." << QByteArray("English,Foreign\nheart,c\xC5\x93ur\n")
            << "line 2: \"c\xC5\x93ur\" holds the character \"\xC5\x93\" (U+0153)";
        // Without this check the first word pair would be taken for the header row and lost.
        QTest::newRow("no header row")
            << "Nouns" << QByteArray("dog,perro\n")
            << "line 1: the first row must be the header row English,Foreign";
        QTest::newRow("word header for conjugations")
            << "Verb Conj." << QByteArray("English,Foreign\n")
            << "line 1: the first row must be the header row Infinitive,Form1";
        QTest::newRow("empty file") << "Nouns" << QByteArray() << "line 1: the header row";
        // Errors from ParseCsv keep their line number on the way into the tool's message.
        QTest::newRow("not UTF-8") << "Nouns" << QByteArray("English,Foreign\nboy,ni\xF1o\n")
                                   << "line 2: the file is not UTF-8 text";
        QTest::newRow("unclosed quote")
            << "Phrases" << QByteArray("English,Foreign\n\"yes,s\xC3\xAD\n")
            << "line 2: a quoted field is not closed";
        // The infinitive is trimmed before the check, so two blanks count as empty.
        QTest::newRow("blank infinitive")
            << "Conj"
            << QByteArray("Infinitive,Form1,Form2,Form3,Form4,Form5,Form6\n  ,a,b,c,d,e,f\n")
            << "line 2: the infinitive is empty";
    }
    void importRefusals() {
        QFETCH(QString, category);
        QFETCH(QByteArray, csv);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString path = dir.filePath("FRENCH.DAT");
        QVERIFY(put(path, newLibraryBytes("French")));
        const QString csvPath = dir.filePath("in.csv");
        QVERIFY(put(csvPath, csv));
        const ToolResult r = run({"import", path, category, csvPath});
        QCOMPARE(r.status, 1);
        // The message must name the CSV file and not the library, since that is the file the user
        // has to correct.
        QVERIFY2(r.err.startsWith("verbanto-lib: " + QDir::toNativeSeparators(csvPath) + ", line"),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains(error), qPrintable(r.err));
        QCOMPARE(slurp(path), newLibraryBytes("French"));
        // A refused import must not leave a temporary file beside the library either.
        QCOMPARE(QDir(dir.path()).entryList({"*.tmp"}, QDir::Files), QStringList());
    }

    void importIntoANonLibrary() {
        QTemporaryDir dir;
        const QString path = dir.filePath("X.DAT");
        QVERIFY(put(path, "not a library"));
        const QString csvPath = dir.filePath("in.csv");
        QVERIFY(put(csvPath, "English,Foreign\na,b\n"));
        // The CSV file is in order, so the refusal can only come from the library.
        const ToolResult r = run({"import", path, "Nouns", csvPath});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(NotALibraryMessage));
        QCOMPARE(slurp(path), QByteArray("not a library"));
        // Neither file exists here; the message has to name the library, so its error comes before
        // that of the CSV file.
        QVERIFY(run({"import", dir.filePath("FRENCH.DAT"), "Nouns", dir.filePath("none.csv")})
                    .err.contains("FRENCH.DAT"));
    }

    // A damaged header: more nouns counted than the file holds, a section
    // beyond the loaders' reach.
    void exportOfDamagedLibraries_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("detail");
        // The header counts two nouns, but only the pair "a" and "b" follows before the file ends.
        QTest::newRow("file ends early")
            << headerBytes("FRENCH", "  2  2  0  0  0  0", "20261216",
                           "   245   247   249   251   254") +
                   languageBlock("French") + "a" + bytes({2}) + "b" + bytes({2})
            << "The file ends after 1 of the 2 Nouns.";
        // 40000 fits the six-character field, so the header itself parses; the range is checked
        // when the section is loaded.
        QTest::newRow("start past 32767") << headerBytes("FRENCH", "  1  1  0  0  0  0", "20261216",
                                                         " 40000   247   249   251   254") +
                                                 languageBlock("French")
                                          << "section position outside 1 to 32767";
        // Three characters can hold 200, but a category has room for 102. The total is also 200,
        // so the two counts agree and the limit alone is at fault.
        QTest::newRow("count above 102") << headerBytes("FRENCH", "200200  0  0  0  0", "20261216",
                                                        "   245   247   249   251   254") +
                                                languageBlock("French")
                                         << "at most 102";
    }
    void exportOfDamagedLibraries() {
        QFETCH(QByteArray, file);
        QFETCH(QString, detail);
        QTemporaryDir dir;
        const QString path = dir.filePath("BAD.DAT");
        QVERIFY(put(path, file));
        const ToolResult r = run({"export", path, "Nouns"});
        QCOMPARE(r.status, 1);
        // Nothing may be written even where the first noun could be read: a partial export could
        // pass for a complete one.
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains(QDir::toNativeSeparators(path) + ": " + LoadErrorMessage),
                 qPrintable(r.err));
        // The detail follows the general message, so the user learns both which file failed and
        // why.
        QVERIFY2(r.err.contains(detail), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(LibraryToolTest)
#include "LibraryToolTest.moc"
