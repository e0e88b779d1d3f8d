#pragma once

#include "base/FileSystem.h"
#include "base/LibraryData.h"

#include <QString>
#include <array>

namespace vb {

enum class BuilderModeKind { New, Edit };

// The open library: where it is, its header, and the texts of its language.
struct LibraryState {
    QString LibraryPath;
    // The file name without its extension, as chosen (for example SPANISH).
    QString LibraryName;
    LibraryHeader Header;
    // The current language profile's labels and keys.
    std::array<QString, 6> PersonLabels{};
    std::array<QString, 8> SpecialKeys{};
};

// The Settings menu's three check-mark pairs (the menu items show these) and
// the flashcard delay: they hold for the run.
struct SettingsState {
    bool MultipleChoice = true;   // else Fill in the Blank
    bool ForeignToEnglish = true; // else English to foreign
    bool NormalOrder = true;      // else Random Order
    // Seconds between two automatic flashcard steps, 1 to 60.
    int CardSeconds = 10;
};

// The options of the Settings menu's lower part, all off until the user
// turns them on; unlike the three pairs above they are remembered between
// runs (base/Options.h).
struct OptionsState {
    // Typed answers: letters compare without regard to case.
    bool IgnoreCapitals = false;
    // Typed answers: letters compare by their base letter.
    bool IgnoreAccents = false;
    // Typed answers: punctuation and the blanks around it do not count.
    bool IgnorePunctuation = false;
    // Typed answers: any one of the meanings a stored text lists is right.
    bool AcceptAnyMeaning = false;
    // Each new question or card whose foreign text is shown is spoken.
    bool SpeakForeignWords = false;
    // True once the remembered options have been read.
    bool Loaded = false;
};

// The library builder.
struct BuilderState {
    BuilderModeKind BuilderMode = BuilderModeKind::New;
    // The library as the builder read (or created) it; a save first checks
    // that nobody changed it since.
    FileFingerprint OpenedLibrary;
};

// Fixed texts and folders prepared at start-up.
struct ProgramState {
    QString AddLibraryPrompt;
    QString EditLibraryPrompt;
    QString ProgramTitle;
    QString ProgramVersion;
    QString ProgramDescription;
    // The manual, in the program's folder.
    QString HelpFile;
    // The working folder fixed at start-up: NAMES.VBT and SCORES.VBT live
    // here, whatever folder the file dialog makes current later.
    QString DataFolder;
};

// The one application-wide record. Owned by the application and passed by
// reference to every window and routine that needs it.
struct AppState {
    LibraryState Library;
    SettingsState Settings;
    OptionsState Options;
    BuilderState Builder;
    ProgramState Program;
};

// Fills the fixed texts and start-up values.
void PrepareStartupTexts(AppState& state);

} // namespace vb
