#pragma once

// Walks over the scores file that stay quick for a school's years of scores:
// whole records read a block at a time, and each distinct name field judged
// once, however many records carry it.

#include "base/FileSystem.h"
#include "students/StudentRecords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QString>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace vb {

// True for the bytes whose characters QString::trimmed() removes from a name.
bool IsBlankByte(unsigned char b);
// The same for every byte, as a table.
const std::array<bool, 256>& BlankByteTable();

// Bytes without the blanks at their ends.
QByteArrayView TrimmedBytes(QByteArrayView bytes);

// The class of a character in a count field: its digit's value (0 to 9), a
// blank (10) or anything else (11).
inline constexpr std::array<std::uint8_t, 256> CountClasses = [] {
    std::array<std::uint8_t, 256> classes{};
    for (unsigned c = 0; c < 256; ++c)
        classes[c] = c >= '0' && c <= '9' ? static_cast<std::uint8_t>(c - '0') : c == ' ' ? 10 : 11;
    return classes;
}();
// For the classes of a count field's first two characters (the first
// times 12 plus the second): the number they make, plus CountGoesOn when
// the third character still counts (both were digits or blanks).
inline constexpr std::uint16_t CountGoesOn = 0x8000;
inline constexpr std::array<std::uint16_t, 144> CountPairs = [] {
    std::array<std::uint16_t, 144> pairs{};
    for (unsigned first = 0; first < 12; ++first)
        for (unsigned second = 0; second < 12; ++second) {
            unsigned value = first < 10 ? first : 0;
            bool going = first <= 10;
            if (going && second < 10)
                value = value * 10 + second;
            going = going && second <= 10;
            pairs[first * 12 + second] =
                static_cast<std::uint16_t>(value | (going ? CountGoesOn : 0));
        }
    return pairs;
}();

// A record's count field (RecordCountWidth bytes) read as RecordCountValue
// reads it.
inline std::int64_t CountFieldValue(const char* field) {
    static_assert(RecordCountWidth == 3);
    // Blanks are passed over; anything else but a digit ends the number.
    // Worked out without a branch: the fields of a file mix blanks and
    // digits in every order.
    const unsigned first = CountPairs[CountClasses[static_cast<unsigned char>(field[0])] * 12u +
                                      CountClasses[static_cast<unsigned char>(field[1])]];
    const std::int64_t value = first & ~unsigned(CountGoesOn);
    const unsigned digit = static_cast<unsigned char>(field[2]) - unsigned('0');
    const std::int64_t more = (first >> 15) & (digit < 10 ? 1u : 0u);
    return value + more * (9 * value + digit);
}

// The record of a scores file's 57 bytes, as ParseScoreRecords reads it.
ScoreRecord ParseScoreRecord(const char* record);

// A record's name field (RecordNameWidth bytes) as four words, read from
// its bytes 0, 8, 16 and 22: two fields are equal when their words are.
struct FieldWords {
    std::uint64_t w[4];

    static FieldWords of(const char* field) {
        static_assert(RecordNameWidth == 30);
        FieldWords f;
        std::memcpy(&f.w[0], field, 8);
        std::memcpy(&f.w[1], field + 8, 8);
        std::memcpy(&f.w[2], field + 16, 8);
        std::memcpy(&f.w[3], field + 22, 8);
        return f;
    }
    // Compared without a branch per word: the fields of one scores file
    // mostly share their first bytes.
    friend bool operator==(const FieldWords& a, const FieldWords& b) {
        return ((a.w[0] ^ b.w[0]) | (a.w[1] ^ b.w[1]) | (a.w[2] ^ b.w[2]) | (a.w[3] ^ b.w[3])) == 0;
    }
    // The words folded into one and multiplied: the product's high bits
    // depend on every byte of the field (take them, not the low ones).
    std::uint64_t hash() const {
        return (w[0] ^ std::rotl(w[1], 19) ^ std::rotl(w[2], 37) ^ std::rotl(w[3], 53)) *
               0x9E3779B97F4A7C15ull;
    }
};

