#include "base/NumberText.h"

#include <QTest>

using namespace vb;

class NumberTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signedNumberText_data() {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << qint64(0) << " 0";
        QTest::newRow("three") << qint64(3) << " 3";
        QTest::newRow("twenty") << qint64(20) << " 20";
        QTest::newRow("negative") << qint64(-4) << "-4";
    }
    void signedNumberText() {
        QFETCH(qint64, n);
        QFETCH(QString, expected);
        QCOMPARE(SignedNumberText(n), expected);
    }

    void roundedPercent_data() {
        QTest::addColumn<qint64>("part");
        QTest::addColumn<qint64>("whole");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("7 of 10") << qint64(7) << qint64(10) << qint64(70);
        QTest::newRow("1 of 3 is 33") << qint64(1) << qint64(3) << qint64(33);
        QTest::newRow("2 of 3 is 67") << qint64(2) << qint64(3) << qint64(67);
        QTest::newRow("1 of 8 half goes up") << qint64(1) << qint64(8) << qint64(13);
        QTest::newRow("7 of 8 half goes up") << qint64(7) << qint64(8) << qint64(88);
        QTest::newRow("1 of 6 is 17") << qint64(1) << qint64(6) << qint64(17);
        QTest::newRow("all") << qint64(5) << qint64(5) << qint64(100);
        QTest::newRow("none") << qint64(0) << qint64(5) << qint64(0);
    }
    void roundedPercent() {
        QFETCH(qint64, part);
        QFETCH(qint64, whole);
        QFETCH(qint64, expected);
        QCOMPARE(RoundedPercent(part, whole), expected);
    }

    void formatRounded_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half up") << 12.5 << "13";
        QTest::newRow("below half") << 33.3333 << "33";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("hundred") << 100.0 << "100";
    }
    void formatRounded() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(FormatRounded(value), expected);
    }

    void rightAligned() {
        QCOMPARE(RightAligned(SignedNumberText(7), 3), QStringLiteral("  7"));
        QCOMPARE(RightAligned(SignedNumberText(100), 3), QStringLiteral("100"));
        QCOMPARE(RightAligned(QStringLiteral("12345"), 4), QStringLiteral("2345"));
    }
};

QTEST_GUILESS_MAIN(NumberTextTest)
#include "NumberTextTest.moc"
