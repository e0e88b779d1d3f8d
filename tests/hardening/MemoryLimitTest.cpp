// Files far larger than the memory the command-line tools may take: a 3 GB
// scores file, names file and library (sparse files: nothing is written but
// their first bytes), each read by a tool that may use 2 GB at most. Each
// run ends with its result or a clear message, never out of memory.

#include "TestFiles.h"
#include "base/AppState.h"
#include "base/FileSystem.h"
#include "library/LibraryTool.h"
#include "library/LibraryWriter.h"
#include "students/ScoresFile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>

using namespace vb;
using namespace vb::test;

namespace {

constexpr qint64 FileSize = qint64(3) << 30;
constexpr qint64 MemoryLimit = qint64(2) << 30;

// A file of `head` followed by zero bytes up to FileSize, without writing
// them.
bool sparse(const QString& path, const QByteArray& head) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(head) == head.size() && f.resize(FileSize);
}

// The first bytes of a file.
QByteArray head(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.read(4096) : QByteArray();
}

struct Outcome {
    bool normalExit = false;
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Runs a tool whose memory is held to MemoryLimit. Under AddressSanitizer,
// which reserves far more address space than that for itself, the limit is
// the sanitizer's own: on resident memory and on any single allocation.
Outcome runLimited(const QString& program, const QStringList& args) {
    QProcess p;
#if defined(__SANITIZE_ADDRESS__)
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString limitMb = QString::number(MemoryLimit >> 20);
    env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":hard_rss_limit_mb=" + limitMb +
                                   ":max_allocation_size_mb=" + limitMb);
    p.setProcessEnvironment(env);
#else
    p.setChildProcessModifier([] {
        const rlimit limit{static_cast<rlim_t>(MemoryLimit), static_cast<rlim_t>(MemoryLimit)};
        setrlimit(RLIMIT_AS, &limit);
    });
#endif
    p.start(program, args);
    p.waitForFinished(120000);
    Outcome o;
    o.normalExit = p.exitStatus() == QProcess::NormalExit;
    o.exitCode = p.exitCode();
    o.out = p.readAllStandardOutput();
    o.err = QString::fromLocal8Bit(p.readAllStandardError());
    return o;
}

} // namespace

class MemoryLimitTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hugeFilesUnderALimit_data() {
        QTest::addColumn<QString>("file"); // the file made 3 GB long
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("args"); // FOLDER stands for the folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said"); // on standard output, or error when status is 1
        const QString scores = VERBANTO_SCORES;
        const QString lib = VERBANTO_LIB;
        QTest::newRow("scores listed")
            << "SCORES.VBT" << scores << QStringList{"list", "Ann", "--folder", "FOLDER"} << 0
            << " 03/15/96  SPANISH   Nouns         7       3       70%";
        QTest::newRow("names for the top ten")
            << "NAMES.VBT" << scores << QStringList{"top-ten", "--folder", "FOLDER"} << 1
            << "bytes long, more than a names file of 500000 names can be; it was not read.";
        QTest::newRow("library exported")
            << "SPANISH.DAT" << lib << QStringList{"export", "FOLDER/SPANISH.DAT", "nouns"} << 1
            << "larger than any library can be (at most 16777216 bytes); it was not read.";
        QTest::newRow("library imported")
            << "SPANISH.DAT" << lib
            << QStringList{"import", "FOLDER/SPANISH.DAT", "nouns", "FOLDER/in.csv"} << 1
            << "larger than any library can be (at most 16777216 bytes); it was not read.";
    }
    void hugeFilesUnderALimit() {
        QFETCH(QString, file);
        QFETCH(QString, tool);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, said);
        QTemporaryDir dir;
        const QString folder = dir.path();
        QVERIFY(put(QDir(folder).filePath("NAMES.VBT"), "NAMES.VBTAnn\x02"));
        const QByteArray record = scoreRecord("Ann", "03/15/96", "SPANISH", "NMSE", 7, 3);
        QVERIFY(put(ScoresFilePath(folder), "SCORES.VBT" + record));
        QVERIFY(
            put(QDir(folder).filePath("in.csv"), "English,Foreign\r\nthe boy,el ni\xC3\xB1o\r\n"));
        AppState state;
        state.Library.LibraryPath = QDir(folder).filePath("SPANISH.DAT");
        state.Library.Header.LanguageName = "Spanish";
        RealFileSystem fs;
        QVERIFY(CreateLibraryFile(state, fs, QDate(2026, 12, 16)).ok());
        // A noun, so that an export reads the library past its header.
        QCOMPARE(RunLibraryTool({"import", state.Library.LibraryPath, "nouns",
                                 QDir(folder).filePath("in.csv")},
                                fs, QDate(2026, 12, 16))
                     .status,
                 0);

        const QString path = QDir(folder).filePath(file);
        QVERIFY(sparse(path, slurp(path)));
        QCOMPARE(QFileInfo(path).size(), FileSize);
        const QByteArray before = head(path);
        for (QString& a : args)
            a.replace("FOLDER", folder);

        const Outcome o = runLimited(tool, args);
        QVERIFY2(o.normalExit, qPrintable(o.err));
        QVERIFY2(!o.err.contains("bad_alloc") && !o.err.contains("AddressSanitizer"),
                 qPrintable(o.err));
        QCOMPARE(o.exitCode, status);
        if (status == 0)
            QVERIFY2(o.out.contains(said.toUtf8()), o.out.constData());
        else
            QVERIFY2(o.err.contains(QDir::toNativeSeparators(path)) && o.err.contains(said),
                     qPrintable(o.err));
        QCOMPARE(QFileInfo(path).size(), FileSize);
        QCOMPARE(head(path), before);
    }
};

QTEST_GUILESS_MAIN(MemoryLimitTest)
#include "MemoryLimitTest.moc"
