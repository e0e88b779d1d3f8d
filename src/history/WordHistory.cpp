#include "history/WordHistory.h"

#include "library/Csv.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vb {

namespace {

std::uint64_t Little64(const char* at) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(at[i]);
    return value;
}

int DayOf(const char* record) {
    return static_cast<int>(Little64(record + ReviewDayAt) & 0xFFFFFFFFu);
}

int MinuteOf(const char* record) {
    return static_cast<unsigned char>(record[ReviewMinuteAt]) |
           (static_cast<unsigned char>(record[ReviewMinuteAt + 1]) << 8);
}

// A word's identity in a record: language field, category, direction and
// the foreign text's hash.
struct RecordWord {
    std::uint64_t language;
    std::uint64_t hash;
    std::uint8_t category;
    std::uint8_t direction;
    bool operator==(const RecordWord&) const = default;

    static RecordWord of(const char* record) {
        RecordWord k;
        std::memcpy(&k.language, record + ReviewLanguageAt, 8);
        k.hash = Little64(record + ReviewHashAt);
        k.category = static_cast<std::uint8_t>(record[ReviewCategoryAt]);
        k.direction = static_cast<std::uint8_t>(record[ReviewDirectionAt]);
        return k;
    }
    std::size_t hashed() const {
        std::uint64_t h =
            hash ^ (language * 0x9E3779B97F4A7C15ull) ^ (std::uint64_t(category) << 8) ^ direction;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return static_cast<std::size_t>(h);
    }
};

using RecordBytes = std::array<char, ReviewRecordSize>;

// When an answer was given: its day and minute, then its place in the file.
struct When {
    int day = 0;
    std::int16_t minute = 0;
    std::uint32_t place = 0;

    bool operator<(const When& o) const {
        if (day != o.day)
            return day < o.day;
        if (minute != o.minute)
            return minute < o.minute;
        return place < o.place;
    }
};

// A word met in the file: when its latest answer was given, by any student,
// and that answer's library field.
struct WordSeen {
    RecordWord key;
    When latest;
    std::array<char, ReviewLibraryWidth> library{};
};

// One student's answers to one word: a card.
struct CardAnswers {
    std::uint32_t student;
    std::uint32_t word;
    std::span<const CardReview> reviews;
};

// The answers read, and the words they are to: a word keeps a whole record
// of it, its first or a later one that named another library. The words
// are few and found through a small index (at most half full, a word's
// number plus one, 0 for an empty place); the answers are kept in one list
// in file order and put together card by card once the file is read, so
// that reading an answer touches only its word and the end of that list.
class Cards {
public:
    void add(const char* record, qint64 place, std::uint32_t student) {
        const std::uint32_t n = find(RecordWord::of(record), record);
        WordSeen& word = words_[n];
        const When when{DayOf(record), static_cast<std::int16_t>(MinuteOf(record)),
                        static_cast<std::uint32_t>(place)};
        if (word.latest < when) {
            word.latest = when;
            // The texts shown are the latest answer's: its library may be
            // another (a renamed or copied library).
            if (std::memcmp(word.library.data(), record + ReviewLibraryAt, ReviewLibraryWidth) !=
                0) {
                std::memcpy(word.library.data(), record + ReviewLibraryAt, ReviewLibraryWidth);
                std::memcpy(records_[n].data(), record, ReviewRecordSize);
            }
        }
        students_ = std::max(students_, student + 1);
        answers_.push_back(
            {student, n, when.day, when.minute, static_cast<Grade>(record[ReviewGradeAt])});
    }

    std::size_t words() const { return words_.size(); }
    const WordSeen& word(std::size_t n) const { return words_[n]; }
    // A sound record of word n with the texts of its latest answer.
    const RecordBytes& record(std::size_t n) const { return records_[n]; }

