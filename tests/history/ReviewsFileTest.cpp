// REVIEWS.VBT: records written and read back, refused answers, damaged
// headers and records, appends over a torn tail, renames in one write.

#include "history/ReviewsFile.h"
#include "FaultFileSystem.h"
#include "NotAFile.h"
#include "ResultText.h"
#include "ReviewsHistory.h"
#include "base/CheckByte.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

// QTest's data tables keep their values as QVariant, so the record type is made known to Qt's
// meta-type system before a test adds a column of it. The macro belongs at global scope, which is
// why it stands ahead of the unnamed namespace and spells out vb::.
Q_DECLARE_METATYPE(vb::ReviewRecord)

namespace {

// The sound records of a file's bytes, in file order.
QList<ReviewRecord> soundRecords(const QByteArray& file) {
    // Works on bytes in memory, without ScanReviews, so a test can check the file and the scanner
    // separately. The step is one whole record, so an unsound record is passed over without losing
    // the place of the next, and the loop's bound leaves out a tail shorter than a record.
    QList<ReviewRecord> records;
    for (qsizetype at = ReviewsHeaderSize; at + ReviewRecordSize <= file.size();
         at += ReviewRecordSize)
        if (const std::optional<ReviewRecord> r = ParseReviewRecord(file.constData() + at))
            records.append(*r);
    return records;
}

// Every record seen by ScanReviews, or the failure.
QString scanned(FileSystem& fs, const QString& folder, QList<ReviewRecord>& records) {
    // Emptied first, so a list used for an earlier scan cannot lend its records to this one.
    records.clear();
    // The callback gets a block holding count records back to back and appends the sound ones, so
    // records from several blocks gather in one list in the order they are handed over. The third
    // argument is not needed here and stays unnamed.
    const FileResult<ReviewsHeader> header =
        ScanReviews(fs, folder, [&](const char* block, qint64 count, qint64) {
            for (qint64 k = 0; k < count; ++k)
                if (const auto r = ParseReviewRecord(block + k * ReviewRecordSize))
                    records.append(*r);
        });
    return errorText(header);
}

} // namespace

// Tests of the history file's routines, run against real files. Each test writes a file byte by
// byte or through the routines, calls the code, then compares both the error text and the bytes
// left on disk; an empty error text stands for success. The helpers put and slurp write and read
// whole files without going through the code under test.
class ReviewsFileTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    // Passed to each routine as an argument, which lets namesChangedInOneWrite put a recording
    // wrapper around it.
    RealFileSystem fs;
    // This and path() look at dir when called, so they hold only after init() has run, and give a
    // new place for each test.
    QString folder() const { return dir->path(); }
    QString path() const { return ReviewsFilePath(dir->path()); }