// Makes the name field of a name: the name left-aligned in a field of
// blanks, as FieldWords.
class NameFieldMaker {
public:
    NameFieldMaker();
    // The field of the `length` bytes (at most RecordNameWidth) from
    // `name`, of which `readable` bytes may be read.
    FieldWords operator()(const char* name, qsizetype length, qsizetype readable) const {
        FieldWords f;
        if (readable >= RecordNameWidth) {
            f = FieldWords::of(name);
        } else {
            char copy[RecordNameWidth] = {};
            std::memcpy(copy, name, static_cast<size_t>(length));
            f = FieldWords::of(copy);
        }
        // The bytes past the name become blanks.
        const FieldWords& keep = keep_[static_cast<size_t>(length)];
        for (int j = 0; j < 4; ++j)
            f.w[j] = (f.w[j] & keep.w[j]) | (blanks_.w[j] & ~keep.w[j]);
        return f;
    }

private:
    std::array<FieldWords, RecordNameWidth + 1> keep_; // by length: the name's bytes
    FieldWords blanks_;
};

// Tells whether a record's name field (RecordNameWidth bytes) holds a name
// (as NameTextToBytes gives it, without outer blanks) once its outer blanks
// are removed. A field as the program writes it (the name left-aligned,
// blanks after) and a field that plainly holds another name are told by a
// few word comparisons; only fields with other blanks are trimmed.
class NameFieldMatcher {
public:
    explicit NameFieldMatcher(const QByteArray& name);
    bool matches(const char* field) const {
        if (!fits_)
            return false;
        const FieldWords f = FieldWords::of(field);
        if (f == aligned_)
            return true;
        // A field that starts with no blank holds the name only if it
        // starts with it.
        if (!(*blank_)[static_cast<unsigned char>(field[0])] &&
            (((f.w[0] & mask_.w[0]) ^ prefix_.w[0]) | ((f.w[1] & mask_.w[1]) ^ prefix_.w[1]) |
             ((f.w[2] & mask_.w[2]) ^ prefix_.w[2]) | ((f.w[3] & mask_.w[3]) ^ prefix_.w[3])) != 0)
            return false;
        return matchesTrimmed(field);
    }

    // Writes to `out` the numbers of the records, among the `count` records
    // from `records`, whose name field may hold the name, and tells how
    // many: every record that matches is among them, and few others. Done
    // without a branch or a call per record, so that a scan of a school's
    // scores spends little on the records of other students.
    qint64 mayMatch(const char* records, qint64 count, qint64* out) const {
        if (!fits_)
            return 0;
        const FieldWords mask = mask_;
        const FieldWords prefix = prefix_;
        const std::array<bool, 256>& blank = *blank_;
        qint64 n = 0;
        for (qint64 k = 0; k < count; ++k) {
            const char* field = records + k * ScoreRecordSize;
            const FieldWords f = FieldWords::of(field);
            // A field that starts with no blank holds the name only if it
            // starts with it.
            const std::uint64_t differs =
                ((f.w[0] & mask.w[0]) ^ prefix.w[0]) | ((f.w[1] & mask.w[1]) ^ prefix.w[1]) |
                ((f.w[2] & mask.w[2]) ^ prefix.w[2]) | ((f.w[3] & mask.w[3]) ^ prefix.w[3]);
            out[n] = k;
            n += static_cast<qint64>(blank[static_cast<unsigned char>(field[0])] | (differs == 0));
        }
        return n;
    }

private:
    bool matchesTrimmed(const char* field) const;

    QByteArray name_;
    bool fits_;
    const std::array<bool, 256>* blank_;
    FieldWords aligned_{}; // the name left-aligned in a field of blanks
    FieldWords mask_{};    // the bytes of the name's place in a field
    FieldWords prefix_{};  // the name's bytes in that place, zero elsewhere
};

