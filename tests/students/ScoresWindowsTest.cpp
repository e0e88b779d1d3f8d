/*
 * Drives the score commands of the File menu, the scores window and the top ten through a scripted
 * platform and checks what the user would see and what lands on disk. A test first queues its
 * answers for the dialogs, then calls the command, then looks at the recorded dialogs and
 * messages, the open windows and the files. The answers must be queued beforehand, because the
 * dialogs run inside the command; without one a dialog counts as cancelled. The last test compares
 * the text of the windows with the output of the command line tool for the same folder.
 */
#include "FakeShell.h"
#include "FaultFileSystem.h"
#include "ScriptedPlatform.h"
#include "StudentDialogs.h"
#include "TestFiles.h"
#include "WidgetTest.h"
#include "base/AppContext.h"
#include "base/AppState.h"
#include "students/ProgressChart.h"
#include "students/ProgressChartWindow.h"
#include "students/ScoreProgress.h"
#include "students/ScoresExport.h"
#include "students/ScoresFile.h"
#include "students/ScoresTool.h"
#include "students/StudentCommands.h"

#include <QDialog>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

// The code and the library vary here, since the chart separates the kinds of test and its point
// texts name the library.
QByteArray record(const QByteArray& name, const QByteArray& date, const QByteArray& code,
                  int correct, int wrong, const QByteArray& library = "SPANISH") {
    return scoreRecord(name, date, library, code, correct, wrong);
}

// Nine bytes of header, then each name closed by the byte 2.
QByteArray namesFile(const QList<QByteArray>& names) {
    QByteArray file("NAMES.VBT");
    for (const QByteArray& n : names)
        file += n + '\x02';
    return file;
}

// Ann's tests, not saved in date order, among others'.
const QByteArray Scores =
    QByteArray("SCORES.VBT") + record("Ann", "03/15/04", "NMSE", 8, 2) +
    record("Bob", "01/01/98", "VFSE", 5, 0) + record("Ann", "12/31/99", "VFSE", 5, 5, "FRENCH") +
    record("D E L", "01/01/97", "NMSE", 9, 9) + record("Ann", "01/02/00", "NFES", 3, 1) +
    record("Cid", "02/02/02", "PMSE", 0, 4) + "torn";

// A modal dialog script: chooses the student in StudentNameDialog.
std::function<int(QDialog&)> choose(const QString& name) {
    // The name is captured by value, because the script runs later, when the command opens its
    // dialog and the argument of choose() may be gone.
    return [name](QDialog& d) {
        auto* list = named<QListWidget>(&d, "List1");
        const auto items = list->findItems(name, Qt::MatchExactly);
        // If the name is not in the list, the selection stays as the dialog set it and the button
        // is clicked all the same. A test must therefore have its student in the names file.
        if (!items.isEmpty())
            list->setCurrentItem(items.first());
        clickNamed(&d, "cmdSelect");
        return d.result();
    };
}

} // namespace

// The folder, the shell, the platform and the context used below come from StudentWindowsFixture,
// between its setUp() and tearDown().
class ScoresWindowsTest : public QObject, private StudentWindowsFixture {
    Q_OBJECT

    QString scoresPath() const { return ScoresFilePath(dir->path()); }

    // The open progress windows.
    QList<ProgressChartWindow*> progressWindows() const {
        // A closed window can remain a child of the shell until its deferred deletion has run, so
        // only visible ones count as open.
        QList<ProgressChartWindow*> open;
        for (auto* w : shell->findChildren<ProgressChartWindow*>())
            if (w->isVisible())
                open.append(w);
        return open;
    }

    // Returns null when no window is open, and also when there is more than one, so a test that
    // gets a window knows it is the only one.
    ProgressChartWindow* openProgress(const QString& student) {
        platform->dialogScripts.append(choose(student));
        ShowProgress(*ctx);
        const auto open = progressWindows();
        return open.size() == 1 ? open.first() : nullptr;
    }

private Q_SLOTS:
    // Runs before each test and each data row. setUp() has to come first, as the files go into the
    // fixture's folder. Dee is a student without any record in Scores.
    void init() {
        setUp();
        QVERIFY(put(NamesFilePath(dir->path()), namesFile({"Ann", "Bob", "Cid", "Dee"})));
        QVERIFY(put(scoresPath(), Scores));
    }
    void cleanup() { tearDown(); }

