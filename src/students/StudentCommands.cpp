/*
 * Carries out the student commands of the main window and the offer to save a score after a test.
 * Each one asks for what it needs, such as a student or a file name, then works on the data
 * folder, and on success opens a window or ends quietly. Most file work goes through
 * RunOnSharedFiles, whose busy failure means that the user gave up waiting for another computer;
 * other failures are shown in a message box. OfferToSaveScore stores the score first and the word
 * history after it.
 */
#include "students/StudentCommands.h"

#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/Platform.h"
#include "base/Shell.h"
#include "history/ReviewsFile.h"
#include "history/SessionReviews.h"
#include "practice/Session.h"
#include "students/NamesEditorWindow.h"
#include "students/NamesFile.h"
#include "students/ProgressChartWindow.h"
#include "students/ScoreProgress.h"
#include "students/ScoreReport.h"
#include "students/ScoresExport.h"
#include "students/ScoresFile.h"
#include "students/ScoresWindow.h"
#include "students/StudentNameDialog.h"
#include "students/StudentWidgets.h"
#include "students/TopTenWindow.h"
#include "widgets/Widgets.h"

#include <QDir>
#include <QPointer>

namespace vb {

namespace {

const QString NamesTitle = QStringLiteral("Student Names");
const QString ScoresTitle = QStringLiteral("Test Scores");

void ShowError(AppContext& ctx, const QString& text, const QString& title) {
    ctx.platform.messageBox(text, title, MsgIcon::Critical, MsgButtons::Ok);
}

} // namespace

std::optional<QString> ChooseStudent(AppContext& ctx, bool allowAdd) {
    StudentNameDialog dialog(ctx, ctx.shell.mainWindow());
    // A list that cannot be loaded gives the same empty result as a dialog left without a choice,
    // so callers simply stop in both cases.
    if (!dialog.load())
        return std::nullopt;
    dialog.setAddAllowed(allowAdd);
    ctx.platform.runModal(dialog);
    dialog.setAddAllowed(true);
    if (dialog.chosenName().isEmpty())
        return std::nullopt;
    return dialog.chosenName();
}

void OpenNamesEditor(AppContext& ctx) {
    QWidget* main = ctx.shell.mainWindow();
    // One editor at a time: a second command brings the open one forward,
    // its unsaved changes and deleted name kept.
    for (auto* open :
         main->findChildren<NamesEditorWindow*>(QString(), Qt::FindDirectChildrenOnly)) {
        // An editor that is no longer visible is passed over, and a new one is opened instead.
        if (open->isVisible()) {
            open->raise();
            open->activateWindow();
            return;
        }
    }
    // The names file gets its header before the editor is created, so that a failure here leaves
    // no window to clean up.
    const FileStatus header = RunOnSharedFiles(ctx, NamesTitle, [&ctx] {
        return EnsureNamesHeader(ctx.platform.files(), ctx.state.Program.DataFolder, 5);
    });
    if (!header) {
        // No second message for a busy file: the user has already cancelled the wait.
        if (!header.error().busy)
            ShowError(ctx, header.error().message, NamesTitle);
        return;
    }
    // Owned by the main window, deleted when it closes.
    QPointer<NamesEditorWindow> dialog = new NamesEditorWindow(ctx, main);
    if (!dialog->load()) {
        // The editor was never shown, so no closing would delete it. The QPointer turns null if
        // the editor is already gone, and deleting null does nothing.
        delete dialog;
        return;
    }
    dialog->show();
}

void ViewTestScores(AppContext& ctx) {
    const std::optional<QString> student = ChooseStudent(ctx, false);
    if (!student)
        return;
    const FileResult<StudentScores> scores = RunOnSharedFiles(ctx, ScoresTitle, [&] {
        return ReadStudentScores(ctx.platform.files(), ctx.state.Program.DataFolder, *student);
    });
    if (!scores) {
        if (!scores.error().busy)
            ShowError(ctx, scores.error().message, ScoresTitle);
        return;
    }
    // A file no longer than its header holds no records, so no window is opened. For a student
    // without records in a longer file, the window opens with an empty list.
    if (scores->length <= ScoresHeaderSize)
        return;
    // Every early return lies above this line. One added below it would leave the menus disabled,
    // since only the window's Quit enables them again.
    DisableMainMenus(ctx.shell);
    auto* window = new ScoresWindow(ctx, *student, scores->listing);
    OpenChildWindow(ctx.shell, window);
}

void ShowTopTen(AppContext& ctx) {
    const QString title = QStringLiteral("Top Ten Students");
    const FileResult<TopTen> top = RunOnSharedFiles(ctx, title, [&ctx] {
        return ComputeTopTen(ctx.platform.files(), ctx.state.Program.DataFolder);
    });
    if (!top) {
        if (!top.error().busy)
            ShowError(ctx, top.error().message, title);
        return;
    }
    // This window can live on the stack because runModal returns only after it has been closed.
    TopTenWindow dialog(TopTenLines(*top), ctx.shell.mainWindow());
    ctx.platform.runModal(dialog);
}

void ShowProgress(AppContext& ctx) {
    const QString title = QStringLiteral("Progress Chart");
    const std::optional<QString> student = ChooseStudent(ctx, false);
    if (!student)
        return;
    ctx.platform.setBusy(true);
    // Read directly and not through RunOnSharedFiles, so nobody has been asked about waiting, and
    // a busy failure is shown like any other.
    const FileResult<StudentProgress> read =
        ReadStudentProgress(ctx.platform.files(), ctx.state.Program.DataFolder, *student);
    ctx.platform.setBusy(false);
    if (!read) {
        ShowError(ctx, read.error().message, title);
        return;
    }
    const StudentProgress& progress = *read;
    if (progress.tests.isEmpty()) {
        ctx.platform.messageBox(QStringLiteral("%1 has no saved scores yet.").arg(*student), title,
                                MsgIcon::Information, MsgButtons::Ok);
        return;
    }
    // Owned by the main window and closed with it; deleted once closed.
    auto* window = new ProgressChartWindow(ctx, *student, progress, ctx.shell.mainWindow());
    CentreOnScreen(window);
    window->show();
}

void ExportScores(AppContext& ctx) {
    const QString title = QStringLiteral("Export Scores");
    const QString folder = ctx.state.Program.DataFolder;
    const QString chosen =
        ctx.platform.saveFileName(title, QDir(folder).filePath(QStringLiteral("SCORES.csv")),
                                  QStringLiteral("CSV files (*.csv)"));
    if (chosen.isEmpty())
        return;
    // Set only after the file dialog is done, and cleared before any message, so that the user
    // never answers a dialog in the busy state.
    ctx.platform.setBusy(true);
    const Status written = ExportScoresCsv(ctx.platform.files(), folder,
                                           WithDefaultSuffix(chosen, QStringLiteral("csv")));
    ctx.platform.setBusy(false);
    if (!written)
        ShowError(ctx, written.error(), title);
}

void OfferToSaveScore(AppContext& ctx, const SessionResult& result) {
    if (ctx.platform.messageBox(QStringLiteral("Do You wish to save this test score?"),
                                QStringLiteral("Save Test Score"), MsgIcon::Question,
                                MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    const std::optional<QString> student = ChooseStudent(ctx, true);
    if (!student)
        return;
    // The result is const and its score does not yet carry the chosen name, so the name is set on
    // a copy.
    ScoreRecord score = result.score;
    score.RecordName = *student;
    const QString title = QStringLiteral("Save Test Score");
    FileSystem& fs = ctx.platform.files();
    const QString folder = ctx.state.Program.DataFolder;
    const FileStatus saved = RunOnSharedFiles(
        ctx, title, [&fs, &folder, &score] { return SaveScore(fs, folder, score); });
    // Nothing was stored in this case, and the score exists only in memory, so its text is shown
    // instead of an error.
    if (!saved && saved.error().busy) {
        // Cancelled while another computer held the file: the student can
        // write the score down.
        ctx.platform.messageBox(UnsavedScoreText(score), title, MsgIcon::Exclamation,
                                MsgButtons::Ok);
        return;
    }
    if (!saved) {
        ShowError(ctx, saved.error().message, title);
        return;
    }
    // The answers go to the history only with a saved score, so that the
    // two never tell different stories of a test.
    if (!KeepsHistories(fs, folder))
        return;
    // The time of day comes as seconds since midnight: 3661 gives 01:01:01. One time stamp is
    // passed for all the answers of the test.
    const QDateTime now(ctx.platform.today(),
                        QTime(0, 0).addSecs(ctx.platform.secondsSinceMidnight()));
    const QList<ReviewRecord> answers = SessionReviewRecords(result, *student, now);
    const FileStatus kept = RunOnSharedFiles(
        ctx, title, [&fs, &folder, &answers] { return AppendReviews(fs, folder, answers); });
    // The score is already stored and stays so. Unlike elsewhere, a busy file is reported too,
    // because the user would otherwise not learn that the score was saved without its history.
    if (!kept)
        ctx.platform.messageBox(
            QStringLiteral("The word history of this test was not saved: %1")
                .arg(kept.error().busy ? QStringLiteral("%1 was in use on another computer.")
                                             .arg(QDir::toNativeSeparators(ReviewsFilePath(folder)))
                                       : kept.error().message),
            title, MsgIcon::Exclamation, MsgButtons::Ok);
}

} // namespace vb
