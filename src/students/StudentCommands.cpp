#include "students/StudentCommands.h"

#include "app/AppContext.h"
#include "app/AppState.h"
#include "app/Platform.h"
#include "app/Shell.h"
#include "students/ScoreReport.h"
#include "students/StudentFiles.h"
#include "students/frmAddName.h"
#include "students/frmForm4.h"
#include "students/frmGetName.h"
#include "students/frmTopTen.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace vb {

namespace {

const QString NamesTitle = QStringLiteral("Student Names");
const QString ScoresTitle = QStringLiteral("Test Scores");

void ShowError(AppContext& ctx, const QString& text, const QString& title) {
    ctx.platform.messageBox(text, title, MsgIcon::Critical, MsgButtons::Ok);
}

} // namespace

bool ChooseStudent(AppContext& ctx, bool allowAdd) {
    frmGetName dialog(ctx, ctx.shell.mainWindow());
    if (!dialog.load())
        return false;
    dialog.setAddAllowed(allowAdd);
    ctx.platform.runModal(dialog);
    dialog.setAddAllowed(true);
    return !ctx.state.StudentName.isEmpty();
}

void OpenNamesEditor(AppContext& ctx) {
    QWidget* main = ctx.shell.mainWindow();
    // One editor at a time: a second command brings the open one forward,
    // its unsaved changes and deleted name kept.
    for (auto* open : main->findChildren<frmAddName*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (open->isVisible()) {
            open->raise();
            open->activateWindow();
            return;
        }
    }
    ctx.platform.setBusy(true);
    const QString error = EnsureNamesHeader(ctx.platform.files(), ctx.state.DataFolder, 5);
    ctx.platform.setBusy(false);
    if (!error.isEmpty()) {
        ShowError(ctx, error, NamesTitle);
        return;
    }
    // Owned by the main window, deleted when it closes.
    QPointer<frmAddName> dialog = new frmAddName(ctx, main);
    dialog->DeletedName.clear();
    if (!dialog->load()) {
        delete dialog;
        return;
    }
    dialog->show();
}

void ViewTestScores(AppContext& ctx) {
    if (!ChooseStudent(ctx, false))
        return;
    QList<ScoreRecord> records;
    qint64 length = 0;
    ctx.platform.setBusy(true);
    const QString error =
        ReadScoreRecords(ctx.platform.files(), ctx.state.DataFolder, true, records, length);
    ctx.platform.setBusy(false);
    if (!error.isEmpty()) {
        ShowError(ctx, error, ScoresTitle);
        return;
    }
    if (length <= ScoresHeaderSize)
        return;
    const ScoreListing listing = BuildScoreListing(records, ctx.state.StudentName);
    DisableMainMenus(ctx.shell);
    auto* window = new frmForm4(ctx, ctx.state.StudentName, listing);
    QMdiSubWindow* sub = ctx.shell.workspace()->addSubWindow(
        window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->showMaximized();
}

void ShowTopTen(AppContext& ctx) {
    int count = 0;
    ctx.platform.setBusy(true);
    const QString error = ComputeTopTen(ctx.state, ctx.platform.files(), count);
    ctx.platform.setBusy(false);
    if (!error.isEmpty()) {
        ShowError(ctx, error, QStringLiteral("Top Ten Students"));
        return;
    }
    frmTopTen dialog(TopTenLines(ctx.state, count), ctx.shell.mainWindow());
    ctx.platform.runModal(dialog);
}

void OfferToSaveScore(AppContext& ctx) {
    if (ctx.platform.messageBox(QStringLiteral("Do You wish to save this test score?"),
                                QStringLiteral("Save Test Score"), MsgIcon::Question,
                                MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    if (!ChooseStudent(ctx, true))
        return;
    ctx.platform.setBusy(true);
    const QString error = SaveScore(ctx.state, ctx.platform.files(), ctx.platform.today());
    ctx.platform.setBusy(false);
    if (!error.isEmpty())
        ShowError(ctx, error, QStringLiteral("Save Test Score"));
}

} // namespace vb
