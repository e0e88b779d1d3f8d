/*
 * Fills the start-up state and makes the working folder the current one, stopping at the first
 * step that fails; the texts, delay and manual path are set by then, DataFolder is not.
 */
#include "base/Startup.h"

#include "base/AppState.h"
#include "base/HelpTopics.h"

#include <QDir>
#include <QFileInfo>

namespace vb {

Status PrepareStartup(AppState& state, const QString& programFolder, const QString& workingFolder) {
    PrepareStartupTexts(state);
    state.Settings.CardSeconds = 10;

    QString folder = QDir::toNativeSeparators(programFolder);
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    state.Program.HelpFile = folder + QLatin1String(ManualFileName);

    const QString work = workingFolder.isEmpty() ? programFolder : workingFolder;
    if (!QFileInfo(work).isDir() && !QDir().mkpath(work))
        return Failure{QStringLiteral("The working folder %1 could not be created.")
                           .arg(QDir::toNativeSeparators(work))};
    if (!QDir::setCurrent(work))
        return Failure{QStringLiteral("The working folder %1 could not be opened.")
                           .arg(QDir::toNativeSeparators(work))};
    // Read back after the change of folder, so it is an absolute path even when a relative one was
    // given.
    state.Program.DataFolder = QDir::currentPath();
    return {};
}

} // namespace vb
