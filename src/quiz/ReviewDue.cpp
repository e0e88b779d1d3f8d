/*
 * Works out which words of the open library a student is due to be asked again, and builds the
 * texts shown around that review. ReadDueReview reads the library's entries and hands them to
 * MatchDueReview, which makes a filter from them, passes it to the history reader and turns the
 * due words back into questions. ReviewSession makes a session from a list of such questions,
 * whether all the due words or just the missed ones. The text functions work only from the values
 * passed to them.
 */
#include "quiz/ReviewDue.h"

#include "base/AppState.h"
#include "history/ReviewsFile.h"
#include "practice/ScoreRecord.h"

#include <QDate>
#include <memory>

namespace vb {

namespace {

// Zero takes the plural as well: 0 gives "0 words", 1 gives "1 word".
QString words(int count) {
    return count == 1 ? QStringLiteral("1 word") : QStringLiteral("%1 words").arg(count);
}

} // namespace

FileResult<DueReview> MatchDueReview(const AppState& state, const LibraryEntries& entries,
                                     FileSystem& fs, const QString& folder, const QString& student,
                                     int today) {
    DueReview review;
    review.student = student;
    review.library = state.Library.LibraryName;
    review.language = state.Library.Header.LanguageName.trimmed();
    review.direction =
        state.Settings.ForeignToEnglish ? Direction::ForeignToEnglish : Direction::EnglishToForeign;

    // The library's words. Conjugations are left to the conjugation test: a
    // verb counts right only with all six forms.
    auto held = std::make_shared<const HeldWords>(HeldWordsOf(entries, false));
    // The records hold the language in ReviewLanguageWidth characters, so the filter's copy is cut
    // to the same width; a longer name left whole would not match them.
    review.filter.Language = review.language.left(ReviewLanguageWidth);
    review.filter.Library = review.library;
    const Direction direction = review.direction;
    // The filter leaves this function inside the review and is used again when the review ends, so
    // the lambda shares ownership of the word table and copies the direction instead of referring
    // to locals.
    review.filter.Keep = [held, direction](const ReviewRecord& latest) {
        return latest.direction == direction &&
               held->contains(HeldWordKeyOf(latest.category, latest.Hash));
    };

    const FileResult<DueWords> due = ReadDueWords(fs, folder, student, today, review.filter);
    if (!due)
        return Failure{due.error()};
    review.studied = due->studied;
    review.nextDueDay = due->nextDueDay;
    for (const StudiedWord& w : due->due) {
        // The key is built from category and hash just as in Keep, so a word the filter let
        // through finds its pair here.
        const WordPair pair = held->value(HeldWordKeyOf(w.category, w.Hash));
        // The library's texts, whole: the record keeps 29 characters.
        review.items.push_back({pair, WordKey{state.Library.Header.LanguageName, w.category,
                                              direction, pair.Foreign}});
    }
    return review;
}

FileResult<DueReview> ReadDueReview(const AppState& state, FileSystem& fs, const QString& folder,
                                    const QString& student, int today) {
    // A library that cannot be read stops the review before the history is opened. Its error
    // becomes a FileError, so the caller handles one kind of failure.
    const Result<LibraryEntries> entries = ReadOpenLibraryEntries(state, fs);
    if (!entries)
        return Failure{FileError(entries.error())};
    return MatchDueReview(state, *entries, fs, folder, student, today);
}

Session ReviewSession(const DueReview& review, std::vector<SessionItem> items,
                      const QString& title) {
    SessionInfo info;
    info.title = title;
    info.library = review.library;
    info.language = review.language;
    // A session has one category but due words may come from several, so the first item's stands
    // for them; each item's key keeps its own. The test for an empty list must come first, as
    // front() needs an element.
    info.category = items.empty() ? Category::Nouns : items.front().key.category;
    info.direction = review.direction;
    info.mode = SessionMode::FillInTheBlank;
    // The order is simply 0, 1, 2 and so on, which keeps the due order of the items instead of
    // shuffling them.
    std::vector<int> order;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        order.push_back(i);
    return Session(info, std::move(items), std::move(order));
}

QString WordsDueText(const QString& student, int count, const QString& library) {
    // All three texts go in through one arg call, so a percent sign in a name is not taken for a
    // place marker.
    return QStringLiteral("%1: %2 due in %3.").arg(student, words(count), library);
}

QString NoWordsDueText(const DueReview& review) {
    // A next day of 0 means there is none, so it must be caught here before it is turned into a
    // date below.
    if (review.studied == 0 || review.nextDueDay == 0) {
        const QString way = review.direction == Direction::ForeignToEnglish
                                ? QStringLiteral("%1 to English").arg(review.language)
                                : QStringLiteral("English to %1").arg(review.language);
        return QStringLiteral("%1 has answered no words of %2 asked %3 yet, so there is nothing "
                              "to review. The words of a saved test come up here when they are "
                              "due.")
            .arg(review.student, review.library, way);
    }
    return QStringLiteral("%1 has no words due in %2 today. The next are due on %3.")
        .arg(review.student, review.library,
             RecordDateText(QDate::fromJulianDay(review.nextDueDay)));
}

QString MissedAgainText(int count) {
    return count == 1 ? QStringLiteral("Now the word you missed, once more.")
                      : QStringLiteral("Now the %1 words you missed, once more.").arg(count);
}

QString ReviewEndText(int reviewed, int right, int dueTomorrow) {
    QString text =
        QStringLiteral("You reviewed %1 and got %2 right.").arg(words(reviewed)).arg(right);
    // DueTomorrowUnknown is -1 and matches none of these branches, so the text then says nothing
    // about tomorrow.
    if (dueTomorrow == 0)
        text += QStringLiteral(" No words are due tomorrow.");
    else if (dueTomorrow == 1)
        text += QStringLiteral(" 1 word is due tomorrow.");
    else if (dueTomorrow > 1)
        text += QStringLiteral(" %1 words are due tomorrow.").arg(dueTomorrow);
    return text;
}

QString NoWordHistoriesToReviewText(const QString& folder) {
    return QStringLiteral("This folder keeps no word histories, so no words are due for review."
                          "\r\n\r\n") +
           StartKeepingHistoriesText(folder);
}

QString ReviewNotSavedText(const QString& reason) {
    QString text = QStringLiteral("The answers of this review were not added to the word history, "
                                  "so they will not change when the words are due.");
    // An empty reason leaves the plain words alone, without trailing blank lines.
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n\r\n") + reason;
    return text;
}

} // namespace vb
