/*
 * Runs a test from its shuffled order to its result. The free functions draw the order and pair
 * each entry with its key; a Session then walks that order with question_, keeping one ItemAnswer
 * per item beside the running totals. Word tests call answer(), which also moves on, while
 * conjugations call answerForms() and then next(). countLastAsRight() works on the item the last
 * judging left in overrulable_, and result() copies everything out.
 */
#include "practice/Session.h"

#include "base/Platform.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace vb {

void SeedFromClock(Platform& platform) {
    platform.seedRandom(static_cast<quint32>(platform.secondsSinceMidnight()));
}

int DrawIndex(int count, double r) {
    // With no entries the upper bound below would be -1, and std::clamp is undefined when its
    // bounds are reversed.
    if (count <= 0)
        return 0;
    const int i = static_cast<int>(static_cast<double>(count) * r);
    // A count of 5 and r of 0.5 give 2; an r of 1.0 would give 5 and is held to 4.
    return std::clamp(i, 0, count - 1);
}

std::vector<int> ShuffledOrder(int count, Platform& platform) {
    SeedFromClock(platform);
    std::vector<int> order(static_cast<size_t>(std::max(count, 0)));
    std::iota(order.begin(), order.end(), 0);
    for (int pass = 0; pass < 20; ++pass) {
        for (int j = 0; j < count; ++j) {
            const int k = DrawIndex(count, platform.random());
            std::swap(order[static_cast<size_t>(j)], order[static_cast<size_t>(k)]);
        }
    }
    return order;
}

std::vector<int> AskingOrder(int count, bool normalOrder, Platform& platform) {
    std::vector<int> order = ShuffledOrder(count, platform);
    if (normalOrder)
        std::iota(order.begin(), order.end(), 0);
    return order;
}

std::vector<SessionItem> WordItems(const std::vector<WordPair>& words, const QString& language,
                                   Category category, Direction direction) {
    std::vector<SessionItem> items;
    items.reserve(words.size());
    // The key takes the foreign word whichever direction is asked.
    for (const WordPair& w : words)
        items.push_back({w, WordKey{language, category, direction, w.Foreign}});
    return items;
}

std::vector<SessionItem> VerbItems(const std::vector<ConjugationEntry>& verbs,
                                   const QString& language) {
    std::vector<SessionItem> items;
    items.reserve(verbs.size());
    for (const ConjugationEntry& v : verbs)
        items.push_back({v, WordKey{language, Category::Conjugations, Direction::EnglishToForeign,
                                    v.Infinitive}});
    return items;
}

// answers_ takes its size from the member items_, which is declared before it and so already
// filled; the parameter has been moved from by then. Entries of an order longer than the items are
// kept but never reached.
Session::Session(SessionInfo info, std::vector<SessionItem> items, std::vector<int> order)
    : info_(std::move(info)), items_(std::move(items)), order_(std::move(order)),
      answers_(items_.size()) {
    for (int& i : order_)
        if (i < 0 || i >= count())
            i = 0;
    // A short order asks the rest in stored order.
    for (int i = static_cast<int>(order_.size()); i < count(); ++i)
        order_.push_back(i);
}

// An empty session also gives 0, which is no valid index for item(), so check count() before using
// current().
int Session::currentIndex() const {
    if (items_.empty())
        return 0;
    const int question = std::clamp(question_, 0, count() - 1);
    return order_[static_cast<size_t>(question)];
}

void Session::answer(const AnswerVerdict& verdict) {
    if (ended())
        return;
    const int index = currentIndex();
    ItemAnswer& a = answers_[static_cast<size_t>(index)];
    a = {};
    if (verdict.Right) {
        a.verdict = Verdict::Right;
        a.right = 1;
        a.forgivenBy = verdict.Needed;
        ++right_;
    } else {
        a.verdict = Verdict::Wrong;
        a.wrong = 1;
        ++wrong_;
    }
    // This comes before ended() is asked below: with 3 items the third answer makes question_ 3,
    // and overrulable_ becomes -1.
    ++question_;
    // The last answer ends the test: nothing is left to overrule in it.
    overrulable_ = !verdict.Right && !ended() ? index : -1;
}

