#include "history/WordHistory.h"

#include "library/Csv.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <unordered_map>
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
// the foreign text's hash; with the student's number where cards of several
// students are told apart.
struct CardKey {
    std::uint64_t language;
    std::uint64_t hash;
    std::uint32_t student;
    std::uint8_t category;
    std::uint8_t direction;
    bool operator==(const CardKey&) const = default;

    static CardKey of(const char* record, std::uint32_t student) {
        CardKey k;
        std::memcpy(&k.language, record + ReviewLanguageAt, 8);
        k.hash = Little64(record + ReviewHashAt);
        k.student = student;
        k.category = static_cast<std::uint8_t>(record[ReviewCategoryAt]);
        k.direction = static_cast<std::uint8_t>(record[ReviewDirectionAt]);
        return k;
    }
    CardKey word() const {
        CardKey k = *this;
        k.student = 0;
        return k;
    }
};

struct CardKeyHash {
    std::size_t operator()(const CardKey& k) const {
        std::uint64_t h = k.hash ^ (k.language * 0x9E3779B97F4A7C15ull) ^
                          (std::uint64_t(k.student) << 32) ^ (std::uint64_t(k.category) << 8) ^
                          k.direction;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 32;
        return static_cast<std::size_t>(h);
    }
};

// One answer of a card, as its replay needs it.
struct Answer {
    int day;
    std::int32_t place; // the record's number in the file
    std::int16_t minute;
    Grade grade;

    bool operator<(const Answer& o) const {
        if (day != o.day)
            return day < o.day;
        if (minute != o.minute)
            return minute < o.minute;
        return place < o.place;
    }
};

using RecordBytes = std::array<char, ReviewRecordSize>;

// One student's answers to one word, and the record of the latest.
struct Card {
    CardKey key;
    std::vector<Answer> answers;
    Answer latest{};
    RecordBytes latestRecord{};
};

// The cards met so far, found through an index of places, at most half
// full, that holds a card's number plus one (0 for an empty place).
class Cards {
public:
    void add(const char* record, qint64 place, std::uint32_t student) {
        Card& card = cards_[find(CardKey::of(record, student))];
        const Answer a{DayOf(record), static_cast<std::int32_t>(place),
                       static_cast<std::int16_t>(MinuteOf(record)),
                       static_cast<Grade>(record[ReviewGradeAt])};
        if (card.answers.empty() || card.latest < a) {
            card.latest = a;
            std::memcpy(card.latestRecord.data(), record, ReviewRecordSize);
        }
        card.answers.push_back(a);
    }
    std::vector<Card>& cards() { return cards_; }

private:
    // The number of the card of key; a new card when there is none.
    std::size_t find(const CardKey& key) {
        if ((cards_.size() + 1) * 2 > index_.size())
            grow();
        const std::size_t mask = index_.size() - 1;
        for (std::size_t i = CardKeyHash{}(key)&mask;; i = (i + 1) & mask) {
            const std::uint32_t entry = index_[i];
            if (entry == 0) {
                cards_.push_back(Card{key, {}, {}, {}});
                index_[i] = static_cast<std::uint32_t>(cards_.size());
                return cards_.size() - 1;
            }
            if (cards_[entry - 1].key == key)
                return entry - 1;
        }
    }
    void grow() {
        index_.assign(std::max<std::size_t>(1024, index_.size() * 2), 0);
        const std::size_t mask = index_.size() - 1;
        for (std::size_t n = 0; n < cards_.size(); ++n) {
            std::size_t i = CardKeyHash{}(cards_[n].key) & mask;
            while (index_[i] != 0)
                i = (i + 1) & mask;
            index_[i] = static_cast<std::uint32_t>(n + 1);
        }
    }

    std::vector<std::uint32_t> index_;
    std::vector<Card> cards_;
};

// The card's schedule from its answers in the order they were given.
CardSchedule Replay(Card& card, double retention, std::vector<CardReview>& buffer) {
    if (!std::is_sorted(card.answers.begin(), card.answers.end()))
        std::sort(card.answers.begin(), card.answers.end());
    buffer.clear();
    for (const Answer& a : card.answers)
        buffer.push_back(CardReview{a.day, a.minute, a.grade});
    return ReplayCard(buffer, retention);
}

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
    std::vector<CardReview> buffer;
    std::vector<CardSchedule> schedules;
    QList<StudiedWord> words;
    for (Card& card : cards.cards()) {
        const std::optional<ReviewRecord> latest = ParseReviewRecord(card.latestRecord.data());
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
        w.Card = Replay(card, header->retention(), buffer);
        w.Recall = PredictedRecall(w.Card, today);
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
        Answer latest{};
        const RecordBytes* latestRecord = nullptr;
    };
    std::unordered_map<CardKey, std::size_t, CardKeyHash> index;
    std::vector<Word> words;
    std::vector<CardReview> buffer;
    for (Card& card : cards.cards()) {
        const CardSchedule s = Replay(card, header->retention(), buffer);
        auto [it, added] = index.try_emplace(card.key.word(), words.size());
        if (added)
            words.emplace_back();
        Word& w = words[it->second];
        ++w.row.Students;
        w.row.Answers += s.Reviews;
        w.row.Lapses += s.Lapses;
        w.afterFirst += s.Reviews - 1;
        w.recallSum += PredictedRecall(s, today);
        if (!w.latestRecord || w.latest < card.latest) {
            w.latest = card.latest;
            w.latestRecord = &card.latestRecord;
        }
    }
    QList<HardWord> rows;
    for (Word& w : words) {
        const std::optional<ReviewRecord> latest = ParseReviewRecord(w.latestRecord->data());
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
