#pragma once

#include <QString>
#include <QStringList>

namespace vb {

struct OptionsState;

// The options of the Settings menu that forgive parts of a typed answer, in
// the order of the menu. All off, a typed answer must be exact.
struct AnswerOptions {
    // Letters compare by full Unicode case folding ("ß" = "SS", "É" = "é").
    bool IgnoreCapitals = false;
    // Letters compare by their base letter: canonical decomposition with the
    // combining marks dropped ("ñ" = "n"); "ß" may be typed "ss".
    bool IgnoreAccents = false;
    // . , ; : ! ? ¡ ¿ " and the blanks around them do not count; runs of
    // blanks count as one, blanks at either end not at all.
    bool IgnorePunctuation = false;
    // Any one of the meanings a stored text lists (separated by ",", ";" or
    // "/" outside round brackets) is right, and text in round brackets may
    // be left out.
    bool AcceptAnyMeaning = false;

    bool any() const {
        return IgnoreCapitals || IgnoreAccents || IgnorePunctuation || AcceptAnyMeaning;
    }
    AnswerOptions& operator|=(const AnswerOptions& other);
    bool operator==(const AnswerOptions&) const = default;
};

// The answer options the Settings menu has turned on.
AnswerOptions AnswerOptionsOf(const OptionsState& options);

// A typed answer is right when, without its outer blanks, it equals the
// stored text exactly; the stored text is taken as it is.
bool TypedAnswerIsRight(const QString& typed, const QString& expected);

// A form is right only when typed character for character: no blanks are
// removed and case counts.
inline bool FormIsRight(const QString& typed, const QString& form) {
    return typed == form;
}

// What is judged, which decides the comparison with every option off.
enum class AnswerKind {
    // A fill-in-the-blank answer: the typed text without its outer blanks
    // equals the stored text.
    TypedAnswer,
    // A conjugation form: character for character, nothing trimmed.
    Form,
};

struct AnswerVerdict {
    bool Right = false;
    // The options the answer needed to be right; none when it was typed
    // exactly (and when it is wrong).
    AnswerOptions Needed;

    // Right only thanks to an option: the exact form is worth showing.
    bool forgiven() const { return Right && Needed.any(); }
};

// Judges a typed answer against the stored text. With every option off this
// is exactly the comparison of the answer's kind. Otherwise an answer that is
// not exact is right when it matches the stored text, or one of its meanings
// or shortened forms, under the options. Needed then names the options it
// took: going through the menu in order, every option the answer is right
// without is left out. A typed answer that holds nothing once the options
// have done their work is never right thanks to an option.
AnswerVerdict CheckAnswer(const QString& typed, const QString& stored, AnswerKind kind,
                          const AnswerOptions& options);

// The texts Accept Any One Meaning takes as right besides the stored text as
// it is: the whole text and each meaning it lists, each of them also with
// some or all of its round brackets left out (every one by itself up to four
// brackets, else all of them together); all without outer blanks, a blank
// where a bracket was left out between words, none empty, no two the same.
QStringList MeaningsOf(const QString& stored);

// --- What a test forgave and what the learner overruled ---------------------

// Gathered during one test.
struct Leniency {
    // Answers (or conjugation forms) the learner counted right after they
    // were judged wrong.
    int Overruled = 0;
    // The options that made at least one answer right.
    AnswerOptions Used;
};

// What the word test counts: answers, or the conjugation test's forms.
enum class ScoreUnit { Answers, Forms };

// The line the score message ends with when the test forgave or overruled
// anything, for example "(2 answers counted right by you; capitals and
// accents ignored)"; empty when it did neither.
QString LeniencyLine(const Leniency& leniency, ScoreUnit unit);
// The score message followed by that line, on a line of its own.
QString WithLeniencyLine(const QString& scoreText, const Leniency& leniency, ScoreUnit unit);

// What lblExactly shows for an answer right only thanks to an option; it
// stays while the next question is asked: "Last answer, exactly: <stored>".
QString ExactlyText(const QString& stored);
// For conjugation forms, shown beside them: "Exactly: " and the stored
// forms, separated by ", ".
QString ExactlyText(const QStringList& forms);

} // namespace vb