    // Every card's answers in the order they were given (day, minute, place
    // in the file), by student, then by word in the order first met; they
    // point into `reviews`. The answers read are given up.
    std::vector<CardAnswers> gather(std::vector<CardReview>& reviews) {
        const std::uint64_t places = std::uint64_t(students_) * words_.size();
        std::vector<std::uint32_t> ends;
        const bool byPlace = places <= 4 * answers_.size() + 65536;
        if (byPlace) {
            // One stable counting sort by card, a place for each student and
            // word, when the places are not many more than the answers.
            ends = CountingSort(answers_, reviews, places, [this](const Flat& a) {
                return std::size_t(a.student) * words_.size() + a.word;
            });
            std::vector<Flat>().swap(answers_);
        } else {
            // Many students and words: by word, then by student, each a
            // stable counting sort; the same order.
            std::vector<Flat> byWord(answers_.size());
            SortInto(answers_, byWord, words_.size(), [](const Flat& a) { return a.word; });
            std::vector<Flat>().swap(answers_);
            answers_.resize(byWord.size());
            SortInto(byWord, answers_, students_, [](const Flat& a) { return a.student; });
            std::vector<Flat>().swap(byWord);
            reviews.resize(answers_.size());
            for (std::size_t i = 0; i < answers_.size(); ++i) {
                const Flat& a = answers_[i];
                reviews[i] = CardReview{a.day, a.minute, a.grade};
                const bool last = i + 1 == answers_.size() || answers_[i + 1].word != a.word ||
                                  answers_[i + 1].student != a.student;
                if (last)
                    ends.push_back(static_cast<std::uint32_t>(i + 1));
            }
        }
        // The cards: each run of answers of one student and word.
        std::vector<CardAnswers> cards;
        std::size_t first = 0;
        for (std::size_t c = 0; c < ends.size(); ++c) {
            const std::size_t end = ends[c];
            if (end == first)
                continue;
            const auto from = reviews.begin() + static_cast<std::ptrdiff_t>(first);
            const auto to = reviews.begin() + static_cast<std::ptrdiff_t>(end);
            // Answers appended out of order (computers with their clocks
            // apart) are put in order; a stable sort keeps the file's order
            // for answers of one minute.
            const auto earlier = [](const CardReview& a, const CardReview& b) {
                return a.Day != b.Day ? a.Day < b.Day : a.Minute < b.Minute;
            };
            if (!std::is_sorted(from, to, earlier))
                std::stable_sort(from, to, earlier);
            const std::uint32_t student =
                byPlace ? static_cast<std::uint32_t>(c / words_.size()) : answers_[end - 1].student;
            const std::uint32_t word =
                byPlace ? static_cast<std::uint32_t>(c % words_.size()) : answers_[end - 1].word;
            cards.push_back(
                {student, word, std::span<const CardReview>(reviews.data() + first, end - first)});
            first = end;
        }
        std::vector<Flat>().swap(answers_);
        return cards;
    }

private:
    struct Flat {
        std::uint32_t student;
        std::uint32_t word;
        int day;
        std::int16_t minute;
        Grade grade;
    };

    template <class Bucket>
    static void SortInto(const std::vector<Flat>& from, std::vector<Flat>& to, std::size_t buckets,
                         Bucket bucket) {
        std::vector<std::size_t> next(buckets + 1, 0);
        for (const Flat& a : from)
            ++next[bucket(a) + 1];
        for (std::size_t b = 1; b <= buckets; ++b)
            next[b] += next[b - 1];
        for (const Flat& a : from)
            to[next[bucket(a)]++] = a;
    }

    // Sorts the answers by place(a), stably, into reviews; the end of each
    // place's answers in reviews, for every place.
    template <class Place>
    static std::vector<std::uint32_t> CountingSort(const std::vector<Flat>& from,
                                                   std::vector<CardReview>& reviews,
                                                   std::uint64_t places, Place place) {
        std::vector<std::uint32_t> next(places, 0);
        for (const Flat& a : from)
            ++next[place(a)];
        std::uint32_t sum = 0;
        for (std::uint32_t& n : next)
            sum += std::exchange(n, sum);
        reviews.resize(from.size());
        for (const Flat& a : from)
            reviews[next[place(a)]++] = CardReview{a.day, a.minute, a.grade};
        // Each place's next free place is now the end of its answers.
        return next;
    }