// The distinct name fields (RecordNameWidth bytes, blanks and all) met so
// far, numbered from 0 in the order first met. They lie side by side, found
// through an index of places of four bytes each, at most half full, so that
// little memory is touched per search. Made for about `expected` fields it
// never grows while it holds no more.
class FieldNumbers {
public:
    explicit FieldNumbers(std::size_t expected = 0);
    // The field's number, or -1 when it is not among them.
    int find(const FieldWords& key) const {
        for (std::size_t i = key.hash() >> shift_;; i = (i + 1) & mask_) {
            const std::uint32_t entry = index_[i];
            if (entry == 0)
                return -1;
            if (keys_[entry - 1] == key)
                return static_cast<int>(entry - 1);
        }
    }
    // The field's number; a field not yet among them gets the next one.
    int insert(const FieldWords& key);
    int size() const { return static_cast<int>(keys_.size()); }

    // What findFirst gives for a field that its search does not find at
    // the first place it looks (then find tells).
    static constexpr int NotFirst = std::numeric_limits<int>::min();
    // For each of the n records (57 bytes each) from `records`, at most
    // FirstChunk of them, the number of its name field when the field lies
    // at the first place its search looks, or NotFirst. The places of all n
    // are fetched before any is compared, so that memory is waited for
    // once, not once per record.
    static constexpr qint64 FirstChunk = 64;
    void findFirst(const char* records, qint64 n, int* out) const {
        const std::uint32_t* const index = index_.data();
        const FieldWords* const keys = keys_.data();
        const int shift = shift_;
        std::uint32_t places[FirstChunk];
        for (qint64 k = 0; k < n; ++k)
            places[k] = index[FieldWords::of(records + k * ScoreRecordSize).hash() >> shift];
        for (qint64 k = 0; k < n; ++k) {
            const std::uint32_t place = places[k];
            out[k] = place != 0 && keys[place - 1] == FieldWords::of(records + k * ScoreRecordSize)
                         ? static_cast<int>(place - 1)
                         : NotFirst;
        }
    }

private:
    std::vector<std::uint32_t> index_; // a field's number plus one, or 0 for none
    int shift_;
    std::size_t mask_;
    std::vector<FieldWords> keys_;
};

// A table from a record's name field to a number of the caller's.
class NameFieldTable {
public:
    explicit NameFieldTable(std::size_t expected = 0) : fields_(expected) {
        values_.reserve(expected);
    }
    // The number stored for the field, or nullptr.
    const int* find(const char* field) const { return find(FieldWords::of(field)); }
    const int* find(const FieldWords& key) const {
        const int n = fields_.find(key);
        return n < 0 ? nullptr : &values_[static_cast<std::size_t>(n)];
    }
    void insert(const char* field, int value) { insert(FieldWords::of(field), value); }
    void insert(const FieldWords& key, int value) {
        const auto n = static_cast<std::size_t>(fields_.insert(key));
        if (n == values_.size())
            values_.push_back(value);
        else
            values_[n] = value;
    }

private:
    FieldNumbers fields_;
    std::vector<int> values_;
};

// Reads the whole records of an open scores file of `length` bytes, a block
// at a time, and calls visit(records, count) for each block: `count`
// records of 57 bytes from `records`, in file order; a torn tail is left
// out. The failure names path.
template <class Visit>
Status ForEachScoreBlock(FileHandle& file, const QString& path, qint64 length, Visit&& visit) {
    const qint64 count =
        length < ScoresHeaderSize ? 0 : (length - ScoresHeaderSize) / ScoreRecordSize;
    // A block small enough to stay in the processor's nearest caches.
    constexpr qint64 BlockRecords = 1024;
    QByteArray block(static_cast<qsizetype>(BlockRecords * ScoreRecordSize), Qt::Uninitialized);
    if (count > 0 && !file.seek(ScoresHeaderSize))
        return Failure{QStringLiteral("Could not read %1: %2")
                           .arg(QDir::toNativeSeparators(path), file.error())};
    for (qint64 first = 0; first < count; first += BlockRecords) {
        const qint64 want = std::min(BlockRecords, count - first) * ScoreRecordSize;
        const qint64 got = file.read(block.data(), want);
        if (got < 0)
            return Failure{QStringLiteral("Could not read %1: %2")
                               .arg(QDir::toNativeSeparators(path), file.error())};
        // A file cut short meanwhile ends at its last whole record.
        const qint64 whole = got / ScoreRecordSize;
        if (whole > 0)
            visit(block.constData(), whole);
        if (got < want)
            break;
    }
    return {};
}

} // namespace vb
