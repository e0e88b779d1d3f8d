#include "builder/BuilderCommands.h"

#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/Platform.h"
#include "base/Shell.h"
#include "builder/BuilderRules.h"
#include "builder/WordEditorWindow.h"
#include "dialogs/FileChoice.h"
#include "library/LibraryFile.h"
#include "library/LibraryWriter.h"
#include "widgets/SharedFiles.h"

namespace vb {

void AddNewLibrary(AppContext& ctx) {
    AppState& state = ctx.state;
    Platform& platform = ctx.platform;
    if (platform.messageBox(state.Program.AddLibraryPrompt, AddLibraryTitle, MsgIcon::Question,
                            MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    const Result<QString, BadLibraryName> typed =
        CheckNewLibraryName(platform.inputBox(LibraryNamePrompt, LibraryNameTitle, QString()));
    if (!typed && typed.error().kind == BadLibraryName::Missing) {
        platform.messageBox(NoLibraryCreatedMessage, QuittingBuilderTitle, MsgIcon::Question,
                            MsgButtons::Ok);
        return;
    }
    // Only a plain name of the current folder becomes a file; anything else
    // is refused before a file is touched, and the open library stays open.
    if (!typed) {
        platform.messageBox(typed.error().name + NotAValidFileNameSuffix, FileCreationErrorTitle,
                            MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    const QString path = *typed + QStringLiteral(".DAT");
    platform.setBusy(true);
    const Result<NewLibraryFile> file = OpenNewLibraryFile(platform.files(), path);
    platform.setBusy(false);
    if (!file) {
        platform.messageBox(LibraryNotCreatedText(path, file.error()), FileCreationErrorTitle,
                            MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    switch (*file) {
    case NewLibraryFile::Existing:
        state.Library.LibraryPath = path;
        platform.messageBox(LibraryExistsMessage, FileCreationErrorTitle, MsgIcon::Exclamation,
                            MsgButtons::Ok);
        SetMenusAfterBuilder(ctx.shell);
        return;
    case NewLibraryFile::Usable:
        break;
    }
    state.Library.LibraryPath = path;
    state.Builder.BuilderMode = BuilderModeKind::New;
    state.Library.Header.TotalCount = 0;
    state.Library.Header.NounCount = 0;
    state.Library.Header.VerbCount = 0;
    state.Library.Header.MiscCount = 0;
    state.Library.Header.ConjCount = 0;
    state.Library.Header.PhraseCount = 0;
    WordEditorWindow* window = WordEditorWindow::open(ctx, NewLibraryHelpTopic);
    window->showLanguageChoice();
}

void EditLibrary(AppContext& ctx) {
    AppState& state = ctx.state;
    Platform& platform = ctx.platform;
    if (platform.messageBox(state.Program.EditLibraryPrompt, EditLibraryTitle, MsgIcon::Question,
                            MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    // The builder window stands behind the file dialog.
    WordEditorWindow* window = WordEditorWindow::open(ctx, EditLibraryHelpTopic);
    const FileChoice choice =
        ChooseFile(platform, ctx.shell.mainWindow(), LibraryFileCaption, LibraryFileType);
    state.Library.LibraryPath = choice.path;
    if (state.Library.LibraryPath.size() < 4) {
        platform.messageBox(NoFileSelectedMessage, NoFileSelectedTitle, MsgIcon::Question,
                            MsgButtons::Ok);
        window->closeBuilder();
        return;
    }
    state.Builder.BuilderMode = BuilderModeKind::Edit;
    platform.setBusy(true);
    // Noted before the header is read: a change in between is caught at Save.
    NoteOpenedLibrary(state, platform.files());
    const HeaderResult header = ReadLibraryHeader(platform.files(), state.Library.LibraryPath);
    platform.setBusy(false);
    if (!header && header.error().kind == HeaderError::ReadError) {
        platform.messageBox(header.error().reason, FileLoadErrorTitle, MsgIcon::Exclamation,
                            MsgButtons::Ok);
        window->closeBuilder();
        return;
    }
    if (!header || !IsKnownLanguage(header->LanguageName)) {
        platform.messageBox(NotALibraryMessage, FileLoadErrorTitle, MsgIcon::Exclamation,
                            MsgButtons::Ok);
        window->closeBuilder();
        return;
    }
    state.Library.Header = *header;
    ctx.shell.applyLanguageProfile();
    ctx.shell.setLanguageCaption(state.Library.Header.LanguageName);
    window->showCategoryChoice();
}

bool SaveOpenedLibrary(AppContext& ctx, const CategoryEntries& entries) {
    AppState& state = ctx.state;
    Platform& platform = ctx.platform;
    // The library as the teacher last agreed to replace it: first as it was
    // read, then as it stood when the question was answered Yes.
    FileFingerprint expected = state.Builder.OpenedLibrary;
    for (;;) {
        const FileResult<GuardedSave> saved = RunOnSharedFiles(ctx, LibraryBuilderTitle, [&] {
            return SaveLibraryIfUnchanged(state, platform.files(), entries, expected);
        });
        if (!saved) {
            platform.messageBox(saved.error().busy ? LibraryNotSavedText(state.Library.LibraryPath)
                                                   : saved.error().message,
                                LibrarySaveErrorTitle, MsgIcon::Exclamation, MsgButtons::Ok);
            return false;
        }
        if (saved->saved)
            return true; // and the editor closes
        if (platform.messageBox(LibraryChangedQuestion(state.Library.LibraryPath),
                                LibraryBuilderTitle, MsgIcon::Question,
                                MsgButtons::YesNo) != MsgAnswer::Yes)
            return false;
        expected = saved->found;
        // Their version may have its sections elsewhere: the category goes
        // where its header says. Should it change again before the save,
        // the save finds it changed and asks again.
        if (const HeaderResult theirs =
                ReadLibraryHeader(platform.files(), state.Library.LibraryPath))
            state.Library.Header = *theirs;
    }
}

} // namespace vb