    // The number of the word of key; a new word, with the record that made
    // it, when there is none.
    std::uint32_t find(const RecordWord& key, const char* record) {
        if ((words_.size() + 1) * 2 > index_.size())
            grow();
        const std::size_t mask = index_.size() - 1;
        for (std::size_t i = key.hashed() & mask;; i = (i + 1) & mask) {
            const std::uint32_t entry = index_[i];
            if (entry == 0) {
                WordSeen word;
                word.key = key;
                word.latest.day = std::numeric_limits<int>::min();
                std::memcpy(word.library.data(), record + ReviewLibraryAt, ReviewLibraryWidth);
                words_.push_back(word);
                records_.emplace_back();
                std::memcpy(records_.back().data(), record, ReviewRecordSize);
                index_[i] = static_cast<std::uint32_t>(words_.size());
                return static_cast<std::uint32_t>(words_.size() - 1);
            }
            if (words_[entry - 1].key == key)
                return entry - 1;
        }
    }
    void grow() {
        index_.assign(std::max<std::size_t>(1024, index_.size() * 2), 0);
        const std::size_t mask = index_.size() - 1;
        for (std::size_t n = 0; n < words_.size(); ++n) {
            std::size_t i = words_[n].key.hashed() & mask;
            while (index_[i] != 0)
                i = (i + 1) & mask;
            index_[i] = static_cast<std::uint32_t>(n + 1);
        }
    }

    std::vector<std::uint32_t> index_;
    std::vector<WordSeen> words_;
    std::vector<RecordBytes> records_;
    std::vector<Flat> answers_;
    std::uint32_t students_ = 0;
};

bool Passes(const WordFilter& filter, const ReviewRecord& latest) {
    return (filter.Language.trimmed().isEmpty() ||
            latest.Language.compare(filter.Language.trimmed(), Qt::CaseInsensitive) == 0) &&
           (filter.Library.trimmed().isEmpty() ||
            latest.Library.compare(filter.Library.trimmed().left(ReviewLibraryWidth),
                                   Qt::CaseInsensitive) == 0) &&
           (!filter.Keep || filter.Keep(latest));
}

const QByteArray& DeletedField() {
    static const QByteArray field = QByteArray(ReviewDeletionMark).leftJustified(ReviewNameWidth);
    return field;
}

} // namespace

FileResult<DueWords> ReadDueWords(FileSystem& fs, const QString& folder, const QString& student,
                                  int today, const WordFilter& filter) {
    const Result<QByteArray> field = ReviewNameField(student);
    if (!field)
        return Failure{FileError(field.error())};
    const char* name = field->constData();
    Cards cards;
    const FileResult<ReviewsHeader> header =
        ScanReviews(fs, folder, [&](const char* records, qint64 count, qint64 first) {
            for (qint64 k = 0; k < count; ++k) {
                const char* record = records + k * ReviewRecordSize;
                // Most records are another student's: told by the name field
                // before anything else is read.
                if (std::memcmp(record, name, ReviewNameWidth) != 0 || !IsSoundReviewRecord(record))
                    continue;
                cards.add(record, first + k, 0);
            }
        });
    if (!header)
        return Failure{header.error()};

    DueWords result;
    result.retentionPercent = header->retentionPercent;
    const FsrsModel model(DefaultFsrsWeights());
    std::vector<CardReview> reviews;
    std::vector<CardSchedule> schedules;
    QList<StudiedWord> words;
    for (const CardAnswers& card : cards.gather(reviews)) {
        const std::optional<ReviewRecord> latest =
            ParseReviewRecord(cards.record(card.word).data());
        if (!latest || !Passes(filter, *latest))
            continue;
        StudiedWord w;
        w.Language = latest->Language;
        w.Library = latest->Library;
        w.category = latest->category;
        w.direction = latest->direction;
        w.Hash = latest->Hash;
        w.Word = latest->Word;
        w.WordCut = (latest->Flags & WordCut) != 0;
        w.Card = ReplayCard(card.reviews, header->retention(), model);
        w.Recall = PredictedRecall(w.Card, today, model);
        schedules.push_back(w.Card);
        words.append(w);
    }
    result.studied = static_cast<int>(words.size());
    for (const std::size_t i : DueOrder(schedules, today))
        result.due.append(words[static_cast<qsizetype>(i)]);
    int next = 0;
    for (const CardSchedule& s : schedules) {
        if (IsDue(s, today + 1))
            ++result.dueByTomorrow;
        if (next == 0 || s.DueDay < next)
            next = s.DueDay;
    }
    if (result.due.isEmpty())
        result.nextDueDay = next;
    return result;
}

