#include "students/ScoresExport.h"
#include "CaseFoldingFileSystem.h"
#include "FaultFileSystem.h"
#include "ResultText.h"
#include "TestFiles.h"
#include "base/FileSystem.h"
#include "library/Csv.h"
#include "students/ScoreReport.h"
#include "students/ScoresFile.h"
#include "students/StudentRecords.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace vb;
using namespace vb::test;

namespace {

// The UTF-8 byte-order mark that ExportScoresCsv puts before the header row. It is kept out of
// HandMadeCsv, so a test adds it where a whole exported file is compared.
const QByteArray Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// A scores file made by hand: every kind of record, one marked deleted, a
// name with a comma and quotes, one in Windows-1252, dates of both centuries,
// a test without answers, a damaged date and mode, and a torn tail.
QByteArray handMadeScores() {
    // The ten-byte file header comes first and the records follow with nothing between them. The
    // last record is cut to 40 bytes, so it is incomplete and must give no row. HandMadeCsv is the
    // expected export of these bytes: a record changed here needs its row changed there.
    return QByteArray("SCORES.VBT") + scoreRecord("Ann", "03/15/96", "SPANISH", "NMSE", 7, 3) +
           scoreRecord("D E L", "03/16/96", "SPANISH", "VFES", 5, 5) +
           scoreRecord("Lee, \"Bo\"", "12/31/99", "FRENCH", "VFEF", 9, 1) +
           scoreRecord("Jos\xE9", "01/01/00", "GERMAN", "CFEG", 20, 0) +
           scoreRecord("Ann", "02/29/04", "ITALIAN", "MMIE", 1, 7) +
           scoreRecord("Ann", "07/04/79", "SPANISH", "PFSE", 0, 0) +
           scoreRecord("Bob", "xx/yy/zz", "SPANISH", "NXSE", 3, 0) +
           scoreRecord("Cid", "05/05/05", "SPANISH", "NMSE", 1, 1).left(40);
}

// What handMadeScores must export: the header and six rows, in file order, without the deleted
// record and the torn one. Rating is right minus twice wrong, so 1 right and 7 wrong give 1 - 14 =
// -13. Percent is rounded, 1 of 8 being 12.5 and written as 13, and a test without answers gets 0
// instead of a division by zero. The damaged date and the unknown mode letter X come through as
// they are stored.
const QByteArray HandMadeCsv =
    "Student,Library,Category,Mode,Direction,Date,Right,Wrong,Percent,Rating\r\n"
    "Ann,SPANISH,Nouns,Multiple Choice,SE,1996-03-15,7,3,70,1\r\n"
    "\"Lee, \"\"Bo\"\"\",FRENCH,Verbs,Fill in the Blank,EF,1999-12-31,9,1,90,7\r\n"
    "Jos\xC3\xA9,GERMAN,Verb Conj.,Conjugation,EG,2000-01-01,20,0,100,20\r\n"
    "Ann,ITALIAN,Misc.,Multiple Choice,IE,2004-02-29,1,7,13,-13\r\n"
    "Ann,SPANISH,Phrases,Fill in the Blank,SE,2079-07-04,0,0,0,0\r\n"
    "Bob,SPANISH,Nouns,X,SE,xx/yy/zz,3,0,100,3\r\n";

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table for the
// slot of the same name without that ending, which then runs once for each row; the names and
// types in QFETCH must match the columns. QVERIFY and QCOMPARE leave the function when they fail,
// so a result checked with QVERIFY can be dereferenced on the next line.
class ScoresExportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void csvOfAHandMadeFile() {
        QTemporaryDir dir;
        RealFileSystem fs;
        QVERIFY(put(ScoresFilePath(dir.path()), handMadeScores()));
        const QString path = dir.filePath("out.csv");
        QCOMPARE(errorText(ExportScoresCsv(fs, dir.path(), path)), QString());
        QCOMPARE(slurp(path), Bom + HandMadeCsv);
        // Nothing but the two files may remain, so a leftover temporary file fails here. QDir
        // sorts names without regard to case by default, which puts out.csv before SCORES.VBT.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"out.csv", "SCORES.VBT"}));
        QCOMPARE(slurp(ScoresFilePath(dir.path())), handMadeScores());

