#include "students/ScoreScan.h"

#include <QDir>
#include <array>
#include <cstring>

namespace vb {

namespace {

std::array<bool, 256> BlankBytes() {
    std::array<bool, 256> blank{};
    for (int b = 0; b < 256; ++b)
        blank[static_cast<size_t>(b)] =
            NameBytesToText(QByteArray(1, static_cast<char>(b))).at(0).isSpace();
    return blank;
}

} // namespace

namespace {

const std::array<bool, 256>& BlankTable() {
    static const std::array<bool, 256> blank = BlankBytes();
    return blank;
}

} // namespace

bool IsBlankByte(unsigned char b) {
    return BlankTable()[b];
}

QByteArrayView TrimmedBytes(QByteArrayView bytes) {
    const std::array<bool, 256>& blank = BlankTable();
    qsizetype begin = 0;
    qsizetype end = bytes.size();
    while (begin < end && blank[static_cast<unsigned char>(bytes[begin])])
        ++begin;
    while (end > begin && blank[static_cast<unsigned char>(bytes[end - 1])])
        --end;
    return bytes.sliced(begin, end - begin);
}

NameFieldMatcher::NameFieldMatcher(const QByteArray& name)
    : name_(name),
      field_(name.size() <= RecordNameWidth ? name.leftJustified(RecordNameWidth) : QByteArray()) {}

bool NameFieldMatcher::matches(const char* field) const {
    if (field_.isEmpty())
        return false;
    // The name as the program writes it: left-aligned, blanks after.
    if (std::memcmp(field, field_.constData(), RecordNameWidth) == 0)
        return true;
    // A field that starts with no blank holds the name only if it starts
    // with it.
    if (!IsBlankByte(static_cast<unsigned char>(field[0])) &&
        std::memcmp(field, name_.constData(), static_cast<size_t>(name_.size())) != 0)
        return false;
    return TrimmedBytes(QByteArrayView(field, RecordNameWidth)) == QByteArrayView(name_);
}

std::int64_t CountFieldValue(const char* field) {
    std::int64_t value = 0;
    for (int i = 0; i < RecordCountWidth; ++i) {
        const char c = field[i];
        if (c == ' ')
            continue;
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
    }
    return value;
}

ScoreRecord ParseScoreRecord(const char* r) {
    ScoreRecord rec;
    int at = 0;
    auto take = [&](int width) {
        const QString field = NameBytesToText(QByteArray(r + at, width));
        at += width;
        return field;
    };
    rec.RecordName = take(RecordNameWidth);
    rec.RecordDate = take(RecordDateWidth);
    rec.RecordLibrary = take(RecordLibraryWidth);
    rec.RecordCode = take(RecordCodeWidth);
    rec.RecordCorrect = CountFieldValue(r + at);
    rec.RecordWrong = CountFieldValue(r + at + RecordCountWidth);
    return rec;
}

NameFieldTable::NameFieldTable() : slots_(64) {}

std::uint64_t NameFieldTable::hash(const char* field) {
    // Four overlapping words cover the 30 bytes.
    static_assert(RecordNameWidth == 30);
    std::uint64_t w[4];
    std::memcpy(&w[0], field, 8);
    std::memcpy(&w[1], field + 8, 8);
    std::memcpy(&w[2], field + 16, 8);
    std::memcpy(&w[3], field + 22, 8);
    std::uint64_t h = 0x9E3779B97F4A7C15ull;
    for (std::uint64_t x : w) {
        h ^= x;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    return h;
}

const int* NameFieldTable::find(const char* field) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash(field) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.used)
            return nullptr;
        if (std::memcmp(slot.key, field, RecordNameWidth) == 0)
            return &slot.value;
    }
}

void NameFieldTable::insert(const char* field, int value) {
    if ((count_ + 1) * 2 > slots_.size()) {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        count_ = 0;
        for (const Slot& slot : old)
            if (slot.used)
                insert(slot.key, slot.value);
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash(field) & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (!slot.used) {
            std::memcpy(slot.key, field, RecordNameWidth);
            slot.value = value;
            slot.used = true;
            ++count_;
            return;
        }
        if (std::memcmp(slot.key, field, RecordNameWidth) == 0) {
            slot.value = value;
            return;
        }
    }
}

} // namespace vb
