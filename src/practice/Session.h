#pragma once

#include "base/LibraryData.h"
#include "practice/AnswerCheck.h"
#include "practice/ScoreRecord.h"
#include "practice/WordKey.h"

#include <QDate>
#include <QString>
#include <array>
#include <variant>
#include <vector>

namespace vb {

class Platform;

// --- The order of the questions --------------------------------------------

// Seeds the platform's generator from the clock, as every draw of the tests
// begins.
void SeedFromClock(Platform& platform);

// The whole part of count * r for r in [0, 1), held below count.
int DrawIndex(int count, double r);

// A fresh permutation of 0 to count - 1: the generator is seeded from the
// clock, then twenty passes swap every element with one drawn at random.
std::vector<int> ShuffledOrder(int count, Platform& platform);

// The order a test asks its count entries in: stored order under Normal
// Order, else ShuffledOrder. The generator is drawn from either way, so that
// what is drawn after it does not depend on the setting.
std::vector<int> AskingOrder(int count, bool normalOrder, Platform& platform);

// --- What a session asks --------------------------------------------------

// How a session asks: one of the three tests, or a review by flashcards.
enum class SessionMode : std::uint8_t { MultipleChoice, FillInTheBlank, Conjugation, Review };

// One thing a session asks: a word pair, or for the conjugations a verb with
// its six forms, and the word's identity.
struct SessionItem {
    std::variant<WordPair, ConjugationEntry> entry;
    WordKey key;

    const WordPair* word() const { return std::get_if<WordPair>(&entry); }
    const ConjugationEntry* verb() const { return std::get_if<ConjugationEntry>(&entry); }
};

// The items of word pairs, or of verbs, in stored order, keyed for the
// language, category and direction given (a verb is always asked from
// English).
std::vector<SessionItem> WordItems(const std::vector<WordPair>& words, const QString& language,
                                   Category category, Direction direction);
std::vector<SessionItem> VerbItems(const std::vector<ConjugationEntry>& verbs,
                                   const QString& language);

// What a session is about: fixed when it starts, whatever is opened or set
// while it runs.
struct SessionInfo {
    // "Noun Quiz" ... "Phrase Review".
    QString title;
    // The library the entries came from, as its file is named (SPANISH):
    // a score is saved under it.
    QString library;
    // Its language as the header names it ("Spanish").
    QString language;
    Category category = Category::Nouns;
    Direction direction = Direction::ForeignToEnglish;
    SessionMode mode = SessionMode::MultipleChoice;
};

// --- Answers and verdicts ---------------------------------------------------

enum class Verdict : std::uint8_t { Unanswered, Right, Wrong };

// What was answered to one item. A word is answered once; a verb's six forms
// are judged each, the verb is wrong while any form is.
struct ItemAnswer {
    Verdict verdict = Verdict::Unanswered;
    // Answers (forms) counted right and wrong; those the learner counted
    // right after they were judged wrong are among the right ones.
    int right = 0;
    int wrong = 0;
    // The options its right answers needed to be right.
    AnswerOptions forgivenBy;
    // Answers (forms) the learner counted right after they were judged wrong.
    int countedRightByLearner = 0;

    bool operator==(const ItemAnswer&) const = default;
};

struct SessionResult;

// One test or review: its items, the order they are asked in, the answers
// given and their verdicts, the counters. The window that runs it owns it
// and shows it; the rules that count and end a test are here.
class Session {
public:
    Session() = default;
    // `order` lists the item asked as each question (AskingOrder); an index
    // outside the items is asked as the first item.
    Session(SessionInfo info, std::vector<SessionItem> items, std::vector<int> order);

    const SessionInfo& info() const { return info_; }
    int count() const { return static_cast<int>(items_.size()); }
    const SessionItem& item(int index) const { return items_[static_cast<size_t>(index)]; }
    const ItemAnswer& answerTo(int index) const { return answers_[static_cast<size_t>(index)]; }

    // The question asked now, from 0; the number of questions (of verbs
    // moved past) answered so far.
    int questionNumber() const { return question_; }
    // Every question has been asked.
    bool ended() const { return question_ >= count(); }
    // The item asked as the current question; the last one once ended.
    int currentIndex() const;
    const SessionItem& current() const { return item(currentIndex()); }

    // Right and wrong answers (the conjugation test: forms) so far.
    int rightCount() const { return right_; }
    int wrongCount() const { return wrong_; }

    // A word test's answer to the current question: counted, and the session
    // moves on to the next question. A wrong answer may be counted right
    // until the next answer. Nothing once ended.
    void answer(const AnswerVerdict& verdict);
    // The six forms of the current verb, each judged: counted; the session
    // stays on the verb until next(), and its wrong forms may be counted
    // right until then. Nothing once ended or once the verb is judged.
    void answerForms(const std::array<AnswerVerdict, 6>& forms);
    // Moves on to the next verb.
    void next();

    // The last answer (the last verb's wrong forms) may still be counted
    // right by the learner.
    bool canCountLastAsRight() const { return overrulable_ >= 0; }
    // Counts it right: the number of answers (forms) that were wrong and now
    // count right; 0, and nothing changed, when there are none.
    int countLastAsRight();

    // What the options forgave and the learner overruled so far.
    Leniency leniency() const;

    // The indices of the items answered wrong (and not counted right), in
    // stored order.
    std::vector<int> missed() const;

    // What the session hands on when it ends (or is quit): its answers and
    // the score record for `today`, its name still empty.
    SessionResult result(const QDate& today) const;

private:
    SessionInfo info_;
    std::vector<SessionItem> items_;
    std::vector<int> order_;
    std::vector<ItemAnswer> answers_;
    int question_ = 0;
    int right_ = 0;
    int wrong_ = 0;
    // The item whose wrong answers may still be counted right; -1 for none.
    int overrulable_ = -1;
    // The current verb has been judged.
    bool verbJudged_ = false;
};

// The test code a score record stores: category, mode and direction letters
// ("NMSE", "VFES", "CFES"). A verb is always typed from English.
QString TestCode(const SessionInfo& info);

// What a finished (or quit) session hands on: the items with their answers,
// and the record to offer for saving.
struct SessionResult {
    SessionInfo info;
    std::vector<SessionItem> items;
    // One per item, in the items' order.
    std::vector<ItemAnswer> answers;
    int right = 0;
    int wrong = 0;
    // Questions answered (verbs moved past).
    int answered = 0;
    Leniency leniency;
    // The record of the score, its name empty; a review's is never saved.
    ScoreRecord score;

    // Anything was answered: a score to offer.
    bool hasScore() const { return right + wrong > 0; }
    // The word pairs answered wrong, in stored order.
    std::vector<WordPair> missedWords() const;
};

} // namespace vb
