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

const std::array<bool, 256>& BlankByteTable() {
    return BlankTable();
}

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
    : name_(name), fits_(name.size() <= RecordNameWidth), blank_(&BlankTable()) {
    if (!fits_)
        return;
    const QByteArray aligned = name.leftJustified(RecordNameWidth);
    QByteArray mask(RecordNameWidth, '\0');
    QByteArray prefix(RecordNameWidth, '\0');
    for (qsizetype i = 0; i < name.size(); ++i) {
        mask[i] = '\xFF';
        prefix[i] = name[i];
    }
    aligned_ = FieldWords::of(aligned.constData());
    mask_ = FieldWords::of(mask.constData());
    prefix_ = FieldWords::of(prefix.constData());
}

bool NameFieldMatcher::matchesTrimmed(const char* field) const {
    return TrimmedBytes(QByteArrayView(field, RecordNameWidth)) == QByteArrayView(name_);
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

namespace {

int IndexBits(std::size_t expected) {
    // At most a quarter full, so that most searches end at their first
    // place.
    int bits = 6;
    while ((std::size_t(1) << bits) < expected * 4)
        ++bits;
    return bits;
}

} // namespace

NameFieldTable::NameFieldTable(std::size_t expected)
    : index_(std::size_t(1) << IndexBits(expected), 0), shift_(64 - IndexBits(expected)),
      mask_(index_.size() - 1) {
    keys_.reserve(expected);
    values_.reserve(expected);
}

std::size_t NameFieldTable::placeOf(const FieldWords& key) const {
    std::size_t i = key.hash() >> shift_;
    while (index_[i] != 0 && !(keys_[index_[i] - 1] == key))
        i = (i + 1) & mask_;
    return i;
}

void NameFieldTable::add(std::size_t place, const FieldWords& key, int value) {
    keys_.push_back(key);
    values_.push_back(value);
    index_[place] = static_cast<std::uint32_t>(keys_.size());
    if (keys_.size() * 4 > index_.size()) {
        index_.assign(index_.size() * 2, 0);
        --shift_;
        mask_ = index_.size() - 1;
        for (std::uint32_t e = 1; e <= keys_.size(); ++e) {
            std::size_t i = keys_[e - 1].hash() >> shift_;
            while (index_[i] != 0)
                i = (i + 1) & mask_;
            index_[i] = e;
        }
    }
}

int NameFieldTable::findOrInsert(const FieldWords& key, int value) {
    const std::size_t place = placeOf(key);
    if (index_[place] != 0)
        return values_[index_[place] - 1];
    add(place, key, value);
    return value;
}

void NameFieldTable::insert(const FieldWords& key, int value) {
    const std::size_t place = placeOf(key);
    if (index_[place] != 0)
        values_[index_[place] - 1] = value;
    else
        add(place, key, value);
}

} // namespace vb
