#include "builder/BuilderCommands.h"

#include "app/AppContext.h"
#include "app/AppState.h"
#include "app/Platform.h"
#include "app/Shell.h"
#include "app/Startup.h"
#include "builder/BuilderRules.h"
#include "builder/frmForm5.h"
#include "dialogs/FileChoice.h"
#include "library/LibraryFile.h"

namespace vb {

void AddNewLibrary(AppContext& ctx) {
    AppState& state = ctx.state;
    Platform& platform = ctx.platform;
    if (platform.messageBox(state.AddLibraryPrompt, AddLibraryTitle, MsgIcon::Question,
                            MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    const NewLibraryName typed =
        CheckNewLibraryName(platform.inputBox(LibraryNamePrompt, LibraryNameTitle, QString()));
    if (typed.status == NewLibraryName::Missing) {
        platform.messageBox(NoLibraryCreatedMessage, QuittingBuilderTitle, MsgIcon::Question,
                            MsgButtons::Ok);
        return;
    }
    // Only a plain name of the current folder becomes a file; anything else
    // is refused before a file is touched, and the open library stays open.
    if (typed.status == NewLibraryName::Invalid) {
        platform.messageBox(typed.name + NotAValidFileNameSuffix, FileCreationErrorTitle,
                            MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    const QString path = typed.name + QStringLiteral(".DAT");
    QString error;
    platform.setBusy(true);
    const NewLibraryFile file = OpenNewLibraryFile(platform.files(), path, error);
    platform.setBusy(false);
    switch (file) {
    case NewLibraryFile::OpenFailed:
        platform.messageBox(path + QStringLiteral(" could not be created: ") + error,
                            FileCreationErrorTitle, MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    case NewLibraryFile::Existing:
        state.LibraryPath = path;
        platform.messageBox(LibraryExistsMessage, FileCreationErrorTitle, MsgIcon::Exclamation,
                            MsgButtons::Ok);
        SetMenusAfterBuilder(ctx.shell);
        return;
    case NewLibraryFile::Usable:
        break;
    }
    state.LibraryPath = path;
    state.BuilderMode = BuilderModeKind::New;
    state.TotalCount = 0;
    state.NounCount = 0;
    state.VerbCount = 0;
    state.MiscCount = 0;
    state.ConjCount = 0;
    state.PhraseCount = 0;
    frmForm5* window = frmForm5::open(ctx, NewLibraryHelpTopic);
    window->showLanguageChoice();
    state.QuestionNumber = 0;
}

void EditLibrary(AppContext& ctx) {
    AppState& state = ctx.state;
    Platform& platform = ctx.platform;
    if (platform.messageBox(state.EditLibraryPrompt, EditLibraryTitle, MsgIcon::Question,
                            MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // The builder window stands behind the file dialog.
    frmForm5* window = frmForm5::open(ctx, EditLibraryHelpTopic);
    const FileChoice choice =
        ChooseFile(platform, ctx.shell.mainWindow(), LibraryFileCaption, LibraryFileType);
    state.LibraryPath = choice.path;
    if (state.LibraryPath.size() < 4) {
        platform.messageBox(NoFileSelectedMessage, NoFileSelectedTitle, MsgIcon::Question,
                            MsgButtons::Ok);
        window->closeBuilder();
        return;
    }
    state.BuilderMode = BuilderModeKind::Edit;
    platform.setBusy(true);
    const HeaderResult header = ReadLibraryHeader(platform.files(), state.LibraryPath);
    platform.setBusy(false);
    if (header.status == HeaderResult::ReadError) {
        platform.messageBox(header.error, FileLoadErrorTitle, MsgIcon::Exclamation, MsgButtons::Ok);
        window->closeBuilder();
        return;
    }
    if (header.status != HeaderResult::Ok || !IsKnownLanguage(header.header.LanguageName)) {
        platform.messageBox(NotALibraryMessage, FileLoadErrorTitle, MsgIcon::Exclamation,
                            MsgButtons::Ok);
        window->closeBuilder();
        return;
    }
    state.LanguageName = header.header.LanguageName;
    ctx.shell.applyLanguageProfile();
    ctx.shell.setLanguageCaption(state.LanguageName);
    StoreHeader(state, header.header);
    state.QuestionNumber = 0;
    window->showCategoryChoice();
}

} // namespace vb
