#pragma once

// Walks over the scores file that stay quick for a school's years of scores:
// whole records read a block at a time, and each distinct name field judged
// once, however many records carry it.

#include "base/FileSystem.h"
#include "students/StudentFiles.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace vb {

// True for the bytes whose characters QString::trimmed() removes from a name.
bool IsBlankByte(unsigned char b);

// Bytes without the blanks at their ends.
QByteArrayView TrimmedBytes(QByteArrayView bytes);

// A record's count field (RecordCountWidth bytes) read as RecordCountValue
// reads it.
std::int64_t CountFieldValue(const char* field);

// The record of a scores file's 57 bytes, as ParseScoreRecords reads it.
ScoreRecord ParseScoreRecord(const char* record);

// Tells whether a record's name field (RecordNameWidth bytes) holds a name
// (as NameTextToBytes gives it, without outer blanks) once its outer blanks
// are removed; most fields are judged by one or two comparisons.
class NameFieldMatcher {
public:
    explicit NameFieldMatcher(const QByteArray& name);
    bool matches(const char* field) const;

private:
    QByteArray name_;
    QByteArray field_; // the name left-aligned in a field, or empty when too long
};

// A table from a record's name field (its RecordNameWidth bytes, blanks and
// all) to a number.
class NameFieldTable {
public:
    NameFieldTable();
    // The number stored for the field, or nullptr.
    const int* find(const char* field) const;
    void insert(const char* field, int value);

private:
    struct Slot {
        char key[RecordNameWidth];
        int value;
        bool used;
    };
    static std::uint64_t hash(const char* field);
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

// Reads the whole records of an open scores file of `length` bytes, a block
// at a time, and calls visit(record, index) for each with the record's 57
// bytes; a torn tail is left out. The failure names path.
template <class Visit>
Status ForEachScoreRecord(FileHandle& file, const QString& path, qint64 length, Visit&& visit) {
    const qint64 count =
        length < ScoresHeaderSize ? 0 : (length - ScoresHeaderSize) / ScoreRecordSize;
    constexpr qint64 BlockRecords = 4096;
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
        for (qint64 k = 0; k < whole; ++k)
            visit(block.constData() + k * ScoreRecordSize, first + k);
        if (got < want)
            break;
    }
    return {};
}

} // namespace vb
