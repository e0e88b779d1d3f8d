/*
 * Runs the built program as a child process and judges it from outside, by exit code, printed text
 * and the files it leaves. The tests go through run(), which starts the program without a display
 * and hands back what it wrote. Each test keeps its files in a temporary folder of its own, so no
 * order between them is needed.
 */
#include "LibraryBytes.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace vb::test;

namespace {
const QString Program = QStringLiteral(VERBANTO_PROGRAM_DIR "/verbanto");

// Runs the program and returns its exit code, or -1 when it did not finish.
int run(const QStringList& args, QByteArray* output = nullptr) {
    QProcess process;
    // Error output joins standard output, so a test finds a message whichever channel the program
    // wrote it to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(Program, args);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return -1;
    }
    // The caller's buffer is replaced, not extended, which lets one buffer serve several runs.
    // After a timeout or a failed start it keeps its old content.
    if (output)
        *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}
} // namespace

class ProgramTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void helpListsTheOptions() {
        QByteArray out;
        QCOMPARE(run({"--help"}, &out), 0);
        QVERIFY2(out.contains("--folder <DIR>"), out.constData());
        QVERIFY(out.contains("--load <FILE>"));
        QVERIFY(out.contains("--screenshot <FILE>"));
        QVERIFY(!out.contains("report-shown"));
        // The whole version of the release; the About box shows "4.3".
        QCOMPARE(run({"--version"}, &out), 0);
        QCOMPARE(out, QByteArray("verbanto 4.3.0\n"));
    }

    void startsInItsWorkingFolderWithALibrary() {
        QTemporaryDir dir;
        // Neither "home" nor "verbanto" exists yet, so the program has to create both levels.
        const QString work = dir.filePath("home/verbanto");
        const QString library = dir.filePath("SPANISH.DAT");
        QVERIFY(WriteLibrary(library));
        const QString picture = dir.filePath("main.png");
        QByteArray out;
        QCOMPARE(run({"--folder", work, "--load", library, "--screenshot", picture}, &out), 0);
        QVERIFY2(QDir(work).exists(), out.constData());
        const QImage image(picture);
        QVERIFY(!image.isNull());
        QVERIFY(image.width() >= 320 && image.height() >= 200);
    }

    void unusableWorkingFolderStopsTheProgram() {
        QTemporaryDir dir;
        const QString file = dir.filePath("plain");
        QVERIFY(put(file, "x"));
        QByteArray out;
        // A plain file stands where the folder should be, so the folder can be neither created nor
        // entered.
        QCOMPARE(run({"--folder", file}, &out), 1);
        QVERIFY(out.contains("could not be"));
    }
};

QTEST_MAIN(ProgramTest)
#include "ProgramTest.moc"