FileResult<QList<HardWord>> ReadHardestWords(FileSystem& fs, const QString& folder, int today,
                                             const WordFilter& filter, int top) {
    Cards cards;
    std::unordered_map<std::string, std::uint32_t> students;
    std::string lastField;
    std::uint32_t lastStudent = 0;
    const QByteArray& deleted = DeletedField();
    const FileResult<ReviewsHeader> header =
        ScanReviews(fs, folder, [&](const char* records, qint64 count, qint64 first) {
            for (qint64 k = 0; k < count; ++k) {
                const char* record = records + k * ReviewRecordSize;
                if (!IsSoundReviewRecord(record) ||
                    std::memcmp(record, deleted.constData(), ReviewNameWidth) == 0)
                    continue;
                // A test's answers lie together: the student of the record
                // before is looked up once.
                if (lastField.size() != ReviewNameWidth ||
                    std::memcmp(lastField.data(), record, ReviewNameWidth) != 0) {
                    lastField.assign(record, ReviewNameWidth);
                    lastStudent =
                        students.try_emplace(lastField, static_cast<std::uint32_t>(students.size()))
                            .first->second;
                }
                cards.add(record, first + k, lastStudent);
            }
        });
    if (!header)
        return Failure{header.error()};

    struct Word {
        HardWord row;
        int afterFirst = 0;
        double recallSum = 0;
    };
    std::vector<Word> words(cards.words());
    const FsrsModel model(DefaultFsrsWeights());
    std::vector<CardReview> reviews;
    for (const CardAnswers& card : cards.gather(reviews)) {
        const CardSchedule s = ReplayCard(card.reviews, header->retention(), model);
        Word& w = words[card.word];
        ++w.row.Students;
        w.row.Answers += s.Reviews;
        w.row.Lapses += s.Lapses;
        w.afterFirst += s.Reviews - 1;
        w.recallSum += PredictedRecall(s, today, model);
    }
    QList<HardWord> rows;
    for (std::size_t n = 0; n < words.size(); ++n) {
        const Word& w = words[n];
        const std::optional<ReviewRecord> latest = ParseReviewRecord(cards.record(n).data());
        if (!latest || !Passes(filter, *latest))
            continue;
        HardWord row = w.row;
        row.Language = latest->Language;
        row.Library = latest->Library;
        row.category = latest->category;
        row.direction = latest->direction;
        row.Hash = latest->Hash;
        row.Word = latest->Word;
        row.WordCut = (latest->Flags & WordCut) != 0;
        row.LapseRate = w.afterFirst > 0 ? double(row.Lapses) / w.afterFirst : 0.0;
        row.MeanRecall = row.Students > 0 ? w.recallSum / row.Students : 0.0;
        rows.append(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const HardWord& a, const HardWord& b) {
        if (a.LapseRate != b.LapseRate)
            return a.LapseRate > b.LapseRate;
        if (a.MeanRecall != b.MeanRecall)
            return a.MeanRecall < b.MeanRecall;
        if (a.Answers != b.Answers)
            return a.Answers > b.Answers;
        return a.Word < b.Word;
    });
    if (top > 0 && rows.size() > top)
        rows.resize(top);
    return rows;
}