        // A CSV reader gets the table back: ten fields a row, the texts whole.
        const CsvResult rows = ParseCsv(slurp(path));
        QVERIFY(rows);
        // Six records and the header, which the parser returns as row 0 like any other.
        QCOMPARE(rows->size(), 7);
        for (const CsvRow& row : *rows)
            QCOMPARE(row.fields.size(), 10);
        QCOMPARE(rows->at(2).fields.first(), QString("Lee, \"Bo\""));
        QCOMPARE(rows->at(3).fields.first(), QString("Jos\u00E9"));
    }

    // The rows of a student add up to the rating the scores window shows,
    // also far past what 16 bits hold.
    void ratingsAddUpToTheWindows() {
        // Max gets 35 records of 999 right, each rated 999, in all 34965, above the 16-bit limit
        // of 32767. Min gets 17 records of 999 wrong, each rated -1998, in all -33966, below
        // -32768.
        QByteArray file("SCORES.VBT");
        for (int i = 0; i < 35; ++i)
            file += scoreRecord("Max", "01/02/03", "SPANISH", "NMSE", 999, 0);
        for (int i = 0; i < 17; ++i)
            file += scoreRecord("Min", "01/02/03", "SPANISH", "NMSE", 0, 999);
        const QList<ScoreRecord> records = ParseScoreRecords(file);
        const CsvResult rows = ParseCsv(ScoresCsv(records, false));
        QVERIFY(rows);
        QHash<QString, qint64> sums;
        // Starts at 1 to pass over the header row. Field 0 is the student and field 9 the rating.
        for (qsizetype i = 1; i < rows->size(); ++i)
            sums[rows->at(i).fields[0]] += rows->at(i).fields[9].toLongLong();
        QCOMPARE(sums.value("Max"), qint64(34965));
        QCOMPARE(sums.value("Min"), qint64(-33966));
        // The listing must show the same sums as the exported rows, so the rating rule of the two
        // has to change together.
        QVERIFY(BuildScoreListing(records, "Max").totals.endsWith("Rating:   34965"));
        QVERIFY(BuildScoreListing(records, "Min").totals.endsWith("Rating:  -33966"));
        // The last four fields are Right, Wrong, Percent and Rating. Row 1 is the first Max record
        // and the last row a Min record, as the export keeps the order of the file.
        QCOMPARE(rows->at(1).fields.mid(6), (QStringList{"999", "0", "100", "999"}));
        QCOMPARE(rows->last().fields.mid(6), (QStringList{"0", "999", "0", "-1998"}));
    }

