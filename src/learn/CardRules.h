#pragma once

#include <QString>
#include <optional>

namespace vb {

// The rules shared by the two flashcard windows: where the review stands,
// which step buttons show, the counter line and the delay between two
// automatic steps. The card shown is a 0-based number; -1 means "before the
// first card", the start of every review.

// The card shown after one step forward: the next one, or the last card
// again when the review already stands there.
int AdvancedCardNumber(int cardNumber, int entryCount);
// Where a step back starts from: two cards back, so that the next forward
// step shows the previous card (or card 0 from the first two cards).
int PreviousCardStart(int cardNumber);

// Which step buttons a card shows.
struct CardButtons {
    bool first = false;    // "<<<"
    bool previous = false; // "<"
    bool next = false;     // ">"
    bool operator==(const CardButtons&) const = default;
};
CardButtons CardButtonsFor(int cardNumber, int entryCount);

// "<title> (<n> of <count>)" with both numbers as SignedNumberText: card 3
// of 50 reads "Noun Review ( 3 of  50)".
QString CardCounterText(const QString& title, int cardNumber, int entryCount);
// The fixed title of the conjugation cards.
QString ConjugationCardTitle();

// The point size of a card text of this many characters: shorter texts
// show larger.
double CardFontPoints(qsizetype length);

// The delay between two automatic steps.
inline constexpr int DefaultCardSeconds = 10;
inline constexpr int MinCardSeconds = 1;
inline constexpr int MaxCardSeconds = 60;

// The delay typed into the delay box, clamped to 1 to 60 seconds and rounded
// to a whole number with halves going up; nothing when the answer is not a
// number (an empty answer from the box's Cancel included).
std::optional<int> CardSecondsFromAnswer(const QString& answer);
// The timer interval of a delay.
int CardIntervalMs(int seconds);
// The delay button's caption when a window opens: always " &Seconds".
QString CardDelayCaptionOnOpen(int seconds);
// The delay button's caption after a delay has been set: " &Second" for one.
QString CardDelayCaption(int seconds);

// The delay box and its error message.
QString CardDelayPrompt();
QString CardDelayTitle();
QString IllegalDelayText();
QString IllegalDelayTitle();
// The pause label's caption while the timer stands still.
QString PausedText();

} // namespace vb
