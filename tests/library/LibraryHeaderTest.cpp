/*
 * Tests reading the fixed 196-byte header of a library file, first from bytes in memory and then
 * through a file system. ParseLibraryHeader either fills a LibraryHeader or reports NotALibrary,
 * and ReadLibraryHeader adds ReadError for files that can't be opened or read. The smaller helpers
 * for number fields and language names are tested on their own as well. Headers come from
 * headerBytes, which builds them by hand, and FaultFileSystem makes a chosen file operation fail.
 */
#include "library/LibraryFile.h"

#include "FaultFileSystem.h"
#include "LibraryBytes.h"
#include "base/AppState.h"
#include "base/FileSystem.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {
// Six counts of three characters, the total first (5 + 3 + 2 + 1 + 1 = 12), then the date, then
// five start positions of six characters.
QByteArray sampleHeader() {
    return headerBytes("SPANISH", " 12  5  3  2  1  1", "20261216",
                       "   274   330   362   390   470");
}
} // namespace

class LibraryHeaderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsEveryField() {
        // Bytes after the header belong to the rest of the library and must not disturb the
        // parsing.
        const HeaderResult r = ParseLibraryHeader(sampleHeader() + "more bytes");
        QVERIFY(r.ok());
        const LibraryHeader& h = *r;
        QCOMPARE(h.LanguageName, QString("Spanish"));
        QCOMPARE(h.TotalCount, 12);
        QCOMPARE(h.NounCount, 5);
        QCOMPARE(h.VerbCount, 3);
        QCOMPARE(h.MiscCount, 2);
        QCOMPARE(h.ConjCount, 1);
        QCOMPARE(h.PhraseCount, 1);
        QCOMPARE(h.NounStart, 274);
        QCOMPARE(h.VerbStart, 330);
        QCOMPARE(h.MiscStart, 362);
        QCOMPARE(h.ConjStart, 390);
        QCOMPARE(h.PhraseStart, 470);
        QCOMPARE(h.CreationDate, QByteArray("20261216"));
    }

    void numberFields_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<int>("value");
        QTest::newRow("102") << QByteArray("102") << 102;
        QTest::newRow("two blanks and 0") << QByteArray("  0") << 0;
        QTest::newRow("blanks only") << QByteArray("   ") << 0;
        QTest::newRow("one blank") << QByteArray(" 12") << 12;
        QTest::newRow("no blanks") << QByteArray("007") << 7;
        // Reading stops at the first character that is no digit, so junk ends the number instead
        // of refusing the header.
        QTest::newRow("digits then junk") << QByteArray(" 4x") << 4;
    }
    void numberFields() {
        QFETCH(QByteArray, field);
        QFETCH(int, value);
        QCOMPARE(NumberFieldValue(field.constData(), 3), value);
        QByteArray header = sampleHeader();
        // The counts begin at 25 + 2 + 13 + 3 + 84 = 127; the total takes three bytes and its
        // separator one, which puts Nouns at 131. The total stays 12 whatever is put here, so
        // parsing must not insist that the counts add up.
        header.replace(131, 3, field); // the Nouns count
        const HeaderResult r = ParseLibraryHeader(header);
        QVERIFY(r.ok());
        QCOMPARE(r->NounCount, value);
    }

    void writtenNumberFields_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("width");
        QTest::addColumn<QByteArray>("field");
        // Numbers are right-aligned and padded with blanks, not zeros.
        QTest::newRow("7 in 3") << 7 << 3 << QByteArray("  7");
        QTest::newRow("0 in 3") << 0 << 3 << QByteArray("  0");
        QTest::newRow("102 in 3") << 102 << 3 << QByteArray("102");
        QTest::newRow("245 in 6") << 245 << 6 << QByteArray("   245");
        QTest::newRow("32767 in 6") << 32767 << 6 << QByteArray(" 32767");
    }
    void writtenNumberFields() {
        QFETCH(int, value);
        QFETCH(int, width);
        QFETCH(QByteArray, field);
        QCOMPARE(NumberField(value, width), field);
    }

    void notALibrary_data() {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray good = sampleHeader();
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("one byte short of the header") << good.left(195);
        // 33 bytes repeated 8 times give 264, longer than a header, and they start with the right
        // signature. The refusal has to come from what follows it.
        QTest::newRow("text file") << QByteArray("Verbanto Language Teacher notes\r\n").repeated(8);
        QByteArray kindCase = good;
        // The file kind follows the 25-character signature and two line-end bytes, hence offset
        // 27.
        kindCase.replace(27, 13, "Library file.");
        QTest::newRow("file kind differs in case") << kindCase;
        QByteArray signature = good;
        signature[0] = 'v';
        QTest::newRow("signature differs in case") << signature;
        QByteArray blankSig = good;
        blankSig.replace(0, 25, QByteArray(25, ' '));
        QTest::newRow("blank signature") << blankSig;
    }
    void notALibrary() {
        QFETCH(QByteArray, bytes);
        QCOMPARE(ParseLibraryHeader(bytes).error().kind, HeaderError::NotALibrary);
    }

    // The other side of the 195-byte row above: 196 bytes with nothing after them are accepted.
    void exactlyTheHeaderIsEnough() { QVERIFY(ParseLibraryHeader(sampleHeader()).ok()); }

    void languageNames_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("name");
        QTest::newRow("SPANISH") << QByteArray("SPANISH").leftJustified(31) << "Spanish";
        QTest::newRow("FRENCH") << QByteArray("FRENCH").leftJustified(31) << "French";
        QTest::newRow("GERMAN") << QByteArray("GERMAN").leftJustified(31) << "German";
        QTest::newRow("ITALIAN") << QByteArray("ITALIAN").leftJustified(31) << "Italian";
        // The name is formed from the first seven characters of the field, so the last three
        // letters are lost.
        QTest::newRow("only seven characters")
            << QByteArray("PORTUGUESE").leftJustified(31) << "Portugu";
        QTest::newRow("lower case first") << QByteArray("french").leftJustified(31) << "French";
        // The x is the eighth character and falls away; of the seven before it, the blanks after
        // the first are dropped and the letters put in lower case.
        QTest::newRow("blanks inside 2 to 7") << QByteArray("D  UT  x") << "Dut";
        // The first character is kept even when it is a blank, so the result is one blank and not
        // an empty name.
        QTest::newRow("all blank") << QByteArray(31, ' ') << " ";
    }
    void languageNames() {
        QFETCH(QByteArray, field);
        QFETCH(QString, name);
        QCOMPARE(FormLanguageName(field), name);
    }

    void unknownLanguageStillOpens() {
        const HeaderResult r = ParseLibraryHeader(
            headerBytes("LATIN", NoCounts, "20261216", "   245   247   249   251   254"));
        QVERIFY(r.ok());
        QCOMPARE(r->LanguageName, QString("Latin"));
        // Parsing accepts a language outside the known ones; callers that need a known one have to
        // ask. The check is case-sensitive and expects the form that FormLanguageName gives.
        QVERIFY(!IsKnownLanguage(r->LanguageName));
        QVERIFY(IsKnownLanguage("Italian"));
        QVERIFY(!IsKnownLanguage("ITALIAN"));
    }

    void readsFromFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("SPANISH.DAT");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(sampleHeader() + "tail");
        // Closing flushes the buffered bytes, so that the reader finds the whole header on disk.
        f.close();
        RealFileSystem fs;
        const HeaderResult r = ReadLibraryHeader(fs, path);
        QVERIFY(r.ok());
        QCOMPARE(r->PhraseStart, 470);

        const QString shortPath = dir.filePath("SHORT.DAT");
        QFile s(shortPath);
        QVERIFY(s.open(QIODevice::WriteOnly));
        // A file that reads without trouble but is too short counts as not being a library, not as
        // a read error.
        s.write(sampleHeader().left(100));
        s.close();
        QCOMPARE(ReadLibraryHeader(fs, shortPath).error().kind, HeaderError::NotALibrary);
    }

    void readErrorsNameTheFile_data() {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("missing");
        // failAt numbers the file operation that fails: 1 hits the open, 2 the read. With 0 none
        // is made to fail, and the error comes from the missing file.
        QTest::newRow("missing file") << 0 << true;
        QTest::newRow("open fails") << 1 << false;
        QTest::newRow("read fails") << 2 << false;
    }
    void readErrorsNameTheFile() {
        QFETCH(int, failAt);
        QFETCH(bool, missing);
        QTemporaryDir dir;
        const QString path = dir.filePath("LOCKED.DAT");
        if (!missing) {
            // Going out of scope closes f, so the header is on disk before it is read below.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(sampleHeader());
        }
        RealFileSystem real;
        FaultFileSystem fs(real);
        fs.failAt = failAt;
        const HeaderResult r = ReadLibraryHeader(fs, path);
        QCOMPARE(r.error().kind, HeaderError::ReadError);
        QVERIFY2(r.error().reason.contains("LOCKED.DAT"), qPrintable(r.error().reason));
    }
};

QTEST_GUILESS_MAIN(LibraryHeaderTest)
#include "LibraryHeaderTest.moc"
