#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace vb {

// One entry of a word category: the English text first, the foreign text second.
struct WordPair {
    QString English;
    QString Foreign;
    bool operator==(const WordPair&) const = default;
};

// One verb of the conjugation category: the infinitive and its six
// present-tense forms (first, second, third person singular, then plural).
struct ConjugationEntry {
    QString Infinitive;
    std::array<QString, 6> Forms;

    // Text 0 is the infinitive, texts 1 to 6 the forms.
    QString& text(int i) { return i == 0 ? Infinitive : Forms[static_cast<size_t>(i - 1)]; }
    const QString& text(int i) const {
        return i == 0 ? Infinitive : Forms[static_cast<size_t>(i - 1)];
    }
    bool operator==(const ConjugationEntry&) const = default;
};

enum class BuilderModeKind { New, Edit };

// A category holds at most this many entries; the tables have one slot more.
inline constexpr int MaxEntries = 102;
inline constexpr int TableSlots = 103;

// The one application-wide record. Owned by the application and passed by
// reference to every window and routine that needs it.
struct AppState {
    // The open library.
    QString LibraryPath;
    QString LibraryName;
    QString LanguageName;
    int TotalCount = 0;
    int NounCount = 0;
    int VerbCount = 0;
    int MiscCount = 0;
    int ConjCount = 0;
    int PhraseCount = 0;
    int NounStart = 0;
    int VerbStart = 0;
    int MiscStart = 0;
    int ConjStart = 0;
    int PhraseStart = 0;

    // The category being tested, reviewed or edited.
    std::int16_t CategoryStart = 0;
    int EntryCount = 0;
    std::array<WordPair, TableSlots> Words{};
    std::array<ConjugationEntry, TableSlots> Conjugations{};
    // Indexed 1 to 102; element 0 is unused.
    std::array<std::int16_t, TableSlots> QuestionOrder{};
    // Per entry: 0 not answered, 1 right, 2 wrong.
    std::array<int, TableSlots> AnswerMarks{};
    int QuestionNumber = 0;
    int CorrectCount = 0;
    int WrongCount = 0;
    QString CurrentEnglish;
    QString CurrentForeign;
    QString TestTitle;
    QString CategoryLetter;
    QString ModeLetter;
    QString DirectionLetters;
    bool ReviewMode = false;

    // Students.
    QString StudentName;
    std::array<QString, 12> TopTenNames{};
    std::array<std::int64_t, 12> TopTenScores{};

    // Flashcards: seconds between two automatic steps, 1 to 60.
    int CardSeconds = 10;

    // The current language profile.
    std::array<QString, 6> PersonLabels{};
    std::array<QString, 8> SpecialKeys{};

    // The library builder.
    BuilderModeKind BuilderMode = BuilderModeKind::New;

    // The Settings menu's three check-mark pairs; the menu items show these.
    bool MultipleChoice = true;   // else Fill in the Blank
    bool ForeignToEnglish = true; // else English to foreign
    bool NormalOrder = true;      // else Random Order

    // Fixed texts prepared at start-up.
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

// Fills the fixed texts and start-up values.
void PrepareStartupTexts(AppState& state);

} // namespace vb
