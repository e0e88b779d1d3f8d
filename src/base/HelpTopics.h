#pragma once

namespace vb {

// The manual's file name; it lies in the program's folder.
inline constexpr const char* ManualFileName = "verblang.hlp";

// The topics of the manual that F1 and Help > Manual open: the main
// window's, and the builder's for a new library and for editing one.
inline constexpr int MainHelpTopic = 41003;
inline constexpr int NewLibraryHelpTopic = 41001;
inline constexpr int EditLibraryHelpTopic = 41004;

// The topics of the other windows: each opens its own section of the
// manual, found by the anchor NamedHelpAnchorOf gives.
inline constexpr int TestHelpTopic = 41010;            // multiple choice
inline constexpr int WhatToTypeHelpTopic = 41011;      // fill in the blank
inline constexpr int ConjugationTestHelpTopic = 41012; // conjugation test
inline constexpr int ResultsHelpTopic = 41013;         // Quiz Results
inline constexpr int FlashcardsHelpTopic = 41014;      // both flashcard windows
inline constexpr int TestSheetHelpTopic = 41015;       // Print a Test Sheet
inline constexpr int NamesHelpTopic = 41016;           // choosing and editing names
inline constexpr int ScoresHelpTopic = 41017;          // View Test Scores
inline constexpr int TopTenHelpTopic = 41018;          // Top Ten Students
inline constexpr int ProgressHelpTopic = 41019;        // Progress Chart
inline constexpr int WordHistoriesHelpTopic = 41020;   // Keep Word Histories
inline constexpr int HardestWordsHelpTopic = 41021;    // Hardest Words
inline constexpr int ReviewDueHelpTopic = 41022;       // Review Due Words

struct HelpAnchor {
    int topic;
    const char* anchor;
};

// The anchors of the sections that carry a name of their own; every other
// topic n is the anchor "topic-n".
inline constexpr HelpAnchor NamedHelpAnchors[] = {
    {TestHelpTopic, "taking-a-test"},
    {WhatToTypeHelpTopic, "what-to-type"},
    {ConjugationTestHelpTopic, "conjugation-test"},
    {ResultsHelpTopic, "quiz-results"},
    {FlashcardsHelpTopic, "flashcards"},
    {TestSheetHelpTopic, "test-sheet"},
    {NamesHelpTopic, "student-names"},
    {ScoresHelpTopic, "test-scores"},
    {TopTenHelpTopic, "top-ten"},
    {ProgressHelpTopic, "progress-chart"},
    {WordHistoriesHelpTopic, "word-histories"},
    {HardestWordsHelpTopic, "hardest-words"},
    {ReviewDueHelpTopic, "reviewing-due-words"},
};

// The named anchor of a topic, or nullptr for a numbered one.
constexpr const char* NamedHelpAnchorOf(int topic) {
    for (const HelpAnchor& a : NamedHelpAnchors)
        if (a.topic == topic)
            return a.anchor;
    return nullptr;
}

// A window's help topic is kept in this dynamic property of the window.
inline constexpr const char* HelpTopicProperty = "helpTopic";

} // namespace vb
