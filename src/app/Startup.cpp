/*
 * Fills the start-up fields of the state and moves the process into its working folder, stopping
 * with a message at the first folder step that fails.
 */
#include "app/Startup.h"

#include "app/AppState.h"

#include <QDir>
#include <QFileInfo>

namespace vb {

QString PrepareStartup(AppState& state, const QString& programFolder,
                       const QString& workingFolder) {
    PrepareStartupTexts(state);
    state.CardSeconds = 10;

    QString folder = QDir::toNativeSeparators(programFolder);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    state.HelpFile = folder + QLatin1String(ManualFileName);

    const QString work = workingFolder.isEmpty() ? programFolder : workingFolder;
    // mkpath also creates missing parents; it fails when a plain file has that name.
    if (!QFileInfo(work).isDir() && !QDir().mkpath(work))
        return QStringLiteral("The working folder %1 could not be created.")
            .arg(QDir::toNativeSeparators(work));
    if (!QDir::setCurrent(work))
        return QStringLiteral("The working folder %1 could not be opened.")
            .arg(QDir::toNativeSeparators(work));
    // Read back after the change, so a relative folder is stored as an absolute path.
    state.DataFolder = QDir::currentPath();
    return {};
}

} // namespace vb