    // Two-digit years from 80 to 99 belong to the 1900s and those from 00 to 79 to the 2000s; the
    // rows on both sides of that edge pin it down. An invalid QDate stands for a field that is no
    // date: wrong digits, wrong separators or a day the month does not have.
    void recordDates_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QDate>("date");
        QTest::newRow("1996") << "03/15/96" << QDate(1996, 3, 15);
        QTest::newRow("80 is 1980") << "01/01/80" << QDate(1980, 1, 1);
        QTest::newRow("99 is 1999") << "12/31/99" << QDate(1999, 12, 31);
        QTest::newRow("00 is 2000") << "01/01/00" << QDate(2000, 1, 1);
        QTest::newRow("leap day of 2000") << "02/29/00" << QDate(2000, 2, 29);
        QTest::newRow("79 is 2079") << "12/31/79" << QDate(2079, 12, 31);
        QTest::newRow("no leap day in 1999") << "02/29/99" << QDate();
        QTest::newRow("month 13") << "13/01/96" << QDate();
        QTest::newRow("day 0") << "01/00/96" << QDate();
        QTest::newRow("one-digit parts") << "3/5/96  " << QDate();
        QTest::newRow("blanks") << "        " << QDate();
        // Arabic-Indic digits count as digits in Unicode, so a test such as QChar::isDigit would
        // let them pass. Only the digits 0 to 9 make a date.
        QTest::newRow("other digits") << "\u0663\u0663/15/96" << QDate();
        QTest::newRow("a dash for the second slash") << "01/02-96" << QDate();
        // The colon is the character right after 9 in ASCII, so this row catches a digit check
        // whose upper bound is one too high.
        QTest::newRow("a colon after a digit") << "01/1:/96" << QDate();
        QTest::newRow("day 31 of a month of 30") << "04/31/96" << QDate();
        QTest::newRow("day 31 of a month of 31") << "08/31/96" << QDate(1996, 8, 31);
    }
    // Checks one date field three ways: parsed alone, exported from a record in memory, and
    // streamed from a file. The last two must give the same cell.
    void recordDates() {
        QFETCH(QString, field);
        QFETCH(QDate, date);
        QCOMPARE(RecordDateValue(field), date);
        // The export writes a date as a date, anything else as it stands.
        const CsvResult rows =
            ParseCsv(ScoresCsv({{"Ann", field, "SPANISH", "NMSE", 7, 3}}, false));
        QVERIFY(rows);
        QCOMPARE(rows->size(), 2);
        // A valid date becomes ISO text, 03/15/96 giving 1996-03-15. Any other field loses only
        // its outer blanks, so "3/5/96  " gives "3/5/96" and a blank field an empty cell.
        const QString cell = date.isValid() ? date.toString(Qt::ISODate) : field.trimmed();
        QCOMPARE(rows->at(1).fields[5], cell);
        // So does the export as it reads the file, a block at a time, for
        // every date field the file can hold.
        QByteArray bytes;
        // A field that cannot be turned into the bytes of a scores file, such as the row with the
        // other digits, has no file to be read from. The row ends here, after the checks in
        // memory.
        if (!NameTextToBytes(field, bytes))
            return;
        QTemporaryDir dir;
        RealFileSystem fs;
        QVERIFY(put(ScoresFilePath(dir.path()),
                    "SCORES.VBT" + scoreRecord("Ann", bytes, "SPANISH", "NMSE", 7, 3)));
        QByteArray streamed;
        QCOMPARE(errorText(WriteScoresCsv(fs, dir.path(), false,
                                          [&streamed](QByteArrayView piece) {
                                              // The pieces arrive one after another and are joined
                                              // here; the empty Status returned tells the writer
                                              // that the piece was taken and it can go on.
                                              streamed += piece;
                                              return Status{};
                                          })),
                 QString());
        const CsvResult read = ParseCsv(streamed);
        QVERIFY(read);
        QCOMPARE(read->size(), 2);
        QCOMPARE(read->at(1).fields[5], cell);
    }

    // The position of a letter decides its meaning: the first gives the category, the second the
    // mode and the last two the direction. In MMFE the first M is therefore Misc. and the second
    // Multiple Choice.
    void codes_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("direction");
        QTest::newRow("noun test") << "NMSE"
                                   << "Nouns"
                                   << "Multiple Choice"
                                   << "SE";
        QTest::newRow("verbs to German") << "VFEG"
                                         << "Verbs"
                                         << "Fill in the Blank"
                                         << "EG";
        QTest::newRow("misc.") << "MMFE"
                               << "Misc."
                               << "Multiple Choice"
                               << "FE";
        // With C as the category the mode is Conjugation, although the second letter is the F that
        // means Fill in the Blank elsewhere.
        QTest::newRow("conjugation") << "CFEI"
                                     << "Verb Conj."
                                     << "Conjugation"
                                     << "EI";
        QTest::newRow("phrases") << "PFSE"
                                 << "Phrases"
                                 << "Fill in the Blank"
                                 << "SE";
        // An unknown category letter falls back to Nouns, an unknown mode letter is shown as
        // itself, and a blank direction becomes empty text.
        QTest::newRow("unknown letters") << "Z?  "
                                         << "Nouns"
                                         << "?"
                                         << "";
        QTest::newRow("empty") << ""
                               << "Nouns"
                               << ""
                               << "";
    }
    void codes() {
        QFETCH(QString, code);
        QFETCH(QString, category);
        QFETCH(QString, mode);
        QFETCH(QString, direction);
        QCOMPARE(CategoryName(code), category);
        QCOMPARE(ModeName(code), mode);
        QCOMPARE(DirectionText(code), direction);
    }

    // A scores file that is not there reads as no scores and stays missing.
    void missingScoresFileGivesTheHeaderRow() {
        QTemporaryDir dir;
        RealFileSystem fs;
        const QString path = dir.filePath("SCORES.csv");
        QCOMPARE(errorText(ExportScoresCsv(fs, dir.path(), path)), QString());
        QCOMPARE(slurp(path), Bom + "Student,Library,Category,Mode,Direction,Date,Right,Wrong,"
                                    "Percent,Rating\r\n");
        QVERIFY(!QFile::exists(ScoresFilePath(dir.path())));
    }

    // Each row fails one numbered call of the export, counted from 1, and tells which call that is
    // and which file the error must name. The numbers follow the exact order of the file system
    // calls, so an added, dropped or moved call in the export shifts them.
    void failedExportKeepsTheOldFile_data() {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("names");
        // The first call locks the scores file; it is then opened for reading
        // alone where writing is refused. The temporary file is created with
        // the first rows.
        QTest::newRow("open scores") << -2 << "open"
                                     << "SCORES.VBT";
        QTest::newRow("read scores") << 3 << "read"
                                     << "SCORES.VBT";
        QTest::newRow("create temporary") << 4 << "create"
                                          << "out.csv";
        QTest::newRow("write") << 5 << "write"
                               << "out.csv";
        QTest::newRow("flush") << 6 << "flush"
                               << "out.csv";
        QTest::newRow("rename") << 7 << "rename"
                                << "out.csv";
    }
    void failedExportKeepsTheOldFile() {
        QFETCH(int, failAt);
        QFETCH(QString, call);
        QFETCH(QString, names);
        QTemporaryDir dir;
        RealFileSystem real;
        FaultFileSystem fs(real);
        fs.failAt = std::abs(failAt);
        fs.sticky = failAt < 0;
        QVERIFY(put(ScoresFilePath(dir.path()), handMadeScores()));
        const QString path = dir.filePath("out.csv");
        QVERIFY(put(path, "old"));
        const QString error = errorText(ExportScoresCsv(fs, dir.path(), path));
        // Makes sure the fault struck the call the row means; otherwise the test could pass for
        // the wrong reason. The list counts from 0, so call 5 is entry 4, and value() gives an
        // empty string if the export made fewer calls. On failure all calls made are printed,
        // which helps to renumber the rows.
        QVERIFY2(fs.calls.value(std::abs(failAt) - 1).startsWith(call),
                 qPrintable(fs.calls.join('|')));
        QVERIFY2(error.contains(names) && error.contains("(injected)"), qPrintable(error));
        // The old export must survive whole, with no temporary file beside it and the scores
        // untouched, whichever step failed.
        QCOMPARE(slurp(path), QByteArray("old"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"out.csv", "SCORES.VBT"}));
        QCOMPARE(slurp(ScoresFilePath(dir.path())), handMadeScores());
    }

    // A name or library that a spreadsheet would run as a formula is
    // exported behind a "'", whichever way the export is made; the numbers
    // stay numbers, a negative rating too.
    void formulasExportedAsText_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("library");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QByteArray>("date");
        QTest::addColumn<QStringList>("cells"); // Student to Date
        const QByteArray day = "03/15/96";
        const QString iso = "1996-03-15";
        QTest::newRow("a hyperlink")
            << QByteArray("=HYPERLINK(\"http://x\",\"y\")") << QByteArray("SPANISH")
            << QByteArray("NMSE") << day << QStringList{"'=HYPERLINK(\"http://x\",\"y\")",
                                                        "SPANISH",
                                                        "Nouns",
                                                        "Multiple Choice",
                                                        "SE",
                                                        iso};
        QTest::newRow("=1+1") << QByteArray("=1+1") << QByteArray("SPANISH") << QByteArray("NMSE")
                              << day << QStringList{"'=1+1",           "SPANISH", "Nouns",
                                                    "Multiple Choice", "SE",      iso};
        QTest::newRow("+1+1") << QByteArray("+1+1") << QByteArray("SPANISH") << QByteArray("NMSE")
                              << day << QStringList{"'+1+1",           "SPANISH", "Nouns",
                                                    "Multiple Choice", "SE",      iso};
        QTest::newRow("-1+1") << QByteArray("-1+1") << QByteArray("SPANISH") << QByteArray("NMSE")
                              << day << QStringList{"'-1+1",           "SPANISH", "Nouns",
                                                    "Multiple Choice", "SE",      iso};
        QTest::newRow("@SUM(1)") << QByteArray("@SUM(1)") << QByteArray("SPANISH")
                                 << QByteArray("NMSE") << day
                                 << QStringList{"'@SUM(1)",        "SPANISH", "Nouns",
                                                "Multiple Choice", "SE",      iso};
        QTest::newRow("a command")
            << QByteArray("=cmd|'/C calc'!A0") << QByteArray("SPANISH") << QByteArray("NMSE") << day
            << QStringList{"'=cmd|'/C calc'!A0", "SPANISH", "Nouns", "Multiple Choice", "SE", iso};
        // The blanks around a name are dropped before its first character is judged, so they
        // cannot hide the formula mark.
        QTest::newRow("blanks before")
            << QByteArray("  =1+1") << QByteArray("SPANISH") << QByteArray("NMSE") << day
            << QStringList{"'=1+1", "SPANISH", "Nouns", "Multiple Choice", "SE", iso};
        // A leading apostrophe gets another one in front. Without that, a name that really starts
        // with "'" could not be told from one the export had marked.
        QTest::newRow("an apostrophe first")
            << QByteArray("'Tis") << QByteArray("SPANISH") << QByteArray("NMSE") << day
            << QStringList{"''Tis", "SPANISH", "Nouns", "Multiple Choice", "SE", iso};
        QTest::newRow("a library named =1+1")
            << QByteArray("Ann") << QByteArray("=1+1") << QByteArray("NMSE") << day
            << QStringList{"Ann", "'=1+1", "Nouns", "Multiple Choice", "SE", iso};
        // The codes can hold formula marks too: the mode letter "=" and the direction "-@" are
        // each marked in their own cell, while the category falls out of the letter N as usual.
        QTest::newRow("a mode letter and direction")
            << QByteArray("Ann") << QByteArray("SPANISH") << QByteArray("N=-@") << day
            << QStringList{"Ann", "SPANISH", "Nouns", "'=", "'-@", iso};
        QTest::newRow("a date as stored")
            << QByteArray("Ann") << QByteArray("SPANISH") << QByteArray("NMSE")
            << QByteArray("=SUM(1)")
            << QStringList{"Ann", "SPANISH", "Nouns", "Multiple Choice", "SE", "'=SUM(1)"};
        // Only the first character counts; a dash further in leaves the name as it is.
        QTest::newRow("a dash inside")
            << QByteArray("Ann-Marie") << QByteArray("SPANISH") << QByteArray("NMSE") << day
            << QStringList{"Ann-Marie", "SPANISH", "Nouns", "Multiple Choice", "SE", iso};
    }
    void formulasExportedAsText() {
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, library);
        QFETCH(QByteArray, code);
        QFETCH(QByteArray, date);
        QFETCH(QStringList, cells);
        QTemporaryDir dir;
        RealFileSystem fs;
        const QByteArray scores = QByteArray("SCORES.VBT") +
                                  scoreRecord(name, date.leftJustified(8), library, code, 1, 7);
        QVERIFY(put(ScoresFilePath(dir.path()), scores));
        const QString path = dir.filePath("out.csv");
        QCOMPARE(errorText(ExportScoresCsv(fs, dir.path(), path)), QString());
        const QByteArray file = slurp(path);
        QVERIFY(file.startsWith(Bom));
        const CsvResult rows = ParseCsv(file);
        QVERIFY(rows.ok());
        QCOMPARE(rows->size(), 2);
        // One right and seven wrong give 13 percent and a rating of -13. That minus sign stays
        // unmarked, since a "'" would turn the number into text.
        const QStringList counts{"1", "7", "13", "-13"};
        QCOMPARE(rows->at(1).fields, cells + counts);
        // The same text from the records read whole.
        QCOMPARE(file, ScoresCsv(ParseScoreRecords(scores), true));
    }

    // The export read from the file a block at a time gives, byte for byte,
    // the text ScoresCsv makes of the records read whole, for thousands of
    // records of plain and unusual texts: blanks of every kind around and
    // inside, commas, quotes, line breaks, formula marks, Windows-1252
    // letters, texts that end at any byte of their field; dates that repeat
    // and change, damaged codes and counts, records marked deleted.
    void streamedRowsMatchTheRecordsReadWhole() {
        // A fixed seed for a small xorshift generator, so a failure comes back on the next run of
        // the same build. The state must not start at 0, because shifts and exclusive ors would
        // keep it there.
        std::uint64_t state = 0x9E3779B97F4A7C15ull;
        // Gives a number from 0 to n - 1; n must not be 0.
        const auto next = [&state](std::uint64_t n) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            return static_cast<int>(state % n);
        };
        const auto pick = [&next](const QList<QByteArray>& choices) {
            return choices[next(static_cast<std::uint64_t>(choices.size()))];
        };
        const QByteArray plain = "AaBbZz09 .()!?";
        static const char Unusual[] = " \t\r\n,\"='+-@\xA0\xE9\x80\x9F\x7F\x01/\0";
        // The list ends with a zero byte that belongs to it. The size is passed because a plain
        // conversion would stop at that byte, and the 1 taken off is the terminator the compiler
        // adds.
        const QByteArray unusual(Unusual, sizeof Unusual - 1);
        const QList<QByteArray> pads{" ", " ", " ", " ", "\t", "\xA0"};
        // Makes a field of exactly the given width. One text in four may start with up to two
        // blanks, then come 0 to width characters, about one in six of them unusual, and the rest
        // is filled with one kind of padding. Leading blanks can push the text past the width, so
        // it is cut at the end.
        const auto text = [&](int width) {
            QByteArray t(next(4) == 0 ? next(3) : 0, ' ');
            for (int n = next(static_cast<std::uint64_t>(width) + 1); n > 0; --n)
                t += next(6) == 0 ? unusual[next(unusual.size())] : plain[next(plain.size())];
            const QByteArray pad = pick(pads);
            while (t.size() < width)
                t += pad;
            return t.left(width);
        };
        const QList<QByteArray> dates{"03/15/96", "02/29/00",  "02/29/99", "13/01/96",
                                      "12/31/79", "01/01/80",  "  /  /  ", "xx/yy/zz",
                                      "=1/2/3  ", "1,2\"3   ", "        "};
        const QList<QByteArray> counts{"0  ", "999", "7  ", " 7 ",  "  7",   "1 2",
                                       "x9 ", "   ", "9x9", "\t5 ", "12\xA0"};
        // Three bytes in every case. Half are numbers, evenly split between those up to 999 and
        // those up to 9, and the other half come from the list with misplaced blanks and stray
        // characters.
        const auto count = [&] {
            return next(2) == 0
                       ? QByteArray::number(next(next(2) == 0 ? 1000 : 10)).leftJustified(3)
                       : pick(counts);
        };
        QByteArray file("SCORES.VBT");
        QByteArray date = dates.first();
        for (int k = 0; k < 6000; ++k) {
            // The date changes about once in twenty records, so runs of records share one. Every
            // entry of the list is eight bytes long, as the field requires.
            if (next(20) == 0)
                date = next(4) == 0 ? text(8) : pick(dates);
            // Each number given to next is the length of the string before it, so a letter added
            // to a string needs its number raised too.
            const QByteArray code{
                QByteArray(1, "NVMCPZ =\xE9"[next(9)]) + QByteArray(1, "MF? =,\xA0\""[next(8)]) +
                QByteArray(1, "SEGF =-\t"[next(8)]) + QByteArray(1, "SEGF =-\t"[next(8)])};
            // A record is 30 + 8 + 8 + 4 + 3 + 3 + 1 = 57 bytes: name, date, library, code, right,
            // wrong and the closing byte. A part of another length would shift all records after
            // it. With the header the file has 10 + 6000 * 57 = 342010 bytes.
            file += (next(50) == 0 ? QByteArray("D E L").leftJustified(30) : text(30)) + date +
                    text(8) + code + count() + count() + '\x02';
        }
        QTemporaryDir dir;
        RealFileSystem fs;
        QVERIFY(put(ScoresFilePath(dir.path()), file));
        QByteArray streamed;
        QCOMPARE(errorText(WriteScoresCsv(fs, dir.path(), false,
                                          [&streamed](QByteArrayView bytes) {
                                              streamed += bytes;
                                              return Status{};
                                          })),
                 QString());
        const QByteArray whole = ScoresCsv(ParseScoreRecords(file), false);
        // Finds the length of the common start, then compares 80 bytes before and after that
        // point. A failure thus shows the place of the first difference, not the start of two very
        // long texts.
        qsizetype same = 0;
        while (same < std::min(streamed.size(), whole.size()) && streamed[same] == whole[same])
            ++same;
        // Where they part, if they do.
        QCOMPARE(streamed.mid(std::max<qsizetype>(same - 80, 0), 160),
                 whole.mid(std::max<qsizetype>(same - 80, 0), 160));
        QCOMPARE(streamed.size(), whole.size());
    }

    // An export never takes the place of the program's own files, however
    // the path names them: another spelling, another case on a file system
    // that ignores case, a link to the folder (also before the file exists).
    void ownFilesNeverWrittenOver_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("folding");
        QTest::addColumn<bool>("scoresThere");
        QTest::newRow("scores file") << "SCORES.VBT" << false << true;
        QTest::newRow("names file, missing") << "NAMES.VBT" << false << true;
        QTest::newRow("through ..") << "sub/../SCORES.VBT" << false << true;
        QTest::newRow("other case") << "scores.vbt" << true << true;
        // The names file is protected even while it does not exist, so the check cannot rest on
        // finding the file on disk.
        QTest::newRow("names in other case, missing") << "Names.Vbt" << true << true;
        // Windows drops a dot at the end of a file name, so this spelling would reach the scores
        // file itself.
        QTest::newRow("trailing dot") << "SCORES.VBT." << true << true;
        QTest::newRow("link to the folder") << "glink/SCORES.VBT" << false << true;
        QTest::newRow("link to the folder, no scores yet") << "glink/SCORES.VBT" << false << false;
        QTest::newRow("link to the folder, other case") << "glink/Scores.Vbt" << true << true;
    }
    void ownFilesNeverWrittenOver() {
        QFETCH(QString, target);
        QFETCH(bool, folding);
        QFETCH(bool, scoresThere);
        QTemporaryDir top;
        QVERIFY(QDir(top.path()).mkdir("data"));
        const QString data = top.filePath("data");
        // glink stands beside the data folder and points to it, so a path through it shares no
        // folder name with the working folder and must still be recognised.
        QVERIFY(QFile::link(data, top.filePath("glink")));
        QVERIFY(QDir(data).mkdir("sub"));
        if (scoresThere)
            QVERIFY(put(ScoresFilePath(data), handMadeScores()));
        // Targets through the link start at the top folder, the others in the data folder.
        const QString path =
            target.startsWith("glink/") ? top.filePath(target) : QDir(data).filePath(target);
        RealFileSystem real;
        CaseFoldingFileSystem folded(real);
        FileSystem& fs = folding ? static_cast<FileSystem&>(folded) : real;
        const QString error = errorText(ExportScoresCsv(fs, data, path));
        // The message names the path as it was chosen, not the file it leads to, so users see what
        // they entered.
        QCOMPARE(error, QDir::toNativeSeparators(path) +
                            " is where the program keeps its students' names and scores; it is "
                            "never written over. Please choose another file.");
        // Where there were no scores, the folder must still be empty: the refused export may not
        // create the file either.
        QCOMPARE(slurp(ScoresFilePath(data)), scoresThere ? handMadeScores() : QByteArray());
        QCOMPARE(QDir(data).entryList(QDir::Files),
                 scoresThere ? QStringList{"SCORES.VBT"} : QStringList{});
    }

    // A file of another folder may carry the name; so may another file of
    // the working folder.
    void otherFilesOfTheNameWritten() {
        QTemporaryDir top;
        QVERIFY(QDir(top.path()).mkdir("data"));
        QVERIFY(QDir(top.path()).mkdir("exports"));
        const QString data = top.filePath("data");
        QVERIFY(put(ScoresFilePath(data), handMadeScores()));
        RealFileSystem fs;
        // Same name but for case, in a folder that is not the working one: the name alone must not
        // be enough to refuse a path.
        const QString elsewhere = top.filePath("exports/scores.vbt");
        QCOMPARE(errorText(ExportScoresCsv(fs, data, elsewhere)), QString());
        QCOMPARE(slurp(elsewhere), Bom + HandMadeCsv);
        // The name only begins like that of the scores file, so a comparison of beginnings would
        // wrongly refuse it.
        const QString beside = QDir(data).filePath("SCORES.VBT.csv");
        QCOMPARE(errorText(ExportScoresCsv(fs, data, beside)), QString());
        QCOMPARE(slurp(ScoresFilePath(data)), handMadeScores());
    }

    // The suffix is added only if the last part of the path has none, so the dot in the folder a.b
    // does not count and a suffix the user typed is kept, whatever its case. An empty path means a
    // cancelled choice and must stay empty; with a suffix added it would look like a file to
    // write.
    void fileNames_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("no suffix") << "/tmp/marks"
                                   << "/tmp/marks.csv";
        QTest::newRow("own suffix") << "/tmp/marks.CSV"
                                    << "/tmp/marks.CSV";
        QTest::newRow("other suffix") << "/tmp/marks.txt"
                                      << "/tmp/marks.txt";
        QTest::newRow("dot in a folder") << "/tmp/a.b/marks"
                                         << "/tmp/a.b/marks.csv";
        QTest::newRow("cancelled") << ""
                                   << "";
    }
    void fileNames() {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(WithDefaultSuffix(chosen, "csv"), written);
    }

    void fileNameTexts() {
        QCOMPARE(FileNameText("Progress of Ann"), QString("Progress of Ann"));
        // Each character that Windows forbids in file names, the tab included, becomes one
        // underscore, so the text keeps its length. The slashes matter on other systems too, as
        // they would split the name into folders.
        QCOMPARE(FileNameText("A/B\\C:D*E?F\"G<H>I|J\tK"), QString("A_B_C_D_E_F_G_H_I_J_K"));
        QCOMPARE(FileNameText("Jos\u00E9 O'Neil"), QString("Jos\u00E9 O'Neil"));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// after the class because Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(ScoresExportTest)
#include "ScoresExportTest.moc"
