/*
 * Checks the Qt side of the program against real windows, files, printers and sockets: the manual,
 * random numbers, settings, the clock, the busy pointer, printing and speech. Most tests make a
 * fresh QtPlatform and look at what it did through Qt itself. The two speech tests point
 * SPEECHD_ADDRESS at a socket of their own before they create the platform, then follow it from
 * pending to answered through the change callback. They put the variable back at the end, because
 * it belongs to the whole process.
 */
#include "app/QtPlatform.h"
#include "app/HelpWindow.h"
#include "app/PagePrinter.h"
#include "base/HelpTopics.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace vb;

namespace {
const QString Manual = QStringLiteral(VERBANTO_PROGRAM_DIR "/verblang.hlp");

// The text of the paragraph that holds the anchor, or empty.
QString anchoredBlock(const QTextDocument& document, const QString& anchor) {
    // Anchor names sit in the character format of a fragment, not on the paragraph, so each
    // fragment is asked. The whole paragraph's text is returned even when the anchor covers only
    // part of it.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorNames().contains(anchor))
                return block.text().trimmed();
    return {};
}

// Copies a folder with its subfolders.
bool copyFolder(const QString& from, const QString& to) {
    // mkpath also creates missing parents and succeeds when the folder is already there.
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    // Without NoDotAndDotDot the recursion would enter the folder itself and its parent. Hidden
    // entries are not listed and so not copied.
    for (const QFileInfo& entry :
         source.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)) {
        const QString target = QDir(to).filePath(entry.fileName());
        // Folders recurse and files are copied. QFile::copy does not overwrite, so an existing
        // target counts as a failure; the first failure ends the copy and leaves what was copied
        // so far.
        if (entry.isDir() ? !copyFolder(entry.filePath(), target)
                          : !QFile::copy(entry.filePath(), target))
            return false;
    }
    return true;
}
// A speech service that takes connections and never answers.
class SilentService {
public:
    // Failure is not thrown: listening() stays false when the socket cannot be made, the path is
    // too long, or bind or listen fails. Callers must check it before relying on the service.
    explicit SilentService(const QString& path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // The comparison is >= to leave room for the ending zero, which the zero-filled address
        // supplies. With the 108 bytes of sun_path on Linux, a path of 107 bytes still fits and
        // one of 108 is refused.
        if (fd_ < 0 || name.size() >= qsizetype(sizeof address.sun_path))
            return;
        std::copy(name.begin(), name.end(), address.sun_path);
        // Nothing here calls accept. The kernel completes connections into the queue by itself, so
        // a client connects successfully and then waits for a reply that does not come.
        listening_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     ::listen(fd_, 8) == 0;
    }
    ~SilentService() { close(); }
    bool listening() const { return listening_; }
    // Connections waiting in the queue are dropped with it.
    void close() {
        if (fd_ >= 0)
            ::close(fd_);
        // Resetting the descriptor makes a second close harmless. The silent service test closes
        // early and the destructor closes again; by then the old number could belong to another
        // open file.
        fd_ = -1;
    }

private:
    int fd_ = -1;
    // Tells whether the constructor succeeded; close() does not reset it.
    bool listening_ = false;
};

} // namespace

class QtPlatformTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The topic constants are cast to int because the type of each value must match its column's
    // type exactly.
    void manualOpensAtEachTopic_data() {
        QTest::addColumn<int>("topic");
        QTest::addColumn<QString>("heading");
        QTest::newRow("building a new library") << 41001 << "Building a new library";
        QTest::newRow("main window") << 41003 << "The main window";
        QTest::newRow("editing a library") << 41004 << "Editing a library";
        QTest::newRow("a test") << int(TestHelpTopic) << "Taking a test";
        QTest::newRow("fill in the blank") << int(WhatToTypeHelpTopic) << "What to type";
        QTest::newRow("conjugation test")
            << int(ConjugationTestHelpTopic) << "The conjugation test";
        QTest::newRow("results") << int(ResultsHelpTopic) << "Quiz Results";
        QTest::newRow("flashcards") << int(FlashcardsHelpTopic) << "Learning with flashcards";
        QTest::newRow("test sheet") << int(TestSheetHelpTopic) << "Printing a test sheet";
        QTest::newRow("names") << int(NamesHelpTopic) << "Student names";
        QTest::newRow("scores") << int(ScoresHelpTopic) << "Test scores";
        QTest::newRow("top ten") << int(TopTenHelpTopic) << "Top ten students";
        QTest::newRow("progress chart") << int(ProgressHelpTopic) << "Progress chart";
        QTest::newRow("word histories") << int(WordHistoriesHelpTopic) << "Keeping word histories";
        QTest::newRow("hardest words") << int(HardestWordsHelpTopic) << "The class's hardest words";
        QTest::newRow("reviewing due words") << int(ReviewDueHelpTopic) << "Reviewing due words";
    }
    void manualOpensAtEachTopic() {
        QFETCH(int, topic);
        QFETCH(QString, heading);
        QtPlatform platform;
        platform.showHelp(Manual, topic);
        // The platform owns the decision to make the window, so the test asks for it only after
        // showHelp.
        HelpWindow* help = platform.helpWindow();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->topic(), topic);
        QTextBrowser* browser = help->browser();
        const QString anchor = HelpWindow::anchorOf(topic);
        // The fragment is the part of the address after "#", so this proves the browser was sent
        // to the topic and not just to the top of the manual.
        QCOMPARE(browser->source().fragment(), anchor);
        // The numbered topics keep their anchors; the others have names.
        if (topic == 41001 || topic == 41003 || topic == 41004)
            QCOMPARE(anchor, QString("topic-%1").arg(topic));
        else
            QVERIFY(!anchor.startsWith("topic-"));
        // One of the two must hold: either closing the last window does not quit the program at
        // all, or the help window does not count as one that keeps it running. Otherwise a manual
        // left open would hold the program after its main window closed.
        QVERIFY(!QApplication::quitOnLastWindowClosed() ||
                !help->testAttribute(Qt::WA_QuitOnClose));
        // The topic's anchor is its heading.
        QCOMPARE(anchoredBlock(*browser->document(), anchor), heading);

        // Asked again for another topic, the same window moves there.
        platform.showHelp(Manual, 41003);
        // Comparing pointers rules out a second window. In the "main window" row the topic is
        // 41003 both times, so that row covers asking for the same topic again.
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
        // The mean of 1000 uniform numbers has a standard deviation of about 0.009, so a sound
        // generator stays within 0.4 to 0.6 by a wide margin. As the seed is fixed, the result
        // does not vary between runs.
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
            // The block destroys the first platform before the second opens the file, so the value
            // has to come from disk and not from a live object.
            QtPlatform first;
            first.setSettingsFile(file);
            // isValid() separates a setting that was never stored from one stored as false, which
            // toBool() alone would not.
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
        // The last second of the day, 23:59:59, is 23 * 3600 + 59 * 60 + 59 = 86399, hence the
        // strict upper bound.
        QVERIFY(s >= 0 && s < 86400);
        QVERIFY(platform.today().isValid());
        platform.setBusy(true);
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Qt keeps override cursors on a stack, so pushing one for each call would need as many
        // restores. Two calls with true followed by one with false must leave no override, which
        // means that busy is a state and not a count. A further false must do nothing.
        platform.setBusy(true);
        platform.setBusy(false);
        QVERIFY(!QApplication::overrideCursor());
        platform.setBusy(false);
        QVERIFY(!QApplication::overrideCursor());
    }

    void pagesPrintAsPdf() {
        QTemporaryDir dir;
        const QString path = dir.filePath("words.pdf");
        // Each inner list is one page and each string one line on it. The column gaps are made of
        // blanks within the line.
        QList<QStringList> pages{{"", "SPANISH                                  ENGLISH", "",
                                  "el perro                                 the dog"},
                                 {"la casa                                  the house"}};
        // A page longer than a sheet continues on the next one.
        QStringList longPage;
        for (int i = 0; i < 200; ++i)
            longPage.append(QString("line %1").arg(i));
        pages.append(longPage);
        {
            // The writer is gone at the end of the block, so the file is finished before it is
            // read back.
            QPdfWriter pdf(path);
            const PrintOutcome outcome = PrintLinesOn(pdf, pages);
            QCOMPARE(outcome.kind, PrintOutcome::Printed);
            QVERIFY(outcome.error.isEmpty());
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        // Every pattern includes the character after "/Page", which keeps the page tree's "/Type
        // /Pages" out of the count. The two short pages give one sheet each and the 200 lines at
        // least two, so 1 + 1 + 2 = 4 is the least expected.
        QVERIFY(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") +
                    pdf.count("/Type /Page ") + pdf.count("/Type /Page>") >=
                4);
    }

    void unwritablePrintFails() {
        QTemporaryDir dir;
        // The parent folders do not exist, so the writer cannot open its file. PrintLinesOn must
        // report that in its outcome, with a text to show.
        QPdfWriter pdf(dir.filePath("no/such/folder/words.pdf"));
        const PrintOutcome outcome = PrintLinesOn(pdf, {{"a line"}});
        QCOMPARE(outcome.kind, PrintOutcome::Failed);
        QVERIFY(!outcome.error.isEmpty());
    }

    // The speech service as the program meets it: with speech-dispatcher and
    // espeak-ng installed, a voice for each of the four languages, and
    // speaking returns at once. The service runs here as an instance of its
    // own, with the desktop's configuration but its sound going nowhere
    // (machines without a sound card leave a service stuck once it spoke).
    void speechServiceHasTheFourVoices() {
#if defined(__SANITIZE_ADDRESS__)
        // Under AddressSanitizer the speech plugin spends minutes of processor
        // time listing the voices and gives no answer within the limit; the
        // plain build runs this test.
        QSKIP("the speech plugin does not list its voices in time under AddressSanitizer");
#endif
        const QString program = QStandardPaths::findExecutable(QStringLiteral("speech-dispatcher"));
        if (program.isEmpty() || !QFileInfo(QStringLiteral("/etc/speech-dispatcher")).isDir())
            QSKIP("speech-dispatcher is not installed");
        QTemporaryDir dir;
        QVERIFY(copyFolder(QStringLiteral("/etc/speech-dispatcher"), dir.filePath("conf")));
        QFile conf(dir.filePath("conf/speechd.conf"));
        QVERIFY(conf.open(QIODevice::Append));
        conf.write("\nAudioOutputMethod \"alsa\"\nLogLevel 1\n");
        conf.close();
        QFile alsa(dir.filePath("asound.conf"));
        QVERIFY(alsa.open(QIODevice::WriteOnly));
        // The "!" replaces any earlier default device instead of merging with it, and the null
        // type discards the sound.
        alsa.write("pcm.!default { type null }\n");
        alsa.close();
        const QString socket = dir.filePath("speechd.sock");
        // Declared after the temporary folder and so destroyed before it: the process is gone
        // before its socket and configuration are removed.
        QProcess service;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ALSA_CONFIG_PATH"), alsa.fileName());
        service.setProcessEnvironment(environment);
        service.setProcessChannelMode(QProcess::MergedChannels);
        service.start(program,
                      {"--run-single", "--timeout", "0", "--config-dir", dir.filePath("conf"),
                       "--log-dir", dir.path(), "--communication-method", "unix_socket",
                       "--socket-path", socket, "--pid-file", dir.filePath("speechd.pid")});
        // The wait ends when the socket appears or the process has stopped, since NotRunning is 0.
        // The second check tells these apart, so a service that died early leads to a skip at
        // once, with the last 400 characters of its output as the reason.
        if (!QTest::qWaitFor([&] { return QFileInfo::exists(socket) || !service.state(); },
                             60000) ||
            !QFileInfo::exists(socket))
            QSKIP(qPrintable("the speech service could not start: " +
                             QString::fromLocal8Bit(service.readAll()).right(400)));
        // A null array means the variable was not set, while an empty one means it was set to
        // nothing. The restore below needs that difference to choose between unsetting and writing
        // back.
        const QByteArray previous = qgetenv("SPEECHD_ADDRESS");
        qputenv("SPEECHD_ADDRESS", "unix_socket:" + QFile::encodeName(socket));
        {
            QtPlatform platform;
            // Listing the service's voices takes long on a busy machine.
            platform.setSpeechTimeLimit(240000);
            int changes = 0;
            QObject context;
            platform.onSpeechChanged(&context, [&changes] { ++changes; });
            // False here means only that no answer has come yet; speechPending() tells that from a
            // missing voice.
            QVERIFY(!platform.canSpeak(QStringLiteral("Spanish")));
            QVERIFY(platform.speechPending());
            // The macro keeps the event loop running while it waits, so the answer can be
            // delivered.
            QTRY_VERIFY_WITH_TIMEOUT(!platform.speechPending(), 240000);
            QCOMPARE(changes, 1);
            const QStringList languages{"Spanish", "French", "German", "Italian"};
            // Missing languages are gathered first, so one failure names all of them along with
            // the platform's reason.
            QStringList missing;
            for (const QString& language : languages)
                if (!platform.canSpeak(language))
                    missing.append(language);
            QVERIFY2(missing.isEmpty(),
                     qPrintable(missing.join(' ') + ": " + platform.speechProblem()));
            QVERIFY(!platform.canSpeak(QStringLiteral("English")));
            // The voices speak on the service's own thread: the window's
            // thread hands the texts over and goes on.
            for (const QString& language : languages)
                platform.speak(QStringLiteral("uno, dos"), language);
            // Nothing is compared here. The platform gets half a second of event processing with
            // four texts handed over and is then destroyed, which it has to survive.
            QTest::qWait(500);
        }
        if (previous.isNull())
            qunsetenv("SPEECHD_ADDRESS");
        else
            qputenv("SPEECHD_ADDRESS", previous);
        // The service is asked to end first and is killed only if it is still running after ten
        // seconds.
        service.terminate();
        if (!service.waitForFinished(10000))
            service.kill();
    }

    // A service that never answers counts as having no voice once the time
    // limit has passed; no call waits for it meanwhile.
    void silentSpeechServiceCountsAsMissing() {
        QTemporaryDir dir;
        const QString socket = dir.filePath(QStringLiteral("speechd.sock"));
        SilentService service(socket);
        QVERIFY(service.listening());
        const QByteArray previous = qgetenv("SPEECHD_ADDRESS");
        qputenv("SPEECHD_ADDRESS", "unix_socket:" + QFile::encodeName(socket));
        {
            QtPlatform platform;
            // Short enough to run out well before the 10000 ms that the test waits for the first
            // change.
            platform.setSpeechTimeLimit(300);
            QObject context;
            int changes = 0;
            platform.onSpeechChanged(&context, [&changes] { ++changes; });
            QVERIFY(!platform.canSpeak(QStringLiteral("French")));
            QVERIFY(platform.speechPending());
            // Speaking while the answer is pending must neither block nor add a change of its own:
            // the count below still has to reach exactly 1.
            platform.speak(QStringLiteral("bonjour"), QStringLiteral("French"));
            QTRY_COMPARE_WITH_TIMEOUT(changes, 1, 10000);
            QVERIFY(!platform.speechPending());
            QVERIFY(!platform.canSpeak(QStringLiteral("French")));
            QCOMPARE(platform.speechProblem(), QString("speech-dispatcher gave no answer in time"));
            // The service goes away: the late answer is that it has no voice.
            service.close();
            // The first change was the time limit, the second is the broken connection. The
            // platform must therefore go on listening after it has given up, and a reason must
            // still be there afterwards.
            QTRY_COMPARE_WITH_TIMEOUT(changes, 2, 60000);
            QVERIFY(!platform.canSpeak(QStringLiteral("French")));
            QVERIFY(!platform.speechProblem().isEmpty());
        }
        if (previous.isNull())
            qunsetenv("SPEECHD_ADDRESS");
        else
            qputenv("SPEECHD_ADDRESS", previous);
    }
};

// The help window and the cursor need a QApplication, which this macro creates before the tests
// run.
QTEST_MAIN(QtPlatformTest)
#include "QtPlatformTest.moc"
