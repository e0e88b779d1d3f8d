/*
 * Checks the CSV reader and writer against fixed bytes. ParseCsv gives either rows, each with its
 * fields and the line it starts on, or one error with a message and a line, and both kinds of line
 * number are tested because messages to the user rely on them. CsvRecord writes a single row, and
 * the record slot reads the same bytes back to show that the two agree on quoting.
 */
#include "library/Csv.h"

#include <QTest>

using namespace vb;

// addColumn and QFETCH pass values through Qt's metatype system, so the nested list type is
// declared to it.
Q_DECLARE_METATYPE(QList<QStringList>)

class CsvTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QList<int>>("lines");
        using Rows = QList<QStringList>;
        QTest::newRow("LF") << QByteArray("English,Foreign\nthe boy,el niño\n")
                            << Rows{{"English", "Foreign"}, {"the boy", "el niño"}}
                            << QList<int>{1, 2};
        QTest::newRow("CRLF, no final break")
            << QByteArray("a,b\r\nc,d") << Rows{{"a", "b"}, {"c", "d"}} << QList<int>{1, 2};
        // The literal is split after the mark because "a" is a hex digit and would otherwise be
        // taken into the \xBF escape.
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                       "a,b\r\n")
                                         << Rows{{"a", "b"}} << QList<int>{1};
        QTest::newRow("quoted comma and quotes") << QByteArray("\"a, b\",\"say \"\"hi\"\"\"\r\n")
                                                 << Rows{{"a, b", "say \"hi\""}} << QList<int>{1};
        QTest::newRow("line break inside quotes")
            << QByteArray("\"one\r\ntwo\",x\r\nnext,y\r\n")
            << Rows{{"one\r\ntwo", "x"}, {"next", "y"}} << QList<int>{1, 3};
        QTest::newRow("empty fields") << QByteArray(",\r\n\"\",\r\na,")
                                      << Rows{{"", ""}, {"", ""}, {"a", ""}} << QList<int>{1, 2, 3};
        QTest::newRow("blank lines skipped")
            << QByteArray("a,b\n\n\r\nc,d\n\n") << Rows{{"a", "b"}, {"c", "d"}} << QList<int>{1, 4};
        QTest::newRow("blanks kept")
            << QByteArray(" a , b \n") << Rows{{" a ", " b "}} << QList<int>{1};
        // A quote opens a quoted field only at the field's start; later on it is an ordinary
        // character.
        QTest::newRow("quote inside an unquoted field")
            << QByteArray("5\" nail,clou\n") << Rows{{"5\" nail", "clou"}} << QList<int>{1};
        QTest::newRow("lone CR ends a line")
            << QByteArray("a,b\rc,d") << Rows{{"a", "b"}, {"c", "d"}} << QList<int>{1, 2};
        QTest::newRow("empty file") << QByteArray() << Rows{} << QList<int>{};
    }
    void parse() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QList<int>, lines);
        const CsvResult r = ParseCsv(bytes);
        // Comparing the message instead of ok() makes a failing row print the parser's reason.
        QCOMPARE(r.ok() ? QString() : r.error().message, QString());
        QCOMPARE(r->size(), rows.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(r->at(i).fields, rows[i]);
            QCOMPARE(r->at(i).line, lines[i]);
        }
    }

    void errors_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("error");
        QTest::newRow("unclosed quote")
            << QByteArray("a,b\r\nc,\"d\r\ne\r\n") << 2 << "a quoted field is not closed";
        QTest::newRow("text after closing quote")
            << QByteArray("a,b\n\"c\"x,d\n") << 2 << "a closing quote is followed by more text";
        QTest::newRow("Latin-1 byte")
            << QByteArray("a,b\nc,d\nni\xF1o,boy\n") << 3 << "the file is not UTF-8 text";
    }
    void errors() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, line);
        QFETCH(QString, error);
        const CsvResult r = ParseCsv(bytes);
        QVERIFY(!r);
        QCOMPARE(r.error().message, error);
        QCOMPARE(r.error().line, line);
    }

    void record_data() {
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain") << QStringList{"the boy", "el niño"}
                               << QByteArray("the boy,el ni\xC3\xB1o\r\n");
        QTest::newRow("comma") << QStringList{"a, b", "c"} << QByteArray("\"a, b\",c\r\n");
        // Inner quotes are doubled inside a quoted field, while an empty field is written as
        // nothing at all.
        QTest::newRow("quote") << QStringList{"say \"hi\"", ""}
                               << QByteArray("\"say \"\"hi\"\"\",\r\n");
        // The break inside the field stays a bare LF; only the end of the record is CRLF.
        QTest::newRow("line break") << QStringList{"x\ny"} << QByteArray("\"x\ny\"\r\n");
        QTest::newRow("blanks not quoted") << QStringList{" a "} << QByteArray(" a \r\n");
    }
    void record() {
        QFETCH(QStringList, fields);
        QFETCH(QByteArray, bytes);
        QCOMPARE(CsvRecord(fields), bytes);
        const CsvResult back = ParseCsv(bytes);
        QVERIFY(back);
        QCOMPARE(back->size(), 1);
        QCOMPARE(back->at(0).fields, fields);
    }
};

QTEST_GUILESS_MAIN(CsvTest)
#include "CsvTest.moc"