    // --- File > Export Scores ---

    void exportWritesTheChosenFile() {
        // The chosen name has no extension; the file checked below is "class 4b.csv", so the
        // command has to add it.
        platform->saveAnswers = {dir->filePath("class 4b")};
        ExportScores(*ctx);
        QCOMPARE(platform->saveDialogs.size(), 1);
        QCOMPARE(platform->saveDialogs[0].caption, QString("Export Scores"));
        QCOMPARE(platform->saveDialogs[0].defaultPath, dir->filePath("SCORES.csv"));
        QCOMPARE(platform->saveDialogs[0].filter, QString("CSV files (*.csv)"));
        QVERIFY(platform->messages.isEmpty());
        // The same bytes as the tool writes to a file: the UTF-8 byte order mark, then the CSV.
        QCOMPARE(slurp(dir->filePath("class 4b.csv")),
                 "\xEF\xBB\xBF" + ScoresCsv(ParseScoreRecords(Scores), false));
        QCOMPARE(slurp(scoresPath()), Scores);
        QVERIFY(!platform->busy);
    }

    void exportCancelledWritesNothing() {
        ExportScores(*ctx); // no answer queued: cancelled
        QCOMPARE(platform->saveDialogs.size(), 1);
        QVERIFY(platform->messages.isEmpty());
        // The two files from init() and nothing else, so a cancelled export leaves no temporary
        // file behind either.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files),
                 (QStringList{"NAMES.VBT", "SCORES.VBT"}));
    }

    void exportFailureShown() {
        RealFileSystem real;
        FaultFileSystem failing(real);
        failing.failAt = 6; // the rename over the old file
        platform->fileSystem = &failing;
        const QString path = dir->filePath("SCORES.csv");
        QVERIFY(put(path, "old"));
        platform->saveAnswers = {path};
        ExportScores(*ctx);
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->messages[0].title, QString("Export Scores"));
        QCOMPARE(platform->messages[0].icon, MsgIcon::Critical);
        QVERIFY2(platform->messages[0].text.endsWith(QDir::toNativeSeparators(path) +
                                                     " was not changed."),
                 qPrintable(platform->messages[0].text));
        // The new contents go to another file first and replace the old one only by the rename. As
        // that step fails, the old file must be complete.
        QCOMPARE(slurp(path), QByteArray("old"));
    }

    // --- File > Progress Chart ---

    void progressWindow() {
        ProgressChartWindow* window = openProgress("Ann");
        QVERIFY(window);
        QCOMPARE(platform->modalDialogs, QStringList{"frmGetName"});
        QVERIFY(platform->messages.isEmpty());
        QCOMPARE(window->objectName(), QString("frmProgress"));
        QCOMPARE(window->windowTitle(), QString("Progress of Ann"));
        // A window of its own that still has the shell as its parent, which is how
        // progressWindows() finds it.
        QVERIFY(window->isWindow());
        QCOMPARE(window->parentWidget(), shell.get());
        QCOMPARE(named<QPushButton>(window, "cmdSavePicture")->text(),
                 QString("Save as &Picture..."));
        QCOMPARE(named<QPushButton>(window, "cmdClose")->text(), QString("&Close"));
        auto* label = named<QLabel>(window, "lblPoint");
        QCOMPARE(label->text(),
                 QString("Point at a test to see its date, library, kind of test and score."));
        // The chart leaves the menus and the workspace alone.
        QVERIFY(shell->allMenusEnabled());
        QVERIFY(shell->workspace()->subWindowList().isEmpty());

        // The mouse over a point tells its test; off the points, the hint.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        auto* chart = named<ProgressChart>(window, "picChart");
        QVERIFY(chart);
        // Nouns: 01/02/00 (the second test in date order), then 03/15/04.
        const QPoint second = chart->pointPosition(0, 0).toPoint();
        QTest::mouseMove(chart, second);
        // The label changes only when the mouse event has been handled, so the comparison is
        // repeated until it holds or the time runs out. 3 right of 3 + 1 gives the 75%.
        QTRY_COMPARE(
            label->text(),
            QString("01/02/00  SPANISH\nNouns, Fill in the Blank\n75%  (3 right, 1 wrong)"));
        // Three pixels off in both directions still hits the point, so the mouse need not meet it
        // exactly.
        QCOMPARE(chart->textAt(second + QPoint(3, -3)), label->text());
        const QPoint verbs = chart->pointPosition(1, 0).toPoint();
        // The two-digit years must be read as 1999 and 2000. Compared as plain numbers, 99 would
        // put this point on the right.
        QVERIFY(verbs.x() < second.x()); // 12/31/99 stands left of 01/02/00
        QTest::mouseMove(chart, verbs);
        QTRY_COMPARE(
            label->text(),
            QString("12/31/99  FRENCH\nVerbs, Fill in the Blank\n50%  (5 right, 5 wrong)"));
        QTest::mouseMove(chart, QPoint(2, 2));
        QTRY_COMPARE(label->text(), ProgressChartWindow::pointHint());

        QVERIFY(clickNamed(window, "cmdClose"));
        // Carries out the deletion that closing the window leaves pending, before the windows are
        // counted again.
        flushDeletes();
        QVERIFY(progressWindows().isEmpty());
        QCOMPARE(slurp(scoresPath()), Scores);
    }

    void noScoresNoWindow_data() {
        QTest::addColumn<QString>("student");
        QTest::addColumn<QByteArray>("scores");
        QTest::newRow("no record") << "Dee" << Scores;
        QTest::newRow("another case") << "ann" << Scores;
        QTest::newRow("header alone") << "Ann" << QByteArray("SCORES.VBT");
        QTest::newRow("no scores file") << "Ann" << QByteArray();
    }
    void noScoresNoWindow() {
        QFETCH(QString, student);
        QFETCH(QByteArray, scores);
        // A row with empty scores stands for a missing file, so the one written by init() is
        // removed.
        if (scores.isEmpty())
            QVERIFY(QFile::remove(scoresPath()));
        else
            QVERIFY(put(scoresPath(), scores));
        // The names file gets just this student. Otherwise the row with "ann" could not choose
        // that name, since the list would hold only "Ann".
        QVERIFY(put(NamesFilePath(dir->path()), namesFile({student.toLatin1()})));
        QVERIFY(!openProgress(student));
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->messages[0].text, student + " has no saved scores yet.");
        QCOMPARE(platform->messages[0].title, QString("Progress Chart"));
        QCOMPARE(platform->messages[0].icon, MsgIcon::Information);
        QCOMPARE(platform->messages[0].buttons, MsgButtons::Ok);
        // Looking for scores must not create the file: it exists afterwards only if the row
        // supplied it.
        QCOMPARE(QFile::exists(scoresPath()), !scores.isEmpty());
    }

    void progressCancelled() {
        ShowProgress(*ctx); // StudentNameDialog unscripted: cancelled
        QCOMPARE(platform->modalDialogs, QStringList{"frmGetName"});
        QVERIFY(platform->messages.isEmpty());
        QVERIFY(progressWindows().isEmpty());
    }

    void savePicture() {
        ProgressChartWindow* window = openProgress("Ann");
        QVERIFY(window);
        platform->saveAnswers = {dir->filePath("ann")};
        QVERIFY(clickNamed(window, "cmdSavePicture"));
        QCOMPARE(platform->saveDialogs.size(), 1);
        QCOMPARE(platform->saveDialogs[0].caption, QString("Save as Picture"));
        QCOMPARE(platform->saveDialogs[0].defaultPath, dir->filePath("Progress of Ann.png"));
        QCOMPARE(platform->saveDialogs[0].filter, QString("PNG images (*.png)"));
        QVERIFY(platform->messages.isEmpty());
        // Chosen as "ann" and written as "ann.png", so the extension is added here as well.
        const QByteArray png = slurp(dir->filePath("ann.png"));
        QVERIFY(png.startsWith("\x89PNG\r\n"));
        QImage picture;
        // The signature alone would also pass for a broken file; decoding proves that the picture
        // is whole and gives its size.
        QVERIFY(picture.loadFromData(png, "PNG"));
        QCOMPARE(picture.size(), QSize(1000, 600));
        // QDir's default order ignores case, so ann.png stands before NAMES.VBT.
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files),
                 (QStringList{"ann.png", "NAMES.VBT", "SCORES.VBT"}));

        // Cancelled: nothing written, nothing said.
        QVERIFY(QFile::remove(dir->filePath("ann.png")));
        // The one queued answer was used up by the first click, so this dialog is cancelled. The
        // picture was removed before, so a file written by mistake would show in the folder.
        QVERIFY(clickNamed(window, "cmdSavePicture"));
        QCOMPARE(platform->saveDialogs.size(), 2);
        QVERIFY(platform->messages.isEmpty());
        QCOMPARE(QDir(dir->path()).entryList(QDir::Files),
                 (QStringList{"NAMES.VBT", "SCORES.VBT"}));

        // A failed write is shown; the old picture stays.
        QVERIFY(put(dir->filePath("ann.png"), "old"));
        RealFileSystem real;
        FaultFileSystem failing(real);
        // The fault comes before the existing picture is touched, so "old" must survive.
        failing.failAt = 2; // the write of the temporary file
        platform->fileSystem = &failing;
        platform->saveAnswers = {dir->filePath("ann.png")};
        QVERIFY(clickNamed(window, "cmdSavePicture"));
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->messages[0].title, QString("Save as Picture"));
        QCOMPARE(platform->messages[0].icon, MsgIcon::Critical);
        QVERIFY2(
            platform->messages[0].text.startsWith(
                "Could not write " + QDir::toNativeSeparators(dir->filePath("ann.png")) + ": "),
            qPrintable(platform->messages[0].text));
        QCOMPARE(slurp(dir->filePath("ann.png")), QByteArray("old"));
        // failing is a local object of this test, so the platform lets go of it before it is
        // destroyed.
        platform->fileSystem = nullptr;
    }

    // --- verbanto-scores prints what the windows show ---

    void toolPrintsTheWindowsLines() {
        platform->dialogScripts.append(choose("Ann"));
        ViewTestScores(*ctx);
        // The scores open as a subwindow of the workspace, unlike the progress chart.
        const auto subs = shell->workspace()->subWindowList();
        QCOMPARE(subs.size(), 1);
        QWidget* scores = subs[0]->widget();
        // The window keeps the totals in a label below the list, while the tool prints them as its
        // last line, so they are joined here in that order.
        const QString shown =
            (listTexts(scores) + QStringList{named<QLabel>(scores, "Label8")->text()}).join('\n') +
            '\n';
        RealFileSystem fs;
        // The default folder is left empty, so the tool depends on --folder to read the same files
        // as the window.
        ToolResult r = RunScoresTool({"list", "Ann", "--folder", dir->path()}, fs, QString());
        QCOMPARE(r.status, 0);
        QCOMPARE(QString::fromUtf8(r.out), shown);

        QStringList topTen;
        // The lines are read while the dialog is open, as its widgets cannot be counted on
        // afterwards. topTen may be captured by reference, since ShowTopTen runs the script before
        // it returns.
        platform->dialogScripts.append([&](QDialog& d) {
            topTen = listTexts(&d);
            clickNamed(&d, "Command1");
            return d.result();
        });
        ShowTopTen(*ctx);
        // The blank first line and the four students of the names file, Dee included though she
        // has no scores. The count also keeps an empty list from passing as equal.
        QCOMPARE(topTen.size(), 5);
        r = RunScoresTool({"top-ten", "--folder", dir->path()}, fs, QString());
        QCOMPARE(QString::fromUtf8(r.out), topTen.join('\n') + '\n');
    }
};

// These tests create widgets and so need a full QApplication, which QTEST_MAIN sets up.
QTEST_MAIN(ScoresWindowsTest)
#include "ScoresWindowsTest.moc"
