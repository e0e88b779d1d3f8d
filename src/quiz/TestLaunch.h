#pragma once

#include "practice/Session.h"

#include <QString>

namespace vb {

// The five categories as the Test and Learn menus name them.
enum class CategoryCommand { Nouns, Verbs, Conjugation, Misc, Phrases };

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

// What a launch comes to: the window to open and the session it runs, or
// the message that says why none opens (shown with an exclamation icon,
// after a beep where `beep`).
struct LaunchPlan {
    LaunchWindow window = LaunchWindow::None;
    QString message;
    QString title;
    bool beep = false;
    Session session;
};

// The launch of a Test command (review false) or a Learn command (review
// true) up to the point where a window opens: the title and category from the
// library header, the count checks, the question order, the entries read,
// made into the session the window runs. A failed launch returns the message
// to show; the caller then leaves the menus as they are.
LaunchPlan PrepareLaunch(const AppState& state, Platform& platform, CategoryCommand category,
                         bool review);

} // namespace vb
