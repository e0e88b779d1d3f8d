#include "app/QtPlatform.h"
#include "app/HelpWindow.h"
#include "app/PagePrinter.h"

#include <QApplication>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

using namespace vb;

namespace {
const QString Manual = QStringLiteral(VERBANTO_PROGRAM_DIR "/verblang.hlp");

// The text of the paragraph that holds the anchor, or empty.
QString anchoredBlock(const QTextDocument& document, const QString& anchor) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(anchor))
                return block.text().trimmed();
    return {};
}
} // namespace

class QtPlatformTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void manualOpensAtEachTopic_data() {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("heading");
        QTest::newRow("building a new library") << 41001 << "Building a new library";
        QTest::newRow("main window") << 41003 << "The main window";
        QTest::newRow("editing a library") << 41004 << "Editing a library";
    }
    void manualOpensAtEachTopic() {
        QFETCH(int, topic);
        QFETCH(QString, heading);
        QtPlatform platform;
        platform.showHelp(Manual, topic);
        HelpWindow* help = platform.helpWindow();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->topic(), topic);
        QTextBrowser* browser = help->browser();
        QCOMPARE(browser->source().fragment(), QString("topic-%1").arg(topic));
        QVERIFY(!QApplication::quitOnLastWindowClosed() ||
                !help->testAttribute(Qt::WA_QuitOnClose));
        // The topic's anchor is its heading.
        QCOMPARE(anchoredBlock(*browser->document(), QString("topic-%1").arg(topic)), heading);

        // Asked again for another topic, the same window moves there.
        platform.showHelp(Manual, 41003);
        QCOMPARE(platform.helpWindow(), help);
        QCOMPARE(browser->source().fragment(), QString("topic-41003"));
    }

    void missingManualIsNotShown() {
        HelpWindow help;
        QVERIFY(!help.showTopic(QStringLiteral("/nonexistent/verblang.hlp"), 41003));
    }

    void randomNumbersAreUniformAndRepeatable() {
        QtPlatform platform;
        platform.seedRandom(4711);
        QList<double> first;
        for (int i = 0; i < 1000; ++i)
            first.append(platform.random());
        platform.seedRandom(4711);
        double sum = 0;
        for (int i = 0; i < 1000; ++i) {
            const double r = platform.random();
            QCOMPARE(r, first[i]);
            QVERIFY(r >= 0.0 && r < 1.0);
            sum += r;
        }
        QVERIFY(sum / 1000 > 0.4 && sum / 1000 < 0.6);
        platform.seedRandom(4712);
        QVERIFY(platform.random() != first[0]);
    }

    // What one run remembers, the next run reads: two platforms on one
    // settings file stand for two runs of the program.
    void settingsOutliveTheRun() {
        QTemporaryDir dir;
        const QString file = dir.filePath("verbanto.ini");
        {
            QtPlatform first;
            first.setSettingsFile(file);
            QVERIFY(!first.setting("answers/ignoreAccents").isValid());
            first.setSetting("answers/ignoreAccents", true);
        }
        QVERIFY(QFile::exists(file));
        QtPlatform second;
        second.setSettingsFile(file);
        QCOMPARE(second.setting("answers/ignoreAccents").toBool(), true);
        QVERIFY(!second.setting("answers/ignoreCapitals").isValid());
    }

    void clockAndBusyPointer() {
        QtPlatform platform;
        const int s = platform.secondsSinceMidnight();
        QVERIFY(s >= 0 && s < 86400);
        QVERIFY(platform.today().isValid());
        platform.setBusy(true);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        platform.setBusy(true);
        platform.setBusy(false);
        QVERIFY(!QApplication::overrideCursor());
        platform.setBusy(false);
        QVERIFY(!QApplication::overrideCursor());
    }

    void pagesPrintAsPdf() {
        QTemporaryDir dir;
        const QString path = dir.filePath("words.pdf");
        QList<QStringList> pages{{"", "SPANISH                                  ENGLISH", "",
                                  "el perro                                 the dog"},
                                 {"la casa                                  the house"}};
        // A page longer than a sheet continues on the next one.
        QStringList longPage;
        for (int i = 0; i < 200; ++i)
            longPage.append(QString("line %1").arg(i));
        pages.append(longPage);
        {
            QPdfWriter pdf(path);
            const PrintOutcome outcome = PrintLinesOn(pdf, pages);
            QCOMPARE(outcome.kind, PrintOutcome::Printed);
            QVERIFY(outcome.error.isEmpty());
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        QVERIFY(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") +
                    pdf.count("/Type /Page ") + pdf.count("/Type /Page>") >=
                4);
    }

    void unwritablePrintFails() {
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath("no/such/folder/words.pdf"));
        const PrintOutcome outcome = PrintLinesOn(pdf, {{"a line"}});
        QCOMPARE(outcome.kind, PrintOutcome::Failed);
        QVERIFY(!outcome.error.isEmpty());
    }
};

QTEST_MAIN(QtPlatformTest)
#include "QtPlatformTest.moc"
