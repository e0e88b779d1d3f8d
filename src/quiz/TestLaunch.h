#pragma once

#include "quiz/TestCommands.h"

#include <QString>

namespace vb {

class Platform;
struct AppState;

// The window a launch ends in.
enum class LaunchWindow {
    None, // the launch stopped; a message said why
    MultipleChoice,
    FillInTheBlank,
    ConjugationTest,
    WordCards,
    ConjugationCards,
};

inline const QString TooFewForMultipleChoiceMessage = QStringLiteral(
    "Sorry, but the library and test you choose must contain at least 4 words if you wish to "
    "take a multiple choice test.");
inline const QString TooFewForMultipleChoiceTitle = QStringLiteral("Multiple Choice Test");
inline const QString NoWordsMessage = QStringLiteral("Sorry, but no words were found!");

// The launch of a Test command (review false) or a Learn command (review
// true) up to the point where a window opens: the title and category from the
// library header, the count checks with their messages, the question order,
// the entries read, the counters and marks reset, and the mode letter. A
// failed launch shows its message, leaves ReviewMode false and returns None;
// the caller then leaves the menus as they are.
LaunchWindow PrepareLaunch(AppState& state, Platform& platform, CategoryCommand category,
                           bool review);

} // namespace vb