void Session::answerForms(const std::array<AnswerVerdict, 6>& forms) {
    if (ended() || verbJudged_)
        return;
    const int index = currentIndex();
    ItemAnswer& a = answers_[static_cast<size_t>(index)];
    a = {};
    for (const AnswerVerdict& form : forms) {
        if (form.Right) {
            ++a.right;
            a.forgivenBy |= form.Needed;
        } else {
            ++a.wrong;
        }
    }
    // Four right forms and two wrong ones add 4 and 2 to the totals, yet the verb as a whole is
    // wrong. question_ stays put, so even the last verb can be overruled until next().
    a.verdict = a.wrong > 0 ? Verdict::Wrong : Verdict::Right;
    right_ += a.right;
    wrong_ += a.wrong;
    verbJudged_ = true;
    overrulable_ = a.wrong > 0 ? index : -1;
}

void Session::next() {
    if (ended())
        return;
    overrulable_ = -1;
    verbJudged_ = false;
    ++question_;
}

int Session::countLastAsRight() {
    if (overrulable_ < 0)
        return 0;
    ItemAnswer& a = answers_[static_cast<size_t>(overrulable_)];
    // Cleared before counting, so a second call returns 0 and cannot move the same answers twice.
    overrulable_ = -1;
    const int counted = std::min(a.wrong, wrong_);
    if (counted <= 0)
        return 0;
    a.wrong -= counted;
    a.right += counted;
    a.countedRightByLearner += counted;
    // A verb with 4 right and 2 wrong now has 6 and 0, so it turns right and drops out of
    // missed().
    a.verdict = a.wrong > 0 ? Verdict::Wrong : Verdict::Right;
    wrong_ -= counted;
    right_ += counted;
    return counted;
}

Leniency Session::leniency() const {
    Leniency l;
    for (const ItemAnswer& a : answers_) {
        l.Overruled += a.countedRightByLearner;
        l.Used |= a.forgivenBy;
    }
    return l;
}

std::vector<int> Session::missed() const {
    std::vector<int> indices;
    // Items never answered stay Unanswered and are not listed.
    for (int i = 0; i < count(); ++i)
        if (answers_[static_cast<size_t>(i)].verdict == Verdict::Wrong)
            indices.push_back(i);
    return indices;
}

QString TestCode(const SessionInfo& info) {
    const QString initial = info.language.left(1);
    const bool fromEnglish =
        info.mode == SessionMode::Conjugation || info.direction == Direction::EnglishToForeign;
    // Conjugations and reviews get F too.
    const QString mode =
        info.mode == SessionMode::MultipleChoice ? QStringLiteral("M") : QStringLiteral("F");
    return QString(CategoryLetter(info.category)) + mode +
           (fromEnglish ? QStringLiteral("E") + initial : initial + QStringLiteral("E"));
}

SessionResult Session::result(const QDate& today) const {
    SessionResult r;
    r.info = info_;
    r.items = items_;
    r.answers = answers_;
    r.right = right_;
    r.wrong = wrong_;
    r.answered = question_;
    r.leniency = leniency();
    // The totals already include what the learner overruled.
    r.score = MakeScoreRecord(QString(), today, info_.library, TestCode(info_), right_, wrong_);
    return r;
}

std::vector<WordPair> SessionResult::missedWords() const {
    std::vector<WordPair> words;
    // Verbs are skipped, since word() is null for them.
    for (size_t i = 0; i < items.size() && i < answers.size(); ++i)
        if (answers[i].verdict == Verdict::Wrong)
            if (const WordPair* w = items[i].word())
                words.push_back(*w);
    return words;
}

} // namespace vb
