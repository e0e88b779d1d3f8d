/*
 * Checks the size and font arithmetic behind fitting windows to a screen, without opening a
 * window: rectangles, sizes and scales go in as plain values, so a core application is enough. Two
 * tests read their cases from tables of named rows, and the third passes its own predicates to the
 * search for a scale.
 */
#include "base/WindowFit.h"

#include <QTest>

using namespace vb;

class WindowFitRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mainWindowStartSize_data() {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QSize>("start");
        QTest::addColumn<QSize>("smallest");
        // Three quarters would be 768x576, so both sides are raised to 800x600.
        QTest::newRow("1024x768: the smallest")
            << QRect(0, 0, 1024, 768) << QSize(800, 600) << QSize(800, 600);
        QTest::newRow("1920x1080: three quarters")
            << QRect(0, 0, 1920, 1080) << QSize(1440, 810) << QSize(800, 600);
        // The sides are treated separately: 1366 * 3/4 is cut to 1024, while 728 * 3/4 = 546 is
        // raised to 600.
        QTest::newRow("a task bar below")
            << QRect(0, 0, 1366, 728) << QSize(1024, 600) << QSize(800, 600);
        QTest::newRow("a second screen")
            << QRect(1920, 0, 2560, 1440) << QSize(1920, 1080) << QSize(800, 600);
        // The free area wins over the minimum, so the height stops at 570.
        QTest::newRow("smaller than 800x600")
            << QRect(0, 0, 800, 570) << QSize(800, 570) << QSize(800, 570);
    }
    void mainWindowStartSize() {
        QFETCH(QRect, available);
        QFETCH(QSize, start);
        QFETCH(QSize, smallest);
        QCOMPARE(MainWindowStartSize(available), start);
        QCOMPARE(MainWindowSmallestSize(available), smallest);
    }

    void fittedPointSize_data() {
        QTest::addColumn<double>("given");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("points");
        QTest::newRow("unscaled") << 18.0 << 1.0 << 18.0;
        QTest::newRow("halved") << 24.0 << 0.5 << 12.0;
        // 18 * 0.3 = 5.4, which is raised to 9.
        QTest::newRow("never below 9") << 18.0 << 0.3 << 9.0;
        QTest::newRow("small text keeps its size") << 8.25 << 0.5 << 8.25;
        QTest::newRow("9 stays 9") << 9.0 << 0.2 << 9.0;
        QTest::newRow("never grown") << 12.0 << 1.5 << 12.0;
    }
    void fittedPointSize() {
        QFETCH(double, given);
        QFETCH(double, scale);
        QFETCH(double, points);
        QCOMPARE(FittedPointSize(given, scale), points);
    }

    void largestFittingScale() {
        int asked = 0;
        const double found = LargestFittingScale(0.375, [&](double s) {
            ++asked;
            return s <= 0.63;
        });
        QVERIFY2(found <= 0.63 && found > 0.62, qPrintable(QString::number(found)));
        QVERIFY(asked < 12);
        QCOMPARE(LargestFittingScale(0.375, [](double) { return true; }), 1.0);
        // When nothing fits, the lower bound comes back, so a caller cannot read the result as
        // proof of a fit.
        QCOMPARE(LargestFittingScale(0.375, [](double) { return false; }), 0.375);
    }
};

QTEST_GUILESS_MAIN(WindowFitRulesTest)
#include "WindowFitRulesTest.moc"
