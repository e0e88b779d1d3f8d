/*
 * Pins down the mixed character set of library files in both directions. DosToAnsiChar reads a
 * byte from 128 up: 128 to 173 as DOS code page 437 with two substitutes, 174 to 255 as the
 * Unicode character of the same number. LibraryByteFor goes the other way and gives -1 for a
 * character that can't be stored, and FirstUnstorableChar finds the first such character in a
 * text. The full sweep over all UTF-16 units ties reading and writing together, so a change to one
 * side must be matched on the other.
 */
#include "library/CodePage.h"

#include <QTest>

using namespace vb;

class CodePageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dosToAnsi_data() {
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("shown");
        QTest::newRow("130 DOS e acute") << 130 << QString("é");
        // Two bytes show the same letter: 130 from the DOS part and 233 from the Windows part.
        QTest::newRow("233 Windows e acute") << 233 << QString("é");
        QTest::newRow("164 DOS n tilde") << 164 << QString("ñ");
        QTest::newRow("241 Windows n tilde") << 241 << QString("ñ");
        QTest::newRow("158 peseta gives P") << 158 << QString("P");
        QTest::newRow("169 reversed not gives E") << 169 << QString("E");
        // 161 is the inverted exclamation mark in the Windows set, but it lies below 174 and is
        // therefore read as DOS.
        QTest::newRow("161 DOS i acute, not inverted !") << 161 << QString("í");
        QTest::newRow("173 inverted exclamation") << 173 << QString("¡");
        QTest::newRow("168 inverted question") << 168 << QString("¿");
        QTest::newRow("191 Windows inverted question") << 191 << QString("¿");
        QTest::newRow("224 Windows a grave") << 224 << QString("à");
        QTest::newRow("174 first Windows byte") << 174 << QString("®");
        QTest::newRow("223 sharp s") << 223 << QString("ß");
        QTest::newRow("225 a acute") << 225 << QString("á");
        QTest::newRow("255 y diaeresis") << 255 << QString("ÿ");
    }
    void dosToAnsi() {
        QFETCH(int, byte);
        QFETCH(QString, shown);
        QCOMPARE(QString(DosToAnsiChar(static_cast<unsigned char>(byte))), shown);
    }

    void dosRangeReadsCodePage437() {
        // Index b - 128 belongs to byte b. The plain P at index 30 and E at index 41 are the
        // substitutes for bytes 158 and 169.
        const QString cp437 = "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥PƒáíóúñÑªº¿E¬½¼¡";
        // 173 - 128 + 1 = 46; this also keeps the index in the loop below within the string.
        QCOMPARE(cp437.size(), 46);
        for (int b = 128; b <= 173; ++b)
            QCOMPARE(DosToAnsiChar(static_cast<unsigned char>(b)), cp437[b - 128]);
        for (int b = 174; b <= 255; ++b)
            QCOMPARE(DosToAnsiChar(static_cast<unsigned char>(b)).unicode(), char16_t(b));
    }

    void libraryByte_data() {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("byte");
        QTest::newRow("ASCII letter") << QString("a") << 97;
        QTest::newRow("blank") << QString(" ") << 32;
        QTest::newRow("byte 0 inside a text") << QString(QChar(0)) << 0;
        QTest::newRow("byte 3 inside a text") << QString(QChar(3)) << 3;
        // Bytes 1 and 2 separate the parts of a library file, so inside a text they would split
        // it. Bytes 0 and 3 are accepted.
        QTest::newRow("separator 1") << QString(QChar(1)) << -1;
        QTest::newRow("separator 2") << QString(QChar(2)) << -1;
        // Of the two bytes that read as this letter, the writer takes the Windows one, not 130.
        QTest::newRow("e acute Windows byte") << QString("é") << 233;
        QTest::newRow("n tilde Windows byte") << QString("ñ") << 241;
        QTest::newRow("masculine ordinal Windows byte") << QString("º") << 186;
        QTest::newRow("inverted question Windows byte") << QString("¿") << 191;
        // Its own number, 161, would read back as an i acute, so only the DOS byte 173 can hold
        // it.
        QTest::newRow("inverted exclamation DOS byte") << QString("¡") << 173;
        QTest::newRow("pound DOS byte") << QString("£") << 156;
        QTest::newRow("cent DOS byte") << QString("¢") << 155;
        QTest::newRow("yen DOS byte") << QString("¥") << 157;
        QTest::newRow("feminine ordinal DOS byte") << QString("ª") << 166;
        QTest::newRow("not sign DOS byte") << QString("¬") << 170;
        QTest::newRow("florin DOS byte") << QString("ƒ") << 159;
        QTest::newRow("oe ligature") << QString("œ") << -1;
        QTest::newRow("euro") << QString("€") << -1;
        QTest::newRow("curly quote") << QString("’") << -1;
        // Its number, 169, reads back as E and no DOS byte shows it, so it can't be stored. The
        // no-break space fails likewise, because 160 reads as an a acute.
        QTest::newRow("copyright") << QString("©") << -1;
        QTest::newRow("no-break space") << QString(QChar(0xA0)) << -1;
        QTest::newRow("Greek") << QString("Ω") << -1;
    }
    void libraryByte() {
        QFETCH(QString, character);
        QFETCH(int, byte);
        QCOMPARE(LibraryByteFor(character[0]), byte);
    }

    // Every storable character reads back as itself, and no other does.
    void everyStoredByteReadsBackAsItsCharacter() {
        int storable = 0;
        for (int u = 0; u <= 0xFFFF; ++u) {
            const QChar c(static_cast<char16_t>(u));
            const int b = LibraryByteFor(c);
            if (b < 0)
                continue;
            ++storable;
            QVERIFY(b <= 255);
            // Bytes below 128 stand for themselves; only the upper half goes through
            // DosToAnsiChar.
            const QChar back = b < 128 ? QChar(b) : DosToAnsiChar(static_cast<unsigned char>(b));
            QCOMPARE(back, c);
        }
        // 126 ASCII (no separators), 82 from byte 174 on, 7 from the DOS rows.
        QCOMPARE(storable, 215);
    }

    void firstUnstorable_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::newRow("plain") << QString("el niño") << QString();
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("Spanish marks") << QString("¡Hola! ¿Qué tal?") << QString();
        // The euro sign can't be stored either, but the first one in text order is reported.
        QTest::newRow("oe ligature") << QString("le cœur €") << QString("œ");
        QTest::newRow("curly quote first") << QString("l’été") << QString("’");
    }
    void firstUnstorable() {
        QFETCH(QString, text);
        QFETCH(QString, first);
        const QChar c = FirstUnstorableChar(text);
        // A null character can mean "none", since character 0 is itself storable and so is never
        // the answer.
        QCOMPARE(c.isNull() ? QString() : QString(c), first);
    }
};

QTEST_GUILESS_MAIN(CodePageTest)
#include "CodePageTest.moc"
