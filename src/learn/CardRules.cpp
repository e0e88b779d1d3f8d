/*
 * Works out card positions, button visibility, captions and delays for a flashcard review, without
 * keeping any state. Callers hold the position and the delay, pass them in and store what comes
 * back. Every move is expressed as a starting point followed by one forward step, so a step back
 * depends on AdvancedCardNumber being applied afterwards.
 */
#include "learn/CardRules.h"

#include "base/NumberText.h"

#include <QLocale>
#include <cmath>

namespace vb {

// With three entries -1 gives 0, 1 gives 2, and 2 stays 2. With no entries -1 stays -1, because -1
// is not below -1.
int AdvancedCardNumber(int cardNumber, int entryCount) {
    return cardNumber < entryCount - 1 ? cardNumber + 1 : cardNumber;
}

// Card 5 gives 3, and the forward step then shows 4. Cards 1 and 0 both give -1, which leads to
// card 0.
int PreviousCardStart(int cardNumber) {
    return cardNumber > 0 ? cardNumber - 2 : -1;
}

CardButtons CardButtonsFor(int cardNumber, int entryCount) {
    CardButtons b;
    b.first = cardNumber > 0;
    b.previous = cardNumber > 0;
    b.next = cardNumber < entryCount - 1;
    return b;
}

QString CardCounterText(const QString& title, int cardNumber, int entryCount) {
    return title + QStringLiteral(" (") + SignedNumberText(cardNumber + 1) +
           QStringLiteral(" of ") + SignedNumberText(entryCount) + QLatin1Char(')');
}

QString ConjugationCardTitle() {
    return QStringLiteral("Verb Conjugation");
}

// The limits are exclusive: 19 characters still get 24 points, 20 get 18.
double CardFontPoints(qsizetype length) {
    if (length < 20)
        return 24;
    if (length < 30)
        return 18;
    if (length < 40)
        return 13.5;
    return 12;
}

std::optional<int> CardSecondsFromAnswer(const QString& answer) {
    // A number as typed: blanks around it are allowed, the decimal point is a
    // dot whatever the system's locale, so "2.5" means the same everywhere.
    bool ok = false;
    double d = QLocale::c().toDouble(answer.trimmed(), &ok);
    // The parser also accepts "inf" and "nan", which could not be clamped or cast to a sensible
    // int.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    if (d > MaxCardSeconds)
        d = MaxCardSeconds;
    if (d < MinCardSeconds)
        d = MinCardSeconds;
    // The clamp has already run, so the cast cannot overflow: 2.5 becomes 3, and 0.2 was raised to
    // 1.
    return static_cast<int>(std::floor(d + 0.5));
}

int CardIntervalMs(int seconds) {
    return 1000 * seconds;
}

QString CardDelayCaptionOnOpen(int seconds) {
    return SignedNumberText(seconds) + QStringLiteral(" &Seconds");
}

QString CardDelayCaption(int seconds) {
    return SignedNumberText(seconds) +
           (seconds == 1 ? QStringLiteral(" &Second") : QStringLiteral(" &Seconds"));
}

QString CardDelayPrompt() {
    return QStringLiteral("Set Timer Delay");
}
QString CardDelayTitle() {
    return QStringLiteral("Enter Seconds: ");
}
QString IllegalDelayText() {
    return QStringLiteral("Illegal Input!");
}
QString IllegalDelayTitle() {
    return QStringLiteral("Input Error");
}
QString PausedText() {
    return QStringLiteral("paused");
}

} // namespace vb