QString GradeName(Grade grade) {
    switch (grade) {
    case Grade::Again:
        return QStringLiteral("Again");
    case Grade::Hard:
        return QStringLiteral("Hard");
    case Grade::Good:
        return QStringLiteral("Good");
    case Grade::Easy:
        return QStringLiteral("Easy");
    }
    return {};
}

QString ModeText(char mode) {
    switch (mode) {
    case MultipleChoiceMode:
        return QStringLiteral("Multiple Choice");
    case FillInTheBlankMode:
        return QStringLiteral("Fill in the Blank");
    case ConjugationMode:
        return QStringLiteral("Conjugation");
    default:
        return QString(QChar::fromLatin1(mode));
    }
}

QString FlagsText(std::uint8_t flags) {
    QStringList words;
    if (flags & Forgiven)
        words << QStringLiteral("forgiven");
    if (flags & CountedRight)
        words << QStringLiteral("counted right");
    if (flags & InReview)
        words << QStringLiteral("review");
    return words.join(u';');
}

QString DirectionLetters(const QString& language, Direction direction) {
    const QString letter = language.trimmed().left(1).toUpper();
    return direction == Direction::ForeignToEnglish ? letter + u'E' : u'E' + letter;
}

QString ShownWord(const QString& word, bool cut) {
    return cut ? word + QStringLiteral("...") : word;
}

QStringList ReviewsCsvColumns() {
    return {QStringLiteral("Student"),  QStringLiteral("Language"),  QStringLiteral("Library"),
            QStringLiteral("Category"), QStringLiteral("Direction"), QStringLiteral("Mode"),
            QStringLiteral("Word"),     QStringLiteral("Date"),      QStringLiteral("Time"),
            QStringLiteral("Grade"),    QStringLiteral("Flags")};
}

QStringList ReviewsCsvRow(const ReviewRecord& r) {
    const QTime time(r.Minute / 60, r.Minute % 60);
    QStringList row{r.Student,
                    r.Language,
                    r.Library,
                    CategoryName(r.category),
                    DirectionLetters(r.Language, r.direction),
                    ModeText(r.Mode),
                    ShownWord(r.Word, (r.Flags & WordCut) != 0),
                    QDate::fromJulianDay(r.Day).toString(Qt::ISODate),
                    time.toString(QStringLiteral("HH:mm")),
                    GradeName(r.grade),
                    FlagsText(r.Flags)};
    for (QString& cell : row)
        cell = SpreadsheetText(cell);
    return row;
}

FileResult<QByteArray> ReadReviewsCsv(FileSystem& fs, const QString& folder, bool byteOrderMark) {
    QByteArray out;
    if (byteOrderMark)
        out = QByteArrayLiteral("\xEF\xBB\xBF");
    out += CsvRecord(ReviewsCsvColumns());
    const QByteArray& deleted = DeletedField();
    const FileResult<ReviewsHeader> header =
        ScanReviews(fs, folder, [&](const char* records, qint64 count, qint64) {
            for (qint64 k = 0; k < count; ++k) {
                const char* record = records + k * ReviewRecordSize;
                if (std::memcmp(record, deleted.constData(), ReviewNameWidth) == 0)
                    continue;
                if (const std::optional<ReviewRecord> r = ParseReviewRecord(record))
                    out += CsvRecord(ReviewsCsvRow(*r));
            }
        });
    if (!header)
        return Failure{header.error()};
    return out;
}

} // namespace vb