private Q_SLOTS:
    // The check byte is the CRC-8 of polynomial x^8 + x^2 + x + 1 from 0,
    // turned by A5, however it is worked out: every length a record or
    // header has, and longer ones, against the bit-by-bit definition.
    void checkByteIsTheCrc_data() {
        // Most lengths lie on both sides of a multiple of eight (7 and 8, 15 and 16, 95 to 97, 103
        // and 104), so a calculation that takes several bytes at a time is tried with and without
        // a remainder.
        QTest::addColumn<int>("size");
        for (const int size : {0, 1, 2, 7, 8, 15, 16, 94, 95, 96, 97, 103, 104, 200, 1000})
            QTest::addRow("%d bytes", size) << size;
    }
    // Fills a buffer with repeatable noise and compares RecordCheckByte with a plain bitwise CRC,
    // first on the buffer as it is and then with one bit changed near its end.
    void checkByteIsTheCrc() {
        QFETCH(int, size);
        QByteArray bytes(size, '\0');
        // A xorshift generator, started from a number that depends only on the size, so a failing
        // row fails with the same bytes on the next run. The start must not be 0, since shifts and
        // xors of 0 would give 0 for ever.
        std::uint32_t seed = 2463534242u + static_cast<std::uint32_t>(size);
        for (char& c : bytes) {
            seed ^= seed << 13;
            seed ^= seed >> 17;
            seed ^= seed << 5;
            c = static_cast<char>(seed);
        }
        // Round -1 leaves the bytes alone; rounds 0, 1 and 2 change the last, second last and
        // third last byte. The bound keeps short buffers in range: size 0 runs only round -1, size
        // 1 runs -1 and 0.
        for (int flip = -1; flip < std::min(size, 3); ++flip) {
            QByteArray changed = bytes;
            // Without this test, round -1 would index changed[size], one past the last byte.
            if (flip >= 0)
                changed[size - 1 - flip] = static_cast<char>(changed[size - 1 - flip] ^ 0x10);
            // Starts at 0, so for size 0 the loops do nothing and the expected check byte is A5
            // itself.
            unsigned crc = 0;
            for (const char c : changed) {
                crc ^= static_cast<unsigned char>(c);
                // Shifts out the top bit and, if it was set, folds in 07, the x^2 + x + 1 part of
                // the polynomial. For example 80 shifts to 100, the xor gives 107, and the mask
                // leaves 07.
                for (int bit = 0; bit < 8; ++bit)
                    crc = (crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1) & 0xFF;
            }
            // Both sides are turned into int so that QCOMPARE gets one type and prints numbers,
            // not characters, when they differ.
            QCOMPARE(int(RecordCheckByte(changed.constData(), size)), int(crc ^ 0xA5));
        }
    }

    // QTest calls this before each test function and again before each data row, so no row sees
    // files of another. Assigning the new folder destroys the old QTemporaryDir, which removes its
    // directory.
    void init() { dir = std::make_unique<QTemporaryDir>(); }

    // The word and flags columns hold what should come back, which differs from what went in where
    // storing shortens or tidies the word.
    void recordsReadBack_data() {
        QTest::addColumn<ReviewRecord>("record");
        QTest::addColumn<QString>("word");
        QTest::addColumn<std::uint8_t>("flags");
        const ReviewRecord plain = answer("Ann", "la casa", 0, Grade::Good);
        QTest::newRow("plain") << plain << "la casa" << std::uint8_t(0);
        // Minute 1439 is 23:59, the last of a day; the rows for refused answers try 1440.
        ReviewRecord conj = answer("Zoë Ñúñez", "hablar", 40, Grade::Again, 1439, "VERBOS2",
                                   ConjugationMode, Forgiven | CountedRight | InReview);
        conj.category = Category::Conjugations;
        conj.direction = Direction::ForeignToEnglish;
        QTest::newRow("Windows-1252 name, every flag, last minute")
            << conj << "hablar" << std::uint8_t(Forgiven | CountedRight | InReview);
        // DOS and Windows bytes of a library both come back.
        QTest::newRow("library characters")
            << answer("Bob", "¡qué año!", 1, Grade::Good) << "¡qué año!" << std::uint8_t(0);
        // These 40 characters are more than the word field holds, so the stored word is its first
        // ReviewWordWidth characters and the record carries WordCut, a flag the answer itself did
        // not set.
        const QString longWord = QStringLiteral("la estación de ferrocarril metropolitana");
        QTest::newRow("long word cut") << answer("Cid", longWord, 2, Grade::Again)
                                       << longWord.left(ReviewWordWidth) << std::uint8_t(WordCut);
        QTest::newRow("inner blanks made one")
            << answer("Dee", "  la   mesa ", 3, Grade::Hard) << "la mesa" << std::uint8_t(0);
    }
    // Turns a record into bytes and back, then compares the whole struct. The expected value
    // starts as the record given, and only the three fields that storing may alter are replaced,
    // so a change in any other compared field fails the row.
    void recordsReadBack() {
        QFETCH(ReviewRecord, record);
        QFETCH(QString, word);
        QFETCH(std::uint8_t, flags);
        const Result<QByteArray> bytes = ReviewRecordBytes(record);
        QVERIFY2(bytes, qPrintable(errorText(bytes)));
        QCOMPARE(bytes->size(), ReviewRecordSize);
        QVERIFY(IsSoundReviewRecord(bytes->constData()));
        const std::optional<ReviewRecord> back = ParseReviewRecord(bytes->constData());
        QVERIFY(back);
        ReviewRecord expected = record;
        expected.Word = word;
        expected.Flags = flags;
        // The hash is taken from the word as given, not from the stored text. For the 40-character
        // word it therefore still covers the letters the field had no room for.
        expected.Hash = ForeignHash(record.Word);
        QCOMPARE(*back, expected);
    }

    void answersTheFileCannotHold_data() {
        QTest::addColumn<ReviewRecord>("record");
        QTest::addColumn<QString>("message");
        // One character past the limit of 30.
        QTest::newRow("name of 31 characters")
            << answer(QString(31, u'a'), "la casa", 0, Grade::Good)
            << "The name \"" + QString(31, u'a') +
                   "\" has more than 30 characters, which a word history cannot hold.";
        QTest::newRow("name outside Windows-1252")
            << answer(QStringLiteral("Ŝtefan"), "la casa", 0, Grade::Good)
            << QStringLiteral("The name \"Ŝtefan\" cannot be stored in the word history.");
        // Œ does have a byte in Windows-1252, so this row shows that words are held to the
        // library's character set and not to the one used for names.
        QTest::newRow("word no library byte stands for")
            << answer("Ann", QStringLiteral("Œuvre"), 0, Grade::Good)
            << QStringLiteral("The word \"Œuvre\" holds the character Œ, which the word history "
                              "cannot store.");
        // One above Easy, which is 4; the cast makes a Grade that has no enumerator.
        ReviewRecord badGrade = answer("Ann", "la casa", 0, Grade::Good);
        badGrade.grade = static_cast<Grade>(5);
        QTest::newRow("grade 5") << badGrade
                                 << "An answer's mode, grade or flags are out of range.";
        ReviewRecord badMode = answer("Ann", "la casa", 0, Grade::Good, 600, "SPANISH", 'X');
        QTest::newRow("unknown mode")
            << badMode << "An answer's mode, grade or flags are out of range.";
        // Minutes count from midnight, so 1440 would be 24:00, one past the last minute of a day.
        ReviewRecord late = answer("Ann", "la casa", 0, Grade::Good);
        late.Minute = 1440;
        QTest::newRow("minute 1440") << late << "The date of an answer is out of range.";
    }
    // Tries the bad record twice: alone through ReviewRecordBytes, then in a batch through
    // AppendReviews. Both must give the same message.
    void answersTheFileCannotHold() {
        QFETCH(ReviewRecord, record);
        QFETCH(QString, message);
        QCOMPARE(errorText(ReviewRecordBytes(record)), message);
        // Refused before the file is touched: the other answers of the
        // test are not written either.
        const QByteArray file = historyFile({answer("Bob", "el perro", 0, Grade::Good)});
        QVERIFY(put(path(), file));
        // The good answer stands first on purpose: a routine that wrote records as it converted
        // them would have added "el gato" before meeting the bad one, and the comparison of the
        // file's bytes would show it.
        QCOMPARE(errorText(AppendReviews(fs, folder(),
                                         {answer("Bob", "el gato", 1, Grade::Good), record})),
                 message);
        QCOMPARE(slurp(path()), file);
    }

    // Any one byte changed makes the record unsound; so does a record of
    // zeros, as a crash may leave.
    void damagedRecordsAreNotTrusted() {
        // Checked to be sound by recordsReadBack, so what is refused below is refused for the
        // changed byte alone.
        const QByteArray good = bytesOf(answer("Ann", "la casa", 0, Grade::Good));
        // Goes through each byte of the record, the check byte included. An xor with a value other
        // than 0 always changes the byte, and a CRC of eight bits notices any change confined to
        // one byte.
        for (int at = 0; at < ReviewRecordSize; ++at)
            for (const unsigned char x : {0x01, 0x20, 0x80, 0xFF}) {
                // Starts again from the good bytes each time, so that changes do not pile up or
                // cancel each other.
                QByteArray bad = good;
                bad[at] = static_cast<char>(bad[at] ^ x);
                QVERIFY2(!IsSoundReviewRecord(bad.constData()),
                         qPrintable(QStringLiteral("byte %1 xor %2").arg(at).arg(x)));
            }
        // The CRC of zeros started from 0 is 0, so without the turn by A5 a record of zeros would
        // match its own check byte. With it the expected byte is A5, and 0 does not match.
        QVERIFY(!IsSoundReviewRecord(QByteArray(ReviewRecordSize, '\0').constData()));
        QVERIFY(!IsSoundReviewRecord(QByteArray(ReviewRecordSize, ' ').constData()));
    }

    // A record with a right check byte whose name field the program would not
    // have written (a blank before or after the name, no name at all) would
    // be shown as a student whose own due words could not find it: it is not
    // trusted.
    void nameFieldsNotAsWritten_data() {
        // Each field is given without its padding; the test fills it up with blanks, so the last
        // row becomes a name field of blanks only.
        QTest::addColumn<QByteArray>("field");
        QTest::newRow("blank before the name") << QByteArray(" Ann");
        QTest::newRow("no-break space after the name") << QByteArray("Ann\xA0");
        QTest::newRow("tab inside the field") << QByteArray("\tAnn");
        QTest::newRow("blank name") << QByteArray();
    }
    void nameFieldsNotAsWritten() {
        QFETCH(QByteArray, field);
        QByteArray bad = bytesOf(answer("Ann", "la casa", 0, Grade::Good));
        // Padded, and cut if need be, to exactly ReviewNameWidth bytes, so the replacement keeps
        // the record's length and the fields behind the name stay at their places.
        bad.replace(0, ReviewNameWidth, field.leftJustified(ReviewNameWidth, ' ', true));
        // Made again over the bytes before it, so the record passes the check byte and only the
        // rule about names can refuse it.
        bad[ReviewCheckAt] = static_cast<char>(ReviewCheckByte(bad.constData(), ReviewCheckAt));
        QVERIFY(!IsSoundReviewRecord(bad.constData()));
        QVERIFY(!ParseReviewRecord(bad.constData()).has_value());
        // The same record with the name as written is trusted.
        bad.replace(0, ReviewNameWidth, QByteArray("Ann").leftJustified(ReviewNameWidth));
        bad[ReviewCheckAt] = static_cast<char>(ReviewCheckByte(bad.constData(), ReviewCheckAt));
        // The counterpart of the refusals above: the same steps with a proper name give a sound
        // record, so it was the name field that failed and not the way the test rebuilds the
        // record.
        QVERIFY(IsSoundReviewRecord(bad.constData()));
    }

    // Each row spoils one thing and expects the message for that one, so the rows also fix which
    // fault is reported when a header is read.
    void damagedHeaders_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        const QByteArray header = ReviewsHeaderBytes(90);
        // Changes one header byte and makes the check byte at 15 again over the 15 bytes before
        // it. The header then passes that check, and the complaint is about the changed value.
        const auto with = [&](int at, int value) {
            QByteArray h = header;
            h[at] = static_cast<char>(value);
            h[15] = static_cast<char>(ReviewCheckByte(h.constData(), 15));
            return h;
        };
        QTest::newRow("empty") << QByteArray()
                               << "is empty: it holds no header of a word history. Keep Word "
                                  "Histories makes it again once it is removed.";
        QTest::newRow("short header")
            << header.left(15) << "is damaged: it is shorter than its header.";
        // Filled up to 40 bytes so that it is refused for its content and not for being short.
        QTest::newRow("another file")
            << QByteArray("SCORES.VBT").leftJustified(40, 'x') << "is not a word history file.";
        // 91 is a retention within 80 to 95, so nothing but the check byte, left as it was for 90,
        // gives the change away.
        QByteArray flipped = header;
        flipped[14] = 91;
        QTest::newRow("check byte")
            << flipped << "is damaged: its header does not match its check byte.";
        QTest::newRow("version 2") << with(11, 2)
                                   << "was made by another version of the program (version 2 "
                                      "of the file); this one reads version 1.";
        // The record size takes two bytes, 12 and 13, and FF FF is 65535. The helper sets only the
        // first, so after the second the check byte has to be worked out once more.
        QByteArray huge = with(12, 0xFF);
        huge[13] = '\xFF';
        huge[15] = static_cast<char>(ReviewCheckByte(huge.constData(), 15));
        QTest::newRow("records of 65535 bytes")
            << huge << "is damaged: its header gives records of 65535 bytes, not 96.";
        // Also shows that the byte is read as unsigned: the message must say 255%, where a signed
        // reading would give -1%.
        QTest::newRow("retention 255")
            << with(14, 255)
            << "is damaged: its header gives a desired retention of 255%, not one from 80% to "
               "95%.";
        QTest::newRow("retention 79")
            << with(14, 79)
            << "is damaged: its header gives a desired retention of 79%, not one from 80% to "
               "95%.";
    }
    // A header the program cannot read: every routine says why, nothing is
    // written, the records stay.
    void damagedHeaders() {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        const QByteArray rest = bytesOf(answer("Ann", "la casa", 0, Grade::Good));
        // Records are added only behind a full-length header. Behind the 15-byte one they would
        // fill in the missing byte, and the file would no longer be too short.
        if (file.size() >= ReviewsHeaderSize)
            file += rest;
        QVERIFY(put(path(), file));
        const QString message = QDir::toNativeSeparators(path()) + u' ' + reason;
        QList<ReviewRecord> records;
        QCOMPARE(scanned(fs, folder(), records), message);
        QCOMPARE(errorText(AppendReviews(fs, folder(), {answer("Ann", "el gato", 1, Grade::Good)})),
                 message);
        // The callback renames whatever it is given, so a file left unchanged is due to the header
        // and not to a lack of names to change. The extra sentence tells the user that the old
        // names remain.
        QCOMPARE(errorText(ChangeReviewNames(
                     fs, folder(),
                     [](const QByteArray&) { return QByteArray("Bob").leftJustified(30); })),
                 message + "\r\n\r\nThe word histories keep their old names.");
        QCOMPARE(slurp(path()), file);
    }

    // The file starts with a good header and is one byte over the limit, so size is the only
    // ground for refusing it.
    void hugeFileRefused() {
        QFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        QVERIFY(f.write(ReviewsHeaderBytes(90)) == ReviewsHeaderSize);
        QVERIFY(f.resize(MaxReviewsFileSize + 1)); // sparse: no disk space taken
        f.close();
        const QString message =
            QDir::toNativeSeparators(path()) + " is too large to be a word history (1024 MB).";
        QList<ReviewRecord> records;
        QCOMPARE(scanned(fs, folder(), records), message);
        QCOMPARE(errorText(AppendReviews(fs, folder(), {answer("Ann", "el gato", 1, Grade::Good)})),
                 message);
        // Compares sizes only, since reading the bytes back would take more than a gigabyte of
        // memory.
        QCOMPARE(QFileInfo(path()).size(), MaxReviewsFileSize + 1);
    }

    void notAFileRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "named pipe";
        QTest::newRow("folder") << "folder";
    }
    // Opening a named pipe can wait for a partner at the other end, so it matters here that the
    // routines return at all, besides naming the path and the kind of thing found.
    void notAFileRefused() {
        QFETCH(QString, kind);
        QVERIFY(makeNotAFile(kind, path()));
        const QString append =
            errorText(AppendReviews(fs, folder(), {answer("Ann", "el gato", 1, Grade::Good)}));
        QVERIFY2(append.contains(QDir::toNativeSeparators(path())) && append.contains(kind),
                 qPrintable(append));
        QList<ReviewRecord> records;
        const QString scan = scanned(fs, folder(), records);
        QVERIFY2(scan.contains(kind), qPrintable(scan));
    }

    // A link planted at REVIEWS.VBT (to a teacher's file, or to nothing) or
    // anything but a regular file there: every routine refuses it, naming
    // the file and what it is; nothing is read through it or written.
    void linkOrNotAFileRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // empty: the routines find no file
        QTest::newRow("link to a history") << "link"
                                           << "it is a link, not a file";
        QTest::newRow("link to nothing") << "dangling link"
                                         << "";
        QTest::newRow("named pipe") << "named pipe"
                                    << "it is a named pipe (FIFO), not a file";
        QTest::newRow("socket") << "socket"
                                << "it is a socket, not a file";
        QTest::newRow("folder") << "folder"
                                << "it is a folder, not a file";
    }
    // Sets up the odd entry, runs the six routines on it, and only then looks at the results, the
    // link's target and both folders.
    void linkOrNotAFileRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath("REVIEWS.VBT");
        const QByteArray history = historyFile(
            {answer("Ann", "la casa", 0, Grade::Good), answer("Bob", "la casa", 1, Grade::Again)});
        // Matches both "link" and "dangling link"; only the first gets a target file, so the
        // second points at a name that does not exist.
        if (kind.endsWith("link")) {
            if (kind == "link")
                QVERIFY(put(target, history));
            QVERIFY(QFile::link(target, path()));
        } else {
            QVERIFY(makeNotAFile(kind, path()));
        }
        // QDir::System is needed because Qt leaves pipes, sockets and broken links out of a
        // listing without it.
        const QStringList before = QDir(folder()).entryList(QDir::AllEntries | QDir::System |
                                                            QDir::Hidden | QDir::NoDotAndDotDot);

        QList<ReviewRecord> records;
        // An empty answer leaves a name as it is, so only Ann would be renamed. The blank in "Ann
        // " keeps longer names that begin with Ann from matching.
        const auto rename = [](const QByteArray& field) {
            return field.startsWith("Ann ") ? QByteArray("Anna").leftJustified(30) : QByteArray();
        };
        // The calls run in the order written, while the list is being built. All are over before
        // the first check, so the comparisons further down cover what any of them may have left
        // behind.
        const QList<QPair<QString, QString>> outcomes = {
            {"ScanReviews", scanned(fs, folder(), records)},
            {"ReadReviewsHeader", errorText(ReadReviewsHeader(fs, folder()))},
            {"AppendReviews",
             errorText(AppendReviews(fs, folder(), {answer("Ann", "el gato", 2, Grade::Good)}))},
            {"SetReviewRetention", errorText(SetReviewRetention(fs, folder(), 85))},
            {"ChangeReviewNames", errorText(ChangeReviewNames(fs, folder(), rename))},
            {"CreateReviewsFile", errorText(CreateReviewsFile(fs, folder(), 90))},
        };
        for (const auto& [routine, error] : outcomes) {
            const QString where = routine + ": " + error;
            if (reason.isEmpty()) {
                // Nothing there to read or write: the readers say so, the
                // writers do nothing, and nothing is made through the link.
                QVERIFY2(error.isEmpty() || error.contains("keeps no word histories") ||
                             error.contains("it is a link, not a file"),
                         qPrintable(where));
            } else {
                QVERIFY2(error.contains(QDir::toNativeSeparators(path())) && error.contains(reason),
                         qPrintable(where));
            }
        }
        // For the plain link the target holds two sound records, so an empty list shows that the
        // scan did not follow it.
        QVERIFY(records.isEmpty());
        // The link's target is as it was (or still not there); the folder
        // holds what it held.
        if (kind == "link")
            QCOMPARE(slurp(target), history);
        else
            QVERIFY(!QFile::exists(target));
        // Looks at the folder the link points into: with a dangling link it must still be empty,
        // so no routine created the missing target.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden),
                 kind == "link" ? QStringList{"REVIEWS.VBT"} : QStringList{});
        // A temporary file left over by a refused write would show up here as an extra name.
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                          QDir::NoDotAndDotDot),
                 before);
    }

    // Answers go after the last whole record, over a torn tail; a damaged
    // record stays where it is and is skipped by readers.
    void appendsAfterTheLastWholeRecord() {
        QCOMPARE(errorText(CreateReviewsFile(fs, folder(), 85)), QString());
        // A new history is its header and nothing else.
        QCOMPARE(slurp(path()), ReviewsHeaderBytes(85));
        const QList<ReviewRecord> first = {answer("Ann", "la casa", 0, Grade::Good),
                                           answer("Ann", "el perro", 0, Grade::Again)};
        QCOMPARE(errorText(AppendReviews(fs, folder(), first)), QString());
        QByteArray damaged = bytesOf(answer("Bob", "la mesa", 0, Grade::Good));
        // Changed without making the check byte again, so the record is whole in length but
        // unsound.
        damaged[40] = 'X';
        // The file now holds the header, two sound records, the damaged one and 50 bytes of a
        // fifth part that never became a whole record.
        QVERIFY(put(path(), slurp(path()) + damaged + bytesOf(first[0]).left(50)));
        // A test without a student saves nothing, as its score.
        const QByteArray before = slurp(path());
        // A blank student is no error, but the call must not touch the file either, not even to
        // clear away the torn tail.
        QCOMPARE(errorText(AppendReviews(fs, folder(), {answer(" ", "la casa", 3, Grade::Good)})),
                 QString());
        QCOMPARE(slurp(path()), before);
        const QList<ReviewRecord> second = {answer("Ann", "la casa", 3, Grade::Good)};
        QCOMPARE(errorText(AppendReviews(fs, folder(), second)), QString());
        const QByteArray file = slurp(path());
        // Two sound, one damaged and one new record make four. Had the new one gone behind the 50
        // torn bytes, the file would be 50 bytes longer and the record out of step with the
        // 96-byte grid.
        QCOMPARE(file.size(), ReviewsHeaderSize + 4 * ReviewRecordSize);
        QCOMPARE(file.mid(ReviewsHeaderSize + 2 * ReviewRecordSize, ReviewRecordSize), damaged);
        QList<ReviewRecord> records;
        QCOMPARE(scanned(fs, folder(), records), QString());
        QCOMPARE(records, first + second);
        QCOMPARE(soundRecords(file), first + second);
    }

    // Keeping histories is optional: without the file, appending and renaming succeed and do
    // nothing, while a scan, which has nothing to give back, reports an error.
    void folderWithoutHistories() {
        QCOMPARE(errorText(AppendReviews(fs, folder(), {answer("Ann", "el gato", 1, Grade::Good)})),
                 QString());
        // Making the bytes of a record without a student is an error, although AppendReviews
        // passes over such an answer in silence.
        QCOMPARE(errorText(ReviewRecordBytes(answer("  ", "la casa", 0, Grade::Good))),
                 "A word history needs the student's name.");
        QCOMPARE(errorText(ChangeReviewNames(
                     fs, folder(),
                     [](const QByteArray&) { return QByteArray("Bob").leftJustified(30); })),
                 QString());
        QList<ReviewRecord> records;
        QCOMPARE(scanned(fs, folder(), records), "There is no " + QDir::toNativeSeparators(path()) +
                                                     ": this folder keeps no word histories.");
        QVERIFY(!KeepsHistories(fs, folder()));
        // None of the calls above may create the file as a side effect.
        QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList());
    }

    // Follows one file through its life: refused, created, filled, refused a second creation,
    // given a new retention, and at last made anew from an empty file.
    void createAndRetention() {
        QCOMPARE(errorText(CreateReviewsFile(fs, folder(), 79)),
                 "The desired retention is a percentage from 80 to 95.");
        QVERIFY(!KeepsHistories(fs, folder()));
        QCOMPARE(errorText(CreateReviewsFile(fs, folder(), 90)), QString());
        QVERIFY(KeepsHistories(fs, folder()));
        QCOMPARE(errorText(AppendReviews(fs, folder(), {answer("Ann", "el gato", 1, Grade::Good)})),
                 QString());
        const QByteArray file = slurp(path());
        // 80 is a valid retention, so the refusal comes from the file being there and not from the
        // number.
        QCOMPARE(errorText(CreateReviewsFile(fs, folder(), 80)),
                 QDir::toNativeSeparators(path()) +
                     " is there already: this folder keeps word histories.");
        QCOMPARE(slurp(path()), file);
        QCOMPARE(errorText(SetReviewRetention(fs, folder(), 95)), QString());
        // Only the header is new, check byte included; the record behind it stays byte for byte.
        QCOMPARE(slurp(path()), ReviewsHeaderBytes(95) + file.mid(ReviewsHeaderSize));
        QCOMPARE(errorText(SetReviewRetention(fs, folder(), 96)),
                 "The desired retention is a percentage from 80 to 95.");
        // An empty file, as a failed creation may leave, is made a history.
        QVERIFY(put(path(), QByteArray()));
        // Creation accepts an empty file, while damagedHeaders expects the other routines to
        // refuse one.
        QCOMPARE(errorText(CreateReviewsFile(fs, folder(), 90)), QString());
        QCOMPARE(slurp(path()), ReviewsHeaderBytes(90));
    }

    // Renames and deletion marks change sound records only, their check
    // bytes made again, in one write.
    void namesChangedInOneWrite() {
        QByteArray damagedAnn = bytesOf(answer("Ann", "la mesa", 0, Grade::Good));
        // One bit is changed and the check byte left alone, so the name still reads Ann but the
        // record is unsound and must not be renamed.
        damagedAnn[60] = static_cast<char>(damagedAnn[60] ^ 1);
        // The order is Cid, Ann, Bob, the damaged Ann, Ann, Dan: the records to change are not
        // adjacent, and ones to keep stand before, between and after them.
        QByteArray file = historyFile({answer("Cid", "la casa", 0, Grade::Good),
                                       answer("Ann", "la casa", 0, Grade::Good),
                                       answer("Bob", "la casa", 0, Grade::Good)}) +
                          damagedAnn + bytesOf(answer("Ann", "el perro", 1, Grade::Again)) +
                          bytesOf(answer("Dan", "el perro", 1, Grade::Again));
        QVERIFY(put(path(), file));
        // Gets the name field with its padding, hence the trimming, and returns a full field of 30
        // bytes, or nothing to keep the name.
        const auto change = [](const QByteArray& field) -> QByteArray {
            if (field.trimmed() == "Ann")
                return QByteArray("Anna").leftJustified(30);
            if (field.trimmed() == "Bob")
                return QByteArray(ReviewDeletionMark).leftJustified(30);
            return {};
        };
        // Passes the calls on to the real file system and keeps a list of them, which the test
        // searches for writes.
        FaultFileSystem counted(fs);
        QCOMPARE(errorText(ChangeReviewNames(counted, folder(), change)), QString());
        // Three records change, yet one write is expected. With a write for each, a failure
        // halfway could leave Ann's answers split between the old name and the new.
        QCOMPARE(counted.calls.filter(QStringLiteral("write ")).size(), 1);
        const QByteArray after = slurp(path());
        QCOMPARE(after.size(), file.size());
        QStringList names;
        for (const ReviewRecord& r : soundRecords(after))
            names << r.Student;
        // Five names for six records, since soundRecords leaves out the damaged one. That the
        // changed records appear at all proves their check bytes were made again; "D E L" is the
        // deletion mark in Bob's place.
        QCOMPARE(names, QStringList({"Cid", "Anna", "D E L", "Anna", "Dan"}));
        // Index 3, counted from 0, is the damaged record, and it must come through untouched.
        QCOMPARE(after.mid(ReviewsHeaderSize + 3 * ReviewRecordSize, ReviewRecordSize), damagedAnn);
        QCOMPARE(after.left(ReviewsHeaderSize + ReviewRecordSize),
                 file.left(ReviewsHeaderSize + ReviewRecordSize));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(ReviewsFileTest)
#include "ReviewsFileTest.moc"
