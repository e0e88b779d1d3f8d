/*
 * Holds the byte-level parts of a scores scan: trimming, matching one name, parsing a record and
 * numbering distinct name fields. One lazily built table of blank bytes serves both trimming and
 * matching, so the two agree on what a blank is. The constructors prepare masks and padded words
 * once, so that the inline methods of the header can compare name fields as four words instead of
 * byte by byte.
 */
#include "students/ScoreScan.h"

#include <QDir>
#include <array>
#include <cstring>

namespace vb {

namespace {

// Each byte goes through NameBytesToText first, so the table follows the text conversion and not
// just ASCII; at(0) relies on every byte giving a character.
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
    // For an all-blank field begin has already reached end, so this stops at once and the view is
    // empty.
    while (end > begin && blank[static_cast<unsigned char>(bytes[end - 1])])
        --end;
    return bytes.sliced(begin, end - begin);
}

NameFieldMaker::NameFieldMaker() {
    char bytes[RecordNameWidth];
    std::memset(bytes, ' ', sizeof bytes);
    blanks_ = FieldWords::of(bytes);
    // Lengths 0 and RecordNameWidth both count, hence 31 masks; the one for length 3 has 0xFF in
    // bytes 0 to 2 and zero after.
    for (int length = 0; length <= RecordNameWidth; ++length) {
        for (int i = 0; i < RecordNameWidth; ++i)
            bytes[i] = i < length ? '\xFF' : '\0';
        keep_[static_cast<size_t>(length)] = FieldWords::of(bytes);
    }
}

NameFieldMatcher::NameFieldMatcher(const QByteArray& name)
    : name_(name), fits_(name.size() <= RecordNameWidth), blank_(&BlankTable()) {
    // A name too long for the field leaves the words zero; matches and mayMatch test fits_ before
    // they use them.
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
    // The four takes must run in the record's field order; they leave at at 50, so the counts
    // start at bytes 50 and 53.
    rec.RecordCorrect = CountFieldValue(r + at);
    rec.RecordWrong = CountFieldValue(r + at + RecordCountWidth);
    return rec;
}

namespace {

int IndexBits(std::size_t expected) {
    // At most half full, so that most searches end at their first place.
    int bits = 6;
    // For 100 expected fields this stops at 8 bits: 128 places are below 200, 256 are not.
    while ((std::size_t(1) << bits) < expected * 2)
        ++bits;
    return bits;
}

} // namespace

FieldNumbers::FieldNumbers(std::size_t expected)
    : index_(std::size_t(1) << IndexBits(expected), 0), shift_(64 - IndexBits(expected)),
      mask_(index_.size() - 1) {
    keys_.reserve(expected);
}

int FieldNumbers::insert(const FieldWords& key) {
    std::size_t i = key.hash() >> shift_;
    // Stops at the key or at a free place, which exists because the index is never more than half
    // full.
    for (; index_[i] != 0; i = (i + 1) & mask_)
        if (keys_[index_[i] - 1] == key)
            return static_cast<int>(index_[i] - 1);
    keys_.push_back(key);
    index_[i] = static_cast<std::uint32_t>(keys_.size());
    // The 33rd key in 64 places doubles them to 128. One more hash bit then picks the place, so
    // every key is placed anew, without comparing since all are distinct; the numbers already
    // given out stay the same.
    if (keys_.size() * 2 > index_.size()) {
        index_.assign(index_.size() * 2, 0);
        --shift_;
        mask_ = index_.size() - 1;
        for (std::uint32_t e = 1; e <= keys_.size(); ++e) {
            std::size_t place = keys_[e - 1].hash() >> shift_;
            while (index_[place] != 0)
                place = (place + 1) & mask_;
            index_[place] = e;
        }
    }
    return static_cast<int>(keys_.size() - 1);
}

} // namespace vb
