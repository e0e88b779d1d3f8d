/*
 * Tests the code that reads and writes the two class files, NAMES.VBT and SCORES.VBT, down to
 * their exact bytes. Most tests work in a fresh temporary folder: put() lays down a file, one
 * routine runs, slurp() fetches the bytes back, and errorText() gives an empty string on success.
 * record() builds score bytes by hand while score() goes through MakeScoreRecord, so one checks
 * the other. Failures come from FaultFileSystem, which wraps the real file system, lists its calls
 * in order and can fail one of them by number. QTest runs each _data slot first to fill the rows
 * that the slot of the same name fetches.
 */
#include "FaultFileSystem.h"
#include "NotAFile.h"
#include "ResultText.h"
#include "TestFiles.h"
#include "base/AppState.h"
#include "base/FileSystem.h"
#include "base/SaveIntent.h"
#include "students/NameChanges.h"
#include "students/NamesFile.h"
#include "students/ScoreReport.h"
#include "students/ScoresFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

// A record as the file holds it, built by hand.
QByteArray record(const QByteArray& name, const QByteArray& date = "03/15/96",
                  const QByteArray& library = "SPANISH", const QByteArray& code = "NMSE",
                  const QByteArray& correct = "7", const QByteArray& wrong = "3") {
    // The fields add up to 57 bytes: 30 for the name, 8 date, 8 library, 4 code, 3 and 3 for the
    // counts, 1 end mark. Only the name is cut when too long; a longer library, code or count
    // passed here would shift the fields after it, so callers must keep to the widths.
    QByteArray r = name.leftJustified(30, ' ', true) + date + library.leftJustified(8) + code +
                   correct.leftJustified(3) + wrong.leftJustified(3) + '\x02';
    return r;
}

// The same day as the default "03/15/96" of record(), so that score("Ann") once saved must equal
// record("Ann") byte for byte.
const QDate ides{1996, 3, 15};

// The record of a Spanish noun test, 7 right and 3 wrong.
ScoreRecord score(const QString& student, const QDate& date = ides) {
    // The library, code and counts repeat the defaults of record(); change them in both places or
    // the comparisons of saved bytes fail.
    return MakeScoreRecord(student, date, QStringLiteral("SPANISH"), QStringLiteral("NMSE"), 7, 3);
}

} // namespace

// Lets a list of changes be a QTest column type and be fetched with QFETCH. The macro has to stand
// at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(QList<vb::NameChange>)

class StudentFilesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Names and records hold Windows-1252 bytes: every byte reads as one
    // character and writes back as itself, alone or among others; a
    // character the code page lacks cannot be stored.
    void nameBytesRoundTrip() {
        // Gathers all 256 bytes, so that after the single bytes the whole run is converted in one
        // call and neighbours are shown not to affect each other.
        QByteArray all;
        for (int b = 0; b < 256; ++b) {
            // The count and character constructor also makes a one-byte array for b = 0, where a C
            // string would end at once and be empty.
            const QByteArray one(1, static_cast<char>(b));
            const QString text = NameBytesToText(one);
            // One byte must give exactly one character, or the widths of the fixed fields would no
            // longer hold for the text read from them.
            QCOMPARE(text.size(), 1);
            QByteArray back;
            QVERIFY(NameTextToBytes(text, back));
            QCOMPARE(back, one);
            all += one;
        }
        QByteArray back;
        QVERIFY(NameTextToBytes(NameBytesToText(all), back));
        QCOMPARE(back, all);
        // Byte 0x80 is the euro sign in Windows-1252 and not U+0080, which tells this code page
        // from Latin-1.
        QCOMPARE(NameBytesToText("Zo\xEB \x80uro"), u"Zoë €uro"_qs);
        // Byte 0x81 has no character in the code page and reads as the control character U+0081,
        // which lets it be written back unchanged.
        QCOMPARE(NameBytesToText("\x81\x8A"), u"\u0081Š"_qs);
        // U+0080 is refused because its byte already stands for the euro sign. U+0100 would become
        // a zero byte if only its low half were kept, and U+20AD is the neighbour of the euro sign
        // U+20AC. In the middle case one bad character after "Ann" is enough to refuse the whole
        // text.
        for (const QString& text : {u"\u0080"_qs, u"Ann\u0100"_qs, u"\u20AD"_qs})
            QVERIFY2(!NameTextToBytes(text, back), qPrintable(text));
    }
    // --- the names file ---

    void parseNames_data() {
        // The layout these rows pin down is a 9-byte header and then the names, each closed by a
        // byte 2 and with no count or length stored.
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("header alone") << QByteArray("NAMES.VBT") << QStringList();
        // The literal is split after \x02 because the b of "bob" is a hexadecimal digit and would
        // otherwise be read as part of the escape.
        QTest::newRow("two names") << QByteArray("NAMES.VBTAnn\x02"
                                                 "bob\x02")
                                   << QStringList{"Ann", "bob"};
        // "Bo" has no end mark, so it counts as a write that was cut off and gives no name.
        QTest::newRow("bytes after the last end mark ignored") << QByteArray("NAMES.VBTAnn\x02"
                                                                             "Bo")
                                                               << QStringList{"Ann"};
        // Reading does not trim, and two end marks in a row give an empty name. Blanks are dealt
        // with where names are written or compared.
        QTest::newRow("kept exactly as read")
            << QByteArray("NAMES.VBT Ann \x02\x02") << QStringList{" Ann ", ""};
        // The bytes EB and 80 are the ë and the euro sign, so names are decoded with the code page
        // already while the file is parsed.
        QTest::newRow("Windows-1252 bytes")
            << QByteArray("NAMES.VBTZo\xEB\x02\x80uro\x02") << QStringList{u"Zoë"_qs, u"€uro"_qs};
        // Five bytes cannot hold the header, so they are not taken for the start of a name.
        QTest::newRow("short header") << QByteArray("NAMES") << QStringList();
    }
    void parseNames() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, names);
        QCOMPARE(ParseStudentNames(file), names);
    }

    // Outer blanks go when the list is written, while the order is taken from the caller:
    // WriteStudentNames is not the place where names get sorted.
    void writeNamesTrimsAndKeepsListOrder() {
        QTemporaryDir dir;
        RealFileSystem fs;
        QVERIFY(put(NamesFilePath(dir.path()), "NAMES.VBTOld\x02"));
        // The old content "Old" must vanish completely, since a write replaces the whole list and
        // does not add to it.
        QCOMPARE(errorText(WriteStudentNames(fs, dir.path(), {"  ann ", "Bob", u"Zoë"_qs})),
                 QString());
        QCOMPARE(slurp(NamesFilePath(dir.path())), QByteArray("NAMES.VBTann\x02"
                                                              "Bob\x02Zo\xEB\x02"));
        // Once the write is over, nothing but NAMES.VBT may show in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"NAMES.VBT"});
        // Reading back through ReadStudentNames shows that both directions agree on the layout and
        // the code page, with ë surviving the round trip.
        const Result<QStringList> back = ReadStudentNames(fs, dir.path());
        QCOMPARE(errorText(back), QString());
        QCOMPARE(*back, (QStringList{"ann", "Bob", u"Zoë"_qs}));
    }

    void writeEmptyListLeavesHeaderAlone() {
        QTemporaryDir dir;
        RealFileSystem fs;
        // An empty list still writes the 9-byte header, unlike the read of a missing file in the
        // next test, which leaves a file of no bytes.
        QCOMPARE(errorText(WriteStudentNames(fs, dir.path(), {})), QString());
        QCOMPARE(slurp(NamesFilePath(dir.path())), QByteArray("NAMES.VBT"));
    }

    void readMissingNamesFileCreatesItEmpty() {
        QTemporaryDir dir;
        RealFileSystem fs;
        const Result<QStringList> names = ReadStudentNames(fs, dir.path());
        QCOMPARE(errorText(names), QString());
        // A class without a names file is a normal start and not an error, so the read succeeds
        // with no names.
        QVERIFY(names->isEmpty());
        QVERIFY(QFile::exists(NamesFilePath(dir.path())));
        // The created file has no header yet. Parsing takes an empty file as no names, and
        // EnsureNamesHeader or the next write puts the header in.
        QCOMPARE(slurp(NamesFilePath(dir.path())), QByteArray());
    }

    // Each call of a names write made to fail in turn: the old file stays
    // and no temporary file is left.
    void failedNamesWriteKeepsOldFile_data() {
        // failAt is the number of the file system call to fail, counted from 1. The rows spell out
        // the order a names write must keep: the new content is created, written and flushed under
        // the lock, and only then renamed over the old file, so a failure before the rename cannot
        // touch the old names.
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QString>("call");
        QTest::newRow("lock") << 1 << "lock";
        QTest::newRow("create") << 2 << "create";
        QTest::newRow("write") << 3 << "write";
        QTest::newRow("flush") << 4 << "flush";
        QTest::newRow("rename") << 5 << "rename";
    }
    void failedNamesWriteKeepsOldFile() {
        QFETCH(int, failAt);
        QFETCH(QString, call);
        QTemporaryDir dir;
        RealFileSystem real;
        FaultFileSystem fs(real);
        fs.failAt = failAt;
        QVERIFY(put(NamesFilePath(dir.path()), "NAMES.VBTAnn\x02"));
        const QString error = errorText(WriteStudentNames(fs, dir.path(), {"Ann", "Bob"}));
        // Checks that the call that failed is the one the row names. If the write gains or loses a
        // step, this fails instead of quietly testing another step; value() gives an empty string
        // when the list is too short.
        QVERIFY(fs.calls.value(failAt - 1).startsWith(call));
        // The message has to name the file and also end with what the failure means to the user.
        QVERIFY2(error.contains("NAMES") && error.endsWith("The list of names was not saved."),
                 qPrintable(error));
        QCOMPARE(slurp(NamesFilePath(dir.path())), QByteArray("NAMES.VBTAnn\x02"));
        // With a failure after the create step, the new file made for the write must have been
        // removed again.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"NAMES.VBT"});
    }

    // A folder that is a regular file: every file in it fails, and each
    // routine says so.
    void unusableFolderReported() {
        QTemporaryDir dir;
        RealFileSystem fs;
        // A path through a regular file cannot be opened on any system, which gives a real failure
        // without a FaultFileSystem.
        const QString folder = dir.filePath("plain");
        QVERIFY(put(folder, "not a folder"));
        QVERIFY(errorText(ReadStudentNames(fs, folder)).contains("NAMES.VBT"));
        QVERIFY(errorText(WriteStudentNames(fs, folder, {"Ann"})).contains("NAMES.VBT"));
        QVERIFY(errorText(EnsureNamesHeader(fs, folder, 5)).contains("NAMES.VBT"));
        // Saving a score says two things, the file that failed and that the score is lost, because
        // the user still has to act on it.
        const QString save = errorText(SaveScore(fs, folder, score("Ann")));
        QVERIFY(save.contains("SCORES.VBT"));
        QVERIFY(save.contains("The test score was not saved."));
        QVERIFY(errorText(MarkScoresDeleted(fs, folder, "Ann")).contains("SCORES.VBT"));
        QVERIFY(errorText(ReadScoreRecords(fs, folder, true)).contains("SCORES.VBT"));
        // The regular file that stood in for the folder must not have been replaced or written to
        // by any of the calls.
        QCOMPARE(slurp(folder), QByteArray("not a folder"));
    }

    // EnsureNamesHeader rewrites the file when it is shorter than minLength, and the callers
    // differ in that limit: 5 for the names editor and 9, the full header, for the top ten. So the
    // 5 bytes "NAMES" stay as they are with a limit of 5, while the 8 bytes "NAMES.VB" are
    // replaced with a limit of 9.
    void namesHeaderWrittenOnlyWhenShort_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<int>("minLength");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("missing, names editor") << QByteArray() << 5 << QByteArray("NAMES.VBT");
        QTest::newRow("4 bytes, names editor")
            << QByteArray("NAME") << 5 << QByteArray("NAMES.VBT");
        QTest::newRow("5 bytes kept by names editor")
            << QByteArray("NAMES") << 5 << QByteArray("NAMES");
        QTest::newRow("8 bytes, top ten") << QByteArray("NAMES.VB") << 9 << QByteArray("NAMES.VBT");
        // With 13 bytes the file is longer than the limit of 9, so the names behind the header
        // must survive.
        QTest::newRow("names kept")
            << QByteArray("NAMES.VBTAnn\x02") << 9 << QByteArray("NAMES.VBTAnn\x02");
    }
    void namesHeaderWrittenOnlyWhenShort() {
        QFETCH(QByteArray, before);
        QFETCH(int, minLength);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        RealFileSystem fs;
        // An empty `before` means that there is no file at all, so EnsureNamesHeader also has to
        // create it.
        if (!before.isEmpty())
            QVERIFY(put(NamesFilePath(dir.path()), before));
        QCOMPARE(errorText(EnsureNamesHeader(fs, dir.path(), minLength)), QString());
        QCOMPARE(slurp(NamesFilePath(dir.path())), after);
    }

    // --- names typed into the dialogs ---

    void duplicates_data() {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("typed");
        // The place of the equal name in the list, or -1 when there is none. 0 is a real match, so
        // callers must compare with -1 and not test for zero.
        QTest::addColumn<int>("index");
        QTest::newRow("other case") << QStringList{"Ann", "Bob"} << "ann" << 0;
        QTest::newRow("outer blanks") << QStringList{"Ann", "Bob"} << "  BOB " << 1;
        // Blanks are ignored on both sides, in the listed names as well as in the typed one,
        // because names are read from the file untrimmed.
        QTest::newRow("listed with blanks") << QStringList{" Ann ", "Bob"} << "ann" << 0;
        // "Ann" and "ANN" both equal "aNn", and the later one at 1 wins over the one at 0.
        QTest::newRow("the last equal one") << QStringList{"Ann", "ANN", "Bob"} << "aNn" << 1;
        // Only outer blanks are dropped; "Ann Lee" and "AnnLee" remain two students.
        QTest::newRow("inner blank counts") << QStringList{"Ann Lee"} << "AnnLee" << -1;
        QTest::newRow("none") << QStringList{"Ann"} << "Anna" << -1;
    }
    void duplicates() {
        QFETCH(QStringList, list);
        QFETCH(QString, typed);
        QFETCH(int, index);
        QCOMPARE(FindDuplicateName(list, typed), index);
    }

    void sortedWithoutRegardToCase_data() {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("position");
        QTest::newRow("empty") << QStringList{} << "Ann" << 0;
        // Compared by character codes, "bob" would come after "Cid" and give 2, since small
        // letters follow capitals there. Without regard to case it belongs between the two, at 1.
        QTest::newRow("lower case among capitals") << QStringList{"Ann", "Cid"} << "bob" << 1;
        // The reverse case: by character codes "BOB" would come before "ann" and give 0.
        QTest::newRow("capital after lower case") << QStringList{"ann", "cid"} << "BOB" << 1;
        // A name after all others gets the length of the list, here 2, which is a valid place to
        // insert at but not an entry to read.
        QTest::newRow("last") << QStringList{"Ann", "bob"} << "Zed" << 2;
        QTest::newRow("first") << QStringList{"bob"} << "ANN" << 0;
    }
    void sortedWithoutRegardToCase() {
        QFETCH(QStringList, list);
        QFETCH(QString, name);
        QFETCH(int, position);
        QCOMPARE(SortedInsertPosition(list, name), position);
    }

    void nameRefusal_data() {
        QTest::addColumn<QString>("typed");
        // A piece of the refusal message rather than all of it, so that the rest of the wording
        // can change without breaking the rows.
        QTest::addColumn<QString>("part"); // empty: accepted
        QTest::newRow("30 characters") << QString(30, 'x') << "";
        // 32 characters are typed, but the limit of 30 counts what is left after the outer blanks
        // are dropped.
        QTest::newRow("30 characters and outer blanks") << " " + QString(30, 'x') + " "
                                                        << "";
        QTest::newRow("31 characters") << QString(31, 'x') << "at most 30 characters";
        QTest::newRow("accented") << u"Zoë Müller"_qs << "";
        QTest::newRow("euro sign") << u"€uro"_qs << "";
        // Ł is an ordinary letter but has no byte in Windows-1252, so the file could not hold it.
        QTest::newRow("not Windows-1252") << u"Łukasz"_qs << "cannot hold the character";
        // Byte 2 ends a name in the file. Accepted inside a name, it would make one student read
        // back as the two names "An" and "n".
        QTest::newRow("byte 2") << "An\x02n"
                                << "cannot hold the character";
        QTest::newRow("tab") << "An\tn"
                             << "cannot hold the character";
        // NameTextToBytes can store U+0081, as the round trip above shows, but CheckStudentName is
        // stricter: bytes already in a file are kept, while control characters cannot be typed in.
        QTest::newRow("C1 control") << u"An\u0081n"_qs << "cannot hold the character";
    }
    void nameRefusal() {
        QFETCH(QString, typed);
        QFETCH(QString, part);
        const QString refusal = errorText(CheckStudentName(typed));
        if (part.isEmpty())
            QCOMPARE(refusal, QString());
        else
            QVERIFY2(refusal.contains(part), qPrintable(refusal));
    }

    // --- the scores file ---

    void firstSaveMakesHeaderAndOneRecord() {
        QTemporaryDir dir;
        RealFileSystem fs;
        QCOMPARE(errorText(SaveScore(fs, dir.path(), score("Ann"))), QString());
        const QByteArray file = slurp(ScoresFilePath(dir.path()));
        // 67 is the 10-byte header and one record of 57 bytes.
        QCOMPARE(file.size(), 67);
        // Written out field by field instead of with record(), so that this test fixes the layout
        // without relying on the helper used elsewhere.
        QCOMPARE(file, QByteArray("SCORES.VBT"
                                  "Ann                           "
                                  "03/15/96"
                                  "SPANISH "
                                  "NMSE"
                                  "7  "
                                  "3  "
                                  "\x02"));
    }

    void recordFields_data() {
        QTest::addColumn<QString>("student");
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("correct");
        QTest::addColumn<int>("wrong");
        QTest::addColumn<QByteArray>("expected");
        // A full field leaves no blank between name and date, and 102 fills its three places, so
        // the reader can tell the fields apart by position only.
        QTest::newRow("30-character name fills its field")
            << QString(30, 'N') << "GERMAN"
            << "CFEG" << 102 << 0 << QByteArray(30, 'N') + "03/15/96GERMAN  CFEG102" + "0  \x02";
        // The name is 32 characters long as passed and is trimmed before it is measured and
        // stored, so it is neither refused nor cut.
        QTest::newRow("outer blanks of the name left out")
            << " " + QString(30, 'N') + " "
            << "FRENCH"
            << "VFEF" << 10 << 10 << QByteArray(30, 'N') + "03/15/96FRENCH  VFEF10 10 \x02";
        // The library name is trimmed first and then cut to 8, giving "VOCABULA"; the other order
        // would give "  VOCABU". The two counts of 999 are the largest that fit and run together
        // as "999999".
        QTest::newRow("long library name keeps 8 characters")
            << "Bob"
            << "  VOCABULARY1 "
            << "PMIE" << 999 << 999
            << QByteArray("Bob").leftJustified(30) + "03/15/96VOCABULAPMIE999999\x02";
        // ë takes one byte in Windows-1252, so 27 blanks fill the field. Encoded as UTF-8 it would
        // take two and spoil the padding.
        QTest::newRow("Windows-1252 name")
            << u"Zoë"_qs << "ITALIAN"
            << "MMIE" << 0 << 1
            << QByteArray("Zo\xEB").leftJustified(30) + "03/15/96ITALIAN MMIE0  1  \x02";
    }
    void recordFields() {
        QFETCH(QString, student);
        QFETCH(QString, library);
        QFETCH(QString, code);
        QFETCH(int, correct);
        QFETCH(int, wrong);
        QFETCH(QByteArray, expected);
        QTemporaryDir dir;
        RealFileSystem fs;
        const ScoreRecord r = MakeScoreRecord(student, ides, library, code, correct, wrong);
        QCOMPARE(errorText(SaveScore(fs, dir.path(), r)), QString());
        QCOMPARE(slurp(ScoresFilePath(dir.path())), QByteArray("SCORES.VBT") + expected);
    }

    void savesAppendInOrder() {
        QTemporaryDir dir;
        RealFileSystem fs;
        QCOMPARE(errorText(SaveScore(fs, dir.path(), score("Ann"))), QString());
        // Dates are stored as month, day and the last two digits of the year, so 4 December 2001
        // becomes "12/04/01".
        QCOMPARE(errorText(SaveScore(fs, dir.path(), score("Bob", QDate(2001, 12, 4)))), QString());
        // The second save adds its record behind the first and writes no second header.
        QCOMPARE(slurp(ScoresFilePath(dir.path())),
                 QByteArray("SCORES.VBT") + record("Ann") + record("Bob", "12/04/01"));
    }

    void refusedSaveWritesNothing_data() {
        QTest::addColumn<QString>("student");
        QTest::addColumn<int>("correct");
        // A piece of the expected message. Empty means that the save reports success although it
        // stores nothing.
        QTest::addColumn<QString>("part");
        // A score without a student is passed over without an error, and blanks alone count as no
        // student.
        QTest::newRow("no student") << "" << 7 << "";
        QTest::newRow("blanks alone") << "   " << 7 << "";
        QTest::newRow("31-character name") << QString(31, 'x') << 7 << "more than 30 characters";
        // The count field has three places, so 1000 would push the end mark and all later records
        // one byte along.
        QTest::newRow("count past 999") << "Ann" << 1000 << "at most 999";
        QTest::newRow("name outside Windows-1252") << u"Łukasz"_qs << 7 << "cannot be stored";
    }
    void refusedSaveWritesNothing() {
        QFETCH(QString, student);
        QFETCH(int, correct);
        QFETCH(QString, part);
        QTemporaryDir dir;
        RealFileSystem fs;
        ScoreRecord r = score(student);
        // Set on the finished record, so that it is SaveScore that meets the value, whatever
        // MakeScoreRecord does with large counts.
        r.RecordCorrect = correct;
        const QString error = errorText(SaveScore(fs, dir.path(), r));
        if (part.isEmpty())
            QCOMPARE(error, QString());
        else
            QVERIFY2(error.contains(part) && error.contains("was not saved"), qPrintable(error));
        // The checks come before the file is touched: even a missing scores file is not created
        // for a refused or passed-over score.
        QVERIFY(!QFile::exists(ScoresFilePath(dir.path())));
    }

    // A file too short for its header starts afresh; a torn tail is
    // overwritten by the next record.
    void saveAfterDamage_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray head("SCORES.VBT");
        QTest::newRow("empty file") << QByteArray() << head + record("Ann");
        // Fewer than 10 bytes cannot hold a header, so there are no records to lose and the file
        // is begun again.
        QTest::newRow("4 bytes") << QByteArray("SCOR") << head + record("Ann");
        QTest::newRow("7 bytes") << QByteArray("SCORES.") << head + record("Ann");
        QTest::newRow("header alone") << head << head + record("Ann");
        // The tails run from 1 byte to 56, one short of a whole record. 30 is exactly a name field
        // and 55 leaves out the last two bytes. The next record goes at 10 + 57 = 67, where the
        // torn one began; being 57 bytes long it covers any of these tails, so the file ends at
        // 124 bytes with nothing left over.
        for (int tail : {1, 2, 30, 55, 56})
            QTest::addRow("torn tail of %d bytes", tail)
                << head + record("Bob") + record("Cid").left(tail)
                << head + record("Bob") + record("Ann");
    }
    void saveAfterDamage() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        RealFileSystem fs;
        QVERIFY(put(ScoresFilePath(dir.path()), before));
        QCOMPARE(errorText(SaveScore(fs, dir.path(), score("Ann"))), QString());
        QCOMPARE(slurp(ScoresFilePath(dir.path())), after);
    }

    // 575 is the first number of records that takes the file past 32767, the largest signed 16-bit
    // value: 574 records give 10 + 574 * 57 = 32728 bytes, 575 give 32785. Sizes and positions
    // must therefore be kept in a wider type.
    void savesPast575Records() {
        QTemporaryDir dir;
        RealFileSystem fs;
        QByteArray file("SCORES.VBT");
        for (int i = 0; i < 575; ++i)
            file += record("Bob");
        QVERIFY(put(ScoresFilePath(dir.path()), file));
        QCOMPARE(file.size(), 32785);
        QCOMPARE(errorText(SaveScore(fs, dir.path(), score("Ann"))), QString());
        const QByteArray after = slurp(ScoresFilePath(dir.path()));
        // The file must have grown by exactly one record, to 32842 bytes, and the next check shows
        // that this record sits at the end.
        QCOMPARE(after.size(), 32785 + 57);
        QCOMPARE(after.right(57), record("Ann"));
    }

    // Each call of a save made to fail in turn: the file keeps its records
    // and the user is told.
    void failedSaveKeepsFile_data() {
        // A save has no create or rename step, unlike a names write: it opens SCORES.VBT itself
        // and adds to it under the lock.
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QString>("call");
        QTest::newRow("lock") << 1 << "lock";
        QTest::newRow("open") << 2 << "open";
        QTest::newRow("write") << 3 << "write";
        QTest::newRow("flush") << 4 << "flush";
    }
    void failedSaveKeepsFile() {
        QFETCH(int, failAt);
        QFETCH(QString, call);
        QTemporaryDir dir;
        RealFileSystem real;
        FaultFileSystem fs(real);
        fs.failAt = failAt;
        const QByteArray before = QByteArray("SCORES.VBT") + record("Bob");
        QVERIFY(put(ScoresFilePath(dir.path()), before));
        const QString error = errorText(SaveScore(fs, dir.path(), score("Ann")));
        // Ties the number to the step, as in the names test, so a changed order of calls shows up
        // here.
        QVERIFY(fs.calls.value(failAt - 1).startsWith(call));
        QVERIFY2(error.contains("SCORES.VBT") && error.contains("The test score was not saved."),
                 qPrintable(error));
        // In the flush row the write before it was not the call that failed, and still the file
        // must end up with Bob's record alone. A save reported as failed may not leave its record
        // behind, or a second try would store the score twice.
        QCOMPARE(slurp(ScoresFilePath(dir.path())), before);
    }

    void saveIsFlushed() {
        QTemporaryDir dir;
        RealFileSystem real;
        FaultFileSystem fs(real);
        QCOMPARE(errorText(SaveScore(fs, dir.path(), score("Ann"))), QString());
        // The flush has to come last among the calls, so that success is reported only after the
        // record has been pushed out to the disk.
        QVERIFY(fs.calls.last().startsWith("flush"));
    }

    // --- deletion marks ---

    void deletionMarksEveryCaseOfTheName() {
        QTemporaryDir dir;
        RealFileSystem real;
        FaultFileSystem fs(real);
        const QByteArray head("SCORES.VBT");
        // The first 40 bytes of a record hold the whole name "Ann" but not the end of the record,
        // so the torn piece must be left unmarked.
        const QByteArray torn = record("Ann").left(40);
        // The names differ from "Ann" in case, in outer blanks and by one more letter. The first
        // two kinds must be marked; "Anne" must not, so the whole name is compared and not just
        // its beginning.
        QVERIFY(put(ScoresFilePath(dir.path()), head + record("ann") + record("Bob") +
                                                    record(" ANN ", "01/02/03", "GERMAN", "CFEG") +
                                                    record("Ann") + record("Anne") + torn));
        QCOMPARE(errorText(MarkScoresDeleted(fs, dir.path(), " Ann")), QString());
        // The marks are flushed before the save's intent goes.
        const qsizetype flushed = fs.calls.indexOf("flush " + ScoresFilePath(dir.path()));
        // indexOf gives -1 if the flush never took place. The intent file has to go last: removed
        // earlier, a stop in between would leave marks half written with nothing to tell of it.
        QVERIFY(flushed >= 0 && fs.calls.last() == "remove " + IntentPath(dir.path()));
        const QByteArray mark = QByteArray("D E L").leftJustified(30);
        QCOMPARE(DeletionMark(), QString::fromLatin1(mark));
        // Only the 30 bytes of the name are replaced. record("").mid(30) is the rest of a record,
        // 27 bytes from the date to the end mark, and it stays, so that no record moves and the
        // file keeps its length.
        QCOMPARE(slurp(ScoresFilePath(dir.path())),
                 head + mark + record("").mid(30) + record("Bob") + mark +
                     record("", "01/02/03", "GERMAN", "CFEG").mid(30) + mark + record("").mid(30) +
                     record("Anne") + torn);
    }

    void deletionOnMissingFileCreatesItEmpty() {
        QTemporaryDir dir;
        RealFileSystem fs;
        QCOMPARE(errorText(MarkScoresDeleted(fs, dir.path(), "Ann")), QString());
        QVERIFY(QFile::exists(ScoresFilePath(dir.path())));
        // With no scores there is nothing to mark, and the file is created without a header. The
        // next SaveScore starts an empty file afresh.
        QCOMPARE(slurp(ScoresFilePath(dir.path())), QByteArray());
    }

    void failedDeletionReported() {
        QTemporaryDir dir;
        RealFileSystem real;
        const QByteArray scores = QByteArray("SCORES.VBT") + record("Ann");
        QVERIFY(put(ScoresFilePath(dir.path()), scores));
        // A first run without failures records the calls, from which the number of the write is
        // taken. A fixed number would go stale as soon as a step is added before it.
        FaultFileSystem counting(real);
        QCOMPARE(errorText(MarkScoresDeleted(counting, dir.path(), "Ann")), QString());
        // Puts the unmarked record back, since the first run has already marked it and the second
        // would find no Ann.
        QVERIFY(put(ScoresFilePath(dir.path()), scores));
        FaultFileSystem fs(real);
        // The write of the marks.
        fs.failAt = int(counting.calls.indexOf("write " + ScoresFilePath(dir.path()))) + 1;
        QVERIFY(fs.failAt > 0);
        const QString error = errorText(MarkScoresDeleted(fs, dir.path(), "Ann"));
        QCOMPARE(slurp(ScoresFilePath(dir.path())), scores);
        // The message must name the student too, because the user has to know whose scores still
        // stand.
        QVERIFY2(error.contains("SCORES.VBT") && error.contains("Ann"), qPrintable(error));
    }

    // --- reading ---

    void readerUsesWholeRecords_data() {
        // Bytes of a third, unfinished record. 0 is a clean end and 56 is one byte short of a
        // record; in each case two records must come back.
        QTest::addColumn<int>("tail");
        for (int tail : {0, 1, 10, 56})
            QTest::addRow("tail of %d bytes", tail) << tail;
    }
    void readerUsesWholeRecords() {
        QFETCH(int, tail);
        const QByteArray file = QByteArray("SCORES.VBT") + record("Ann") +
                                record("Bob", "12/31/99", "FRENCH", "VFEF", "10", "0") +
                                record("Cid").left(tail);
        const QList<ScoreRecord> records = ParseScoreRecords(file);
        QCOMPARE(records.size(), 2);
        // Text fields keep their padding, the name to 30 places and the library to 8, while the
        // counts are already numbers. Code that compares names therefore has to trim first.
        QCOMPARE(records[1], (ScoreRecord{QString("Bob").leftJustified(30), "12/31/99", "FRENCH  ",
                                          "VFEF", 10, 0}));
    }

    void countsReadAsNumbers_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<qint64>("value");
        QTest::newRow("left-aligned") << "7  " << qint64(7);
        QTest::newRow("three digits") << "102" << qint64(102);
        // Blanks are skipped wherever they stand, so " 1 2" is 12 and not 1.
        QTest::newRow("blanks ignored") << " 1 2" << qint64(12);
        // A count left blank is 0 and not an error.
        QTest::newRow("blank field") << "   " << qint64(0);
        // Reading ends at the first character that is neither digit nor blank, so the 5 after the
        // x is dropped.
        QTest::newRow("stops at other characters") << "4x5" << qint64(4);
    }
    void countsReadAsNumbers() {
        QFETCH(QString, field);
        QFETCH(qint64, value);
        QCOMPARE(RecordCountValue(field), value);
    }

    void ratingFollowsTheReadingRule() {
        const QByteArray d("01/01/01");
        // Four names test the match: "Ann" and " Ann" count for Ann because blanks are ignored,
        // while "ann" does not because case matters here. This differs from deletion, which marks
        // all cases of a name.
        const QByteArray file = QByteArray("SCORES.VBT") + record("Ann", d, "A", "NMSE", "7", "3") +
                                record(" Ann", d, "B", "CFEG", "20", "1") +
                                record("ann", d, "C", "NMSE", "50", "0") +
                                record("Bob", d, "D", "NMSE", "1", "9");
        const QList<ScoreRecord> records = ParseScoreRecords(file);
        // Each right answer adds 1 and each wrong one takes away 2. Ann gets 7 - 6 = 1 and 20 - 2
        // = 18, together 19; had "ann" been counted, its 50 right answers would make it 69.
        QCOMPARE(Rating(records, "Ann "), qint64(7 - 6 + 20 - 2));
        // A rating can fall below zero, here 1 - 18 = -17, so it must be held in a signed type.
        QCOMPARE(Rating(records, "Bob"), qint64(1 - 18));
        // A student without records rates 0, which cannot be told apart from right and wrong
        // answers that cancel out.
        QCOMPARE(Rating(records, "Cid"), qint64(0));
        QVERIFY(!RecordBelongsTo(records[2], "Ann"));
    }

    void readScoresWritesMissingHeader_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<bool>("writeHeader");
        QTest::addColumn<QByteArray>("after");
        // The length of the file after the call, with a header just written already counted in it.
        QTest::addColumn<qint64>("length");
        QTest::newRow("missing, scores window")
            << QByteArray() << true << QByteArray("SCORES.VBT") << qint64(10);
        // Without writeHeader a missing file is still created, but with no bytes, so the length is
        // 0.
        QTest::newRow("missing, top ten") << QByteArray() << false << QByteArray() << qint64(0);
        // Three bytes are less than a header, so they are replaced and not added to, which gives
        // 10 bytes and not 13.
        QTest::newRow("short, scores window")
            << QByteArray("SCO") << true << QByteArray("SCORES.VBT") << qint64(10);
        QTest::newRow("header kept")
            << QByteArray("SCORES.VBT") << true << QByteArray("SCORES.VBT") << qint64(10);
    }
    void readScoresWritesMissingHeader() {
        QFETCH(QByteArray, before);
        QFETCH(bool, writeHeader);
        QFETCH(QByteArray, after);
        QFETCH(qint64, length);
        QTemporaryDir dir;
        RealFileSystem fs;
        // As in the names test, an empty `before` stands for a file that does not exist.
        if (!before.isEmpty())
            QVERIFY(put(ScoresFilePath(dir.path()), before));
        const Result<ScoresFile> read = ReadScoreRecords(fs, dir.path(), writeHeader);
        QCOMPARE(errorText(read), QString());
        QCOMPARE(read->length, length);
        QVERIFY(read->records.isEmpty());
        QVERIFY(QFile::exists(ScoresFilePath(dir.path())));
        QCOMPARE(slurp(ScoresFilePath(dir.path())), after);
    }

    void failedScoresReadReported() {
        QTemporaryDir dir;
        RealFileSystem real;
        FaultFileSystem fs(real);
        fs.failAt = 3; // the read after the lock and the open
        QVERIFY(put(ScoresFilePath(dir.path()), QByteArray("SCORES.VBT") + record("Ann")));
        // The header and a whole record are in place, so the failing read is the only reason for
        // the error, and it must not be taken for an empty file.
        const QString error = errorText(ReadScoreRecords(fs, dir.path(), true));
        QVERIFY2(error.contains("Could not read") && error.contains("SCORES.VBT"),
                 qPrintable(error));
    }

    // --- a classroom on one shared folder ---

    // NamesEditorWindow's Save applies a visit's changes to the names as they stand
    // then.
    void nameChangesApplied_data() {
        // The names in the file at the moment of saving, which may differ from those the visit
        // began with. A change holds its kind, the name it concerns and, for a rename, the new
        // name.
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QList<NameChange>>("changes");
        QTest::addColumn<QStringList>("names");
        using C = NameChange;
        // Eve is in the file but not in the changes. Writing the editor's own list would lose her;
        // replaying the changes keeps her and puts Dan in between Bob and Eve.
        QTest::newRow("a name added elsewhere stays")
            << QStringList{"Ann", "Bob", "Eve"} << QList<C>{{C::Add, "Dan", {}}}
            << QStringList{"Ann", "Bob", "Dan", "Eve"};
        QTest::newRow("deleted here")
            << QStringList{"Ann", "Bob"} << QList<C>{{C::Delete, "Ann", {}}} << QStringList{"Bob"};
        // Deleting a name that is already gone has no effect and is no error, so two computers can
        // delete the same student.
        QTest::newRow("deleted elsewhere already")
            << QStringList{"Bob"} << QList<C>{{C::Delete, "Ann", {}}} << QStringList{"Bob"};
        QTest::newRow("several deleted")
            << QStringList{"Ann", "Bob", "Cid"}
            << QList<C>{{C::Delete, "Ann", {}}, {C::Delete, "Cid", {}}} << QStringList{"Bob"};
        QTest::newRow("deleted and added again")
            << QStringList{"Ann", "Bob"} << QList<C>{{C::Delete, "Ann", {}}, {C::Add, "Ann", {}}}
            << QStringList{"Ann", "Bob"};
        QTest::newRow("renamed") << QStringList{"Ann", "Bob", "Cid"}
                                 << QList<C>{{C::Rename, "Bob", "Robert"}}
                                 << QStringList{"Ann", "Cid", "Robert"};
        // Bob goes and "ROBERT" is not added, since it equals the Robert already there apart from
        // case. The spelling in the file wins and the two become one entry.
        QTest::newRow("renamed to a name added elsewhere")
            << QStringList{"Ann", "Bob", "Robert"} << QList<C>{{C::Rename, "Bob", "ROBERT"}}
            << QStringList{"Ann", "Robert"};
        // An add that meets the same name in another case changes nothing; the spelling that was
        // in the file first stays.
        QTest::newRow("added here and elsewhere, in another case")
            << QStringList{"ann"} << QList<C>{{C::Add, "Ann", {}}} << QStringList{"ann"};
        // The blanks are still there while sorting, and a blank comes before letters, so " Bea "
        // lands ahead of "Ann". Trimming happens later, when the list is written.
        QTest::newRow("typed with blanks, sorted as typed")
            << QStringList{"Ann", "bob"} << QList<C>{{C::Add, " Bea ", {}}}
            << QStringList{" Bea ", "Ann", "bob"};
        QTest::newRow("taken out by Edit, never put back")
            << QStringList{"Ann", "Bob"} << QList<C>{{C::Remove, "Bob", {}}} << QStringList{"Ann"};
        // Sorting does not depend on a change being made: an empty visit still puts the list in
        // order.
        QTest::newRow("a file out of order is sorted")
            << QStringList{"cid", "Ann", "bob"} << QList<C>{} << QStringList{"Ann", "bob", "cid"};
        // The steps are replayed in order: Ann goes, the entry "ann" becomes Bea, and then Ann is
        // added anew. The result holds one Ann, and Bea is not lost to the delete of a name that
        // differs from hers only in case.
        QTest::newRow("two names in two cases: deleted, renamed, added again")
            << QStringList{"Ann", "ann", "Cid"}
            << QList<C>{{C::Delete, "Ann", {}}, {C::Rename, "ann", "Bea"}, {C::Add, "Ann", {}}}
            << QStringList{"Ann", "Bea", "Cid"};
    }
    void nameChangesApplied() {
        QFETCH(QStringList, file);
        QFETCH(QList<NameChange>, changes);
        QFETCH(QStringList, names);
        QCOMPARE(ApplyNameChanges(file, changes), names);
    }

    // The name field each record gets from a visit's changes.
    void changedNameFields_data() {
        QTest::addColumn<QList<NameChange>>("changes");
        QTest::addColumn<QStringList>("fields"); // as stored, blanks at the end added
        QTest::addColumn<QStringList>("after");  // empty: unchanged
        using C = NameChange;
        // The deletion mark without its padding; the test fills it up to the width of the field.
        const QString del = "D E L";
        QTest::newRow("delete marks every case")
            << QList<C>{{C::Delete, "Ann", {}}} << QStringList{"Ann", "ANN", " ann", "Bob", "Anne"}
            << QStringList{del, del, del, "", ""};
        QTest::newRow("two deleted, both marked")
            << QList<C>{{C::Delete, "Ann", {}}, {C::Delete, "Bob", {}}}
            << QStringList{"Ann", "Bob", "Cid"} << QStringList{del, del, ""};
        // The add cancels the delete, so "Ann" needs no change. The field "ann" is one of the
        // cases the delete would have marked, and it takes the spelling of the added name instead.
        QTest::newRow("deleted and added again keeps the scores")
            << QList<C>{{C::Delete, "Ann", {}}, {C::Add, "Ann", {}}} << QStringList{"Ann", "ann"}
            << QStringList{"", "Ann"};
        QTest::newRow("added again in another case")
            << QList<C>{{C::Delete, "Ann", {}}, {C::Add, "ANN", {}}} << QStringList{"Ann"}
            << QStringList{"ANN"};
        // A rename also matches without regard to case, so "BOB" follows Bob and both sets of
        // scores stay with the one student.
        QTest::newRow("renamed") << QList<C>{{C::Rename, "Bob", "Robert"}}
                                 << QStringList{"Bob", "BOB", "Ann"}
                                 << QStringList{"Robert", "Robert", ""};
        QTest::newRow("renamed in case only")
            << QList<C>{{C::Rename, "Ann", "ANN"}} << QStringList{"Ann"} << QStringList{"ANN"};
        // The new name is trimmed before it is stored. " Ann" therefore becomes "Ann", while the
        // field that already reads "Ann" comes out the same and is reported as unchanged.
        QTest::newRow("renamed with outer blanks")
            << QList<C>{{C::Rename, "Ann", " Ann "}} << QStringList{" Ann", "Ann"}
            << QStringList{"Ann", ""};
        // Each change works on the result of the one before: Bob becomes Rob and then Robert, and
        // records already under Rob join at the second step.
        QTest::newRow("renamed twice")
            << QList<C>{{C::Rename, "Bob", "Rob"}, {C::Rename, "Rob", "Robert"}}
            << QStringList{"Bob", "Rob"} << QStringList{"Robert", "Robert"};
        QTest::newRow("renamed, then deleted")
            << QList<C>{{C::Rename, "Bob", "Robert"}, {C::Delete, "Robert", {}}}
            << QStringList{"Bob"} << QStringList{del};
        // Order matters: Ann's own records are marked first, and those of Cid take the name
        // afterwards without being caught by the earlier delete.
        QTest::newRow("deleted, then another renamed to the name")
            << QList<C>{{C::Delete, "Ann", {}}, {C::Rename, "Cid", "Ann"}}
            << QStringList{"Ann", "Cid"} << QStringList{del, "Ann"};
        // Remove takes a name off the list but leaves its scores as they are, which is what sets
        // it apart from Delete.
        QTest::newRow("taken out by Edit")
            << QList<C>{{C::Remove, "Bob", {}}} << QStringList{"Bob"} << QStringList{""};
        // A deleted name stays deleted through a rename of a name that
        // differs from it only in case, and comes back when added again.
        QTest::newRow("deleted, another case renamed, added again")
            << QList<C>{{C::Delete, "Ann", {}}, {C::Rename, "ann", "Bea"}, {C::Add, "Ann", {}}}
            << QStringList{"Ann", "Cid"} << QStringList{"", ""};
    }
    void changedNameFields() {
        QFETCH(QList<NameChange>, changes);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, after);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            // ChangedNameField works on the raw field of a record, padded to its full width, and
            // not on a trimmed name.
            const QByteArray field = fields[i].toLatin1().leftJustified(RecordNameWidth);
            // An empty result means that the field needs no write. A changed one has to come back
            // 30 bytes wide, or it would not cover the old name.
            const QByteArray expected =
                after[i].isEmpty() ? QByteArray() : after[i].toLatin1().leftJustified(30);
            QCOMPARE(ChangedNameField(field, changes), expected);
        }
    }

    // Save reads the names as another computer left them, applies the visit
    // and writes every mark and rename in one write.
    void visitSavedOverOtherChanges() {
        QTemporaryDir dir;
        const QString folder = dir.path();
        QVERIFY(put(NamesFilePath(folder), "NAMES.VBTAnn\x02"
                                           "Bob\x02"
                                           "Cid\x02"));
        const QByteArray head("SCORES.VBT");
        // The records stand in another order than the names, with Bob in two spellings, so each
        // has to be matched by its name field and not by its place.
        QVERIFY(put(ScoresFilePath(folder),
                    head + record("Ann") + record("Cid") + record("Bob") + record("BOB")));
        // Meanwhile on another computer: Eve added, and a score saved.
        RealFileSystem real;
        // These two go through the plain file system, so that the calls counted further down
        // belong to the save alone.
        QCOMPARE(errorText(AddStudentName(real, folder, "Eve")), QString());
        QCOMPARE(errorText(SaveScore(real, folder, score("Eve"))), QString());
        using C = NameChange;
        const QList<C> visit{{C::Delete, "Ann", {}},
                             {C::Delete, "Bob", {}},
                             {C::Rename, "Cid", "Cyd"},
                             {C::Add, "Dan", {}}};
        FaultFileSystem fs(real);
        const FileResult<SavedNames> saved = SaveNameChanges(fs, folder, visit);
        QCOMPARE(errorText(saved), QString());
        // The result carries a message of its own for the scores, so a save that succeeded for the
        // names still needs this second check.
        QCOMPARE(saved->scoresError, QString());
        // Of Ann, Bob, Cid and Eve, the first two are deleted, Cid becomes Cyd, Dan is added, and
        // Eve from the other computer stays.
        QCOMPARE(ParseStudentNames(slurp(NamesFilePath(folder))),
                 (QStringList{"Cyd", "Dan", "Eve"}));
        const QByteArray mark = DeletionMark().toLatin1();
        // Marks and the new name are put in where the records stand. Eve's record, saved after the
        // visit's names were set up, keeps its place at the end.
        QCOMPARE(slurp(ScoresFilePath(folder)), head + mark + record("").mid(30) + record("Cyd") +
                                                    mark + record("").mid(30) + mark +
                                                    record("").mid(30) + record("Eve"));
        // One write for three marks and a rename means that another computer cannot find some of
        // the names changed and others not.
        QCOMPARE(fs.calls.filter("write " + ScoresFilePath(folder)).size(), 1);
        QCOMPARE(fs.calls.filter("lock ").size(), 2);
    }

    // StudentNameDialog's add: the duplicate test runs against the file as it
    // stands; nothing is written for a duplicate.
    void nameAddedToTheFileAsItStands() {
        QTemporaryDir dir;
        RealFileSystem fs;
        QVERIFY(put(NamesFilePath(dir.path()), "NAMES.VBTbob\x02"
                                               "Ann\x02"));
        const FileResult<AddedName> added = AddStudentName(fs, dir.path(), " Cid ");
        QCOMPARE(errorText(added), QString());
        QVERIFY(!added->duplicate);
        // The old names come out sorted, Ann before bob. Cid stands first because the name was
        // placed as typed, with its leading blank, and trimmed afterwards, like " Bea " in the
        // table of changes.
        QCOMPARE(added->names, (QStringList{"Cid", "Ann", "bob"}));
        QCOMPARE(slurp(NamesFilePath(dir.path())), QByteArray("NAMES.VBTCid\x02"
                                                              "Ann\x02"
                                                              "bob\x02"));
        const FileResult<AddedName> again = AddStudentName(fs, dir.path(), "BOB");
        QCOMPARE(errorText(again), QString());
        QVERIFY(again->duplicate);
        // For a duplicate the names come back just as the file holds them, so the dialog can show
        // the present list without reading again.
        QCOMPARE(again->names, (QStringList{"Cid", "Ann", "bob"}));
        // The first name of the file counts as much as the others.
        const FileResult<AddedName> first = AddStudentName(fs, dir.path(), "cid ");
        QCOMPARE(errorText(first), QString());
        QVERIFY(first->duplicate);
        QCOMPARE(slurp(NamesFilePath(dir.path())), QByteArray("NAMES.VBTCid\x02"
                                                              "Ann\x02"
                                                              "bob\x02"));
    }

    // A file another computer holds for the whole wait: every routine says
    // so and changes nothing.
    void busyFileChangesNothing_data() {
        QTest::addColumn<QString>("busy");
        QTest::addColumn<QString>("routine");
        // SaveNameChanges and ComputeTopTen stand in both lists, since they need both files and
        // must stop whichever of the two is held.
        for (const char* routine : {"ReadStudentNames", "EnsureNamesHeader", "AddStudentName",
                                    "WriteStudentNames", "SaveNameChanges", "ComputeTopTen"})
            QTest::addRow("NAMES.VBT, %s", routine) << "NAMES.VBT" << routine;
        for (const char* routine :
             {"SaveScore", "MarkScoresDeleted", "ApplyScoreChanges", "ReadScoreRecords",
              "ScanScoreRecords", "SaveNameChanges", "ComputeTopTen"})
            QTest::addRow("SCORES.VBT, %s", routine) << "SCORES.VBT" << routine;
    }
    void busyFileChangesNothing() {
        QFETCH(QString, busy);
        QFETCH(QString, routine);
        QTemporaryDir dir;
        const QString folder = dir.path();
        const QByteArray names("NAMES.VBTAnn\x02");
        const QByteArray scores = QByteArray("SCORES.VBT") + record("Ann");
        QVERIFY(put(NamesFilePath(folder), names) && put(ScoresFilePath(folder), scores));
        RealFileSystem real;
        FaultFileSystem fs(real);
        // The path is put together with QDir::filePath as a plain string, so it has to match the
        // form the routines themselves pass to the file system.
        fs.busyPaths << QDir(folder).filePath(busy);
        const QList<NameChange> visit{{NameChange::Delete, "Ann", {}}};
        FileError error;
        // The routines return different result types, so a generic lambda picks out the error. If
        // a routine succeeds, `error` stays as constructed and the check of the message fails.
        const auto take = [&error](const auto& result) {
            if (!result)
                error = result.error();
        };
        // The arguments are chosen so that a routine that got past the lock would leave a trace:
        // 100 is more than the 13 bytes of the names file, so EnsureNamesHeader would rewrite it,
        // and the others would add Bob or mark Ann. The last branch takes any name not listed
        // before it, so a new row needs its own branch here.
        if (routine == "ReadStudentNames")
            take(ReadStudentNames(fs, folder));
        else if (routine == "EnsureNamesHeader")
            take(EnsureNamesHeader(fs, folder, 100));
        else if (routine == "AddStudentName")
            take(AddStudentName(fs, folder, "Bob"));
        else if (routine == "WriteStudentNames")
            take(WriteStudentNames(fs, folder, {"Bob"}));
        else if (routine == "SaveNameChanges")
            take(SaveNameChanges(fs, folder, visit));
        else if (routine == "ComputeTopTen")
            take(ComputeTopTen(fs, folder));
        else if (routine == "SaveScore")
            take(SaveScore(fs, folder, score("Bob")));
        else if (routine == "MarkScoresDeleted")
            take(MarkScoresDeleted(fs, folder, "Ann"));
        else if (routine == "ApplyScoreChanges")
            take(ApplyScoreChanges(fs, folder, visit));
        else if (routine == "ReadScoreRecords")
            take(ReadScoreRecords(fs, folder, true));
        else
            take(ScanScoreRecords(fs, folder, true, [](const char*, qint64) {}));
        // `busy` tells a held file from a real failure, which lets a caller offer to try again.
        QVERIFY(error.busy);
        QCOMPARE(error.message, busy + " is in use on another computer. Try again in a moment.");
        // Both files are compared whichever is held. For SaveNameChanges with SCORES.VBT held,
        // this means that the names may not be written before the scores file is known to be free.
        QCOMPARE(slurp(NamesFilePath(folder)), names);
        QCOMPARE(slurp(ScoresFilePath(folder)), scores);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({"NAMES.VBT", "SCORES.VBT"}));
    }

    // A file system that refuses locks: everything works without them.
    void refusedLocksDoNoHarm() {
        QTemporaryDir dir;
        const QString folder = dir.path();
        RealFileSystem real;
        FaultFileSystem fs(real);
        fs.locksUnsupported = true;
        // Starts in an empty folder, so the first add also has to create the names file without a
        // lock.
        QCOMPARE(errorText(AddStudentName(fs, folder, "Ann")), QString());
        QCOMPARE(errorText(AddStudentName(fs, folder, "Bob")), QString());
        QCOMPARE(errorText(SaveScore(fs, folder, score("Bob"))), QString());
        // The rename touches both files, which shows that the names and the scores go through
        // without locks in one save.
        QCOMPARE(errorText(SaveNameChanges(fs, folder, {{NameChange::Rename, "Bob", "Rob"}})),
                 QString());
        QCOMPARE(errorText(ReadStudentNames(fs, folder)), QString());
        QCOMPARE(ParseStudentNames(slurp(NamesFilePath(folder))), (QStringList{"Ann", "Rob"}));
        // value(0) gives an empty record if none was read, so a missing score fails the comparison
        // instead of reading past the list.
        QCOMPARE(ParseScoreRecords(slurp(ScoresFilePath(folder))).value(0).RecordName.trimmed(),
                 QString("Rob"));
    }

    // A named pipe, a socket or a folder where a names or scores file
    // belongs: every routine refuses it at once with a message that names
    // the file, and nothing changes.
    void notAFileRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        for (const char* kind : {"named pipe", "socket", "folder"})
            for (const char* file : {"NAMES.VBT", "SCORES.VBT"})
                QTest::addRow("%s as %s", kind, file) << kind << file;
    }
    void notAFileRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString folder = dir.path();
        const QString other = file == "NAMES.VBT" ? ScoresFilePath(folder) : NamesFilePath(folder);
        const QByteArray otherBytes = file == "NAMES.VBT" ? QByteArray("SCORES.VBT") + record("Ann")
                                                          : QByteArray("NAMES.VBTAnn\x02");
        // The other file is sound, so a routine that needs both can be stopped only by the one
        // that is not a file.
        QVERIFY(put(other, otherBytes));
        const QString path = QDir(folder).filePath(file);
        QVERIFY(makeNotAFile(kind, path));
        const QString reason = kind == "named pipe" ? "it is a named pipe (FIFO), not a file"
                               : kind == "socket"   ? "it is a socket, not a file"
                                                    : "it is a folder, not a file";
        RealFileSystem fs;
        const QList<NameChange> visit{{NameChange::Delete, "Ann", {}}};
        QStringList errors;
        // Each list holds routines that have to open the file in question. ComputeTopTen is in
        // both because it reads the names and the scores.
        if (file == "NAMES.VBT") {
            errors << errorText(ReadStudentNames(fs, folder))
                   << errorText(EnsureNamesHeader(fs, folder, 5))
                   << errorText(AddStudentName(fs, folder, "Bob"))
                   << errorText(WriteStudentNames(fs, folder, {"Bob"}))
                   << errorText(SaveNameChanges(fs, folder, visit))
                   << errorText(ComputeTopTen(fs, folder));
        } else {
            errors << errorText(SaveScore(fs, folder, score("Ann")))
                   << errorText(MarkScoresDeleted(fs, folder, "Ann"))
                   << errorText(ApplyScoreChanges(fs, folder, visit))
                   << errorText(ReadScoreRecords(fs, folder, true))
                   << errorText(ComputeTopTen(fs, folder));
        }
        // The full path in the platform's own separators is expected, followed by what was found
        // there, so the user can go and look at it.
        for (const QString& error : errors)
            QVERIFY2(error.contains(QDir::toNativeSeparators(path) + ": " + reason),
                     qPrintable(error));
        // No ordinary file may have taken the place of the pipe, socket or folder, as a rename
        // over it could have done.
        QCOMPARE(QFileInfo(path).isFile(), false);
        QCOMPARE(slurp(other), otherBytes);
        // QDir::Files leaves out folders and, without QDir::System, pipes and sockets too, so only
        // the other file is listed, along with anything a refused write might have left.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(other).fileName()});
    }
};

// Runs on a QCoreApplication, which is enough as no test here opens a window, so no display is
// needed.
QTEST_GUILESS_MAIN(StudentFilesTest)
#include "StudentFilesTest.moc"
