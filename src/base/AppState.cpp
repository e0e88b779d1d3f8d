/*
 * Writes the prompts, program texts and card delay into the shared AppState in one pass, reading
 * nothing from it and leaving HelpFile and DataFolder for others to set.
 */
#include "base/AppState.h"

#include "Version.h"

namespace vb {

namespace {
const QString NewLine = QStringLiteral("\r\n");
const QString Quote = QStringLiteral("\"");
} // namespace

void PrepareStartupTexts(AppState& state) {
    // Both prompts quote the wording of the Build menu and its entries, so a renamed entry needs
    // its text changed here too.
    state.Program.AddLibraryPrompt =
        QStringLiteral("This is the Verbanto Library Builder.  If you choose ") + Quote +
        QStringLiteral("Yes") + Quote +
        QStringLiteral(" below, you can create a new library file consisting of your own choice "
                       "of words and phrases.  If you wish instead to edit an existing library "
                       "file, select ") +
        Quote + QStringLiteral("No") + Quote + QStringLiteral(" below and choose ") + Quote +
        QStringLiteral("Edit a Library") + Quote + QStringLiteral(" from the ") + Quote +
        QStringLiteral("Build") + Quote + QStringLiteral(" menu.") + NewLine + NewLine +
        QStringLiteral("Do you wish to add a new library file?");
    state.Program.EditLibraryPrompt =
        QStringLiteral("This is the Verbanto Library Builder.  If you choose ") + Quote +
        QStringLiteral("Yes") + Quote +
        QStringLiteral(" below, you can edit an existing library file.   If you wish instead to "
                       "create a new library file, select ") +
        Quote + QStringLiteral("No") + Quote + QStringLiteral(" below and choose ") + Quote +
        QStringLiteral("Add a New Library") + Quote + QStringLiteral(" from the ") + Quote +
        QStringLiteral("Build") + Quote + QStringLiteral(" menu.") + NewLine + NewLine +
        QStringLiteral("Do you wish to edit a library file?");
    state.Program.ProgramTitle = QStringLiteral("Verbanto Language Tutor");
    // QStringLiteral works on its argument at compile time, so the macro must expand to a string
    // literal, not a number.
    state.Program.ProgramVersion = QStringLiteral(VERBANTO_VERSION_MAJOR_MINOR);
    state.Program.ProgramDescription =
        QStringLiteral("The Verbanto Language Tutor is a vocabulary learning system currently "
                       "available for Spanish, French, German and Italian.");
    // Equals the default in SettingsState, so a fresh record keeps its value, while a later call
    // would put a chosen delay back to 10.
    state.Settings.CardSeconds = 10;
}

} // namespace vb
