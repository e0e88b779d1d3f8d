/*
 * Checks what PrepareStartup leaves behind: the current folder, the data folder, the path of the
 * manual, the program's title and version, and settings at their defaults. Without a working
 * folder the program's own folder is used. The current folder belongs to the whole process, so
 * init() and cleanup() save and restore it around each test.
 */
#include "base/Startup.h"
#include "ResultText.h"
#include "base/AppState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;

class StartupTest : public QObject {
    Q_OBJECT
    QString startDir_;
private Q_SLOTS:
    void init() { startDir_ = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(startDir_); }

    void programFolderBecomesCurrent() {
        QTemporaryDir program;
        AppState state;
        // A value other than the default, so that the 10 expected below proves the settings were
        // reset.
        state.Settings.CardSeconds = 3;
        QCOMPARE(errorText(PrepareStartup(state, program.path())), QString());
        // The system reports the current folder with symbolic links resolved, so the expected path
        // is resolved too.
        QCOMPARE(QDir::currentPath(), QDir(program.path()).canonicalPath());
        QCOMPARE(state.Program.DataFolder, QDir::currentPath());
        QCOMPARE(state.Program.HelpFile,
                 QDir::toNativeSeparators(program.path() + "/verblang.hlp"));
        QCOMPARE(state.Settings.CardSeconds, 10);
        QCOMPARE(state.Program.ProgramTitle, QString("Verbanto Language Tutor"));
        QCOMPARE(state.Program.ProgramVersion, QString("4.3"));
        QVERIFY(state.Library.LibraryPath.isEmpty());
    }

    void workingFolderIsCreatedAndMadeCurrent() {
        QTemporaryDir program;
        QTemporaryDir home;
        const QString work = home.filePath("share/verbanto");
        AppState state;
        QCOMPARE(errorText(PrepareStartup(state, program.path(), work)), QString());
        QCOMPARE(QDir::currentPath(), QDir(work).canonicalPath());
        QCOMPARE(state.Program.DataFolder, QDir::currentPath());
        // The manual stays in the program's folder.
        QCOMPARE(state.Program.HelpFile,
                 QDir::toNativeSeparators(program.path() + "/verblang.hlp"));
    }

    void unusableWorkingFolderIsReported() {
        QTemporaryDir program;
        QTemporaryDir home;
        const QString file = home.filePath("plain-file");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        AppState state;
        const QString problem = errorText(PrepareStartup(state, program.path(), file));
        QVERIFY(problem.contains(QDir::toNativeSeparators(file)));
        // A failed start must change nothing: the current folder stays and no data folder is
        // recorded.
        QCOMPARE(QDir::currentPath(), startDir_);
        QVERIFY(state.Program.DataFolder.isEmpty());
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "StartupTest.moc"
