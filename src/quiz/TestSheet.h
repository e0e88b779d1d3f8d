#pragma once

#include "base/AppState.h"
#include "base/Result.h"
#include "quiz/TestLaunch.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace vb {

class Platform;
struct AppState;
struct LibraryHeader;

// A printed test of one category with its answer key (File > Print a Test
// Sheet): the questions are drawn from the open library as the tests draw
// them, laid out as pages of plain lines for Platform::printPages.

inline const QString TestSheetTitle = QStringLiteral("Print a Test Sheet");
inline const QString SheetNameLine = QStringLiteral("Name: ________________   Date: __________");
inline const QString AnswerKeyHeading = QStringLiteral("Answer Key");
// The line a written answer goes on: 20 underscores.
inline const QString AnswerBlank = QString(20, QLatin1Char('_'));

// Lines of a printed page, the page number's line included; the body takes
// the lines above an empty line and "Page n of m".
inline constexpr int SheetPageLines = 56;
inline constexpr int SheetBodyLines = SheetPageLines - 2;

// One category of the sheet dialog, in the Test menu's order.
struct SheetCategory {
    CategoryCommand command = CategoryCommand::Nouns;
    // The Test menu's caption with the count: "Nouns (17)".
    QString caption;
    // The name in the sheet's title: "Nouns", "Verb Conjugation", ...
    QString title;
    int count = 0;
    // The header's start position of the category.
    int start = 0;
    bool conjugation = false;
};
std::array<SheetCategory, 5> SheetCategories(const LibraryHeader& header);

// What the teacher chose in the dialog.
struct TestSheetChoice {
    CategoryCommand category = CategoryCommand::Nouns;
    bool foreignToEnglish = true;
    // Conjugations are always written.
    bool multipleChoice = false;
    int questions = 20;
    bool randomOrder = true;
};

// One question of a sheet. Written: `answers` holds the answer. Multiple
// choice: `options` holds the four offered texts, `rightOption` the one that
// is right (0 to 3) and `answers` its text. Conjugation: `asked` is the
// infinitive and `answers` the six forms.
struct SheetQuestion {
    QString asked;
    QStringList options;
    int rightOption = -1;
    QStringList answers;
    bool operator==(const SheetQuestion&) const = default;
};

struct TestSheet {
    // "<Language> <category title> Test"
    QString title;
    bool conjugation = false;
    // The person labels of the language, for conjugations.
    std::array<QString, 6> personLabels{};
    QList<SheetQuestion> questions;
};

// The entries a sheet is drawn from: the library they came from (its
// language, header and person labels) and the category's word pairs, or its
// verbs for the conjugation category.
struct SheetEntries {
    LibraryState library;
    std::vector<WordPair> words;
    std::vector<ConjugationEntry> verbs;
};

// The questions of a sheet from the loaded entries. The generator is seeded
// from the clock once: under random order through ShuffledOrder, whose
// first `questions` elements are asked; otherwise the first entries are
// asked in stored order. Each multiple-choice question then draws its four
// candidates among all loaded entries and puts the right one in place, as
// the multiple-choice test does. Texts lose their outer blanks. The title
// and person labels come from `loaded.library`.
TestSheet DrawTestSheet(const SheetEntries& loaded, const TestSheetChoice& choice,
                        Platform& platform);

// Reads the chosen category of the open library (the program's state is
// not touched) and draws the sheet; at most as many
// questions as entries could be read. A failure is the message to show.
Result<TestSheet> PrepareTestSheet(const AppState& state, const TestSheetChoice& choice,
                                   Platform& platform);

// The printed pages: first the test (the name and date line and the title on
// its first page), then, from a new page on, the answer key. Every page has
// SheetPageLines lines and ends with its number, centred: "Page n of m",
// counted within the test and within the key. A question never breaks
// across pages unless it is longer than a page. The answer lines of written
// questions all start in one column, two blanks after the longest question
// that leaves room for one; a longer question has its line below it. Lines are at most
// WordListLineWidth characters; longer texts break as the word list's do.
QList<QStringList> TestSheetPages(const TestSheet& sheet);

// Prints the pages with the hourglass meanwhile. A failed print job gives
// the message for the user; a job the user cancelled is no failure.
Status PrintTestSheet(const TestSheet& sheet, Platform& platform);

} // namespace vb
