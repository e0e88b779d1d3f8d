#include "base/SaveIntent.h"

#include "base/CheckByte.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <memory>

namespace vb {

namespace {

// CHANGES.JNL: this text, a byte for the number of parts, the parts, and a
// SHA-256 of everything before it. A part: a byte for the length of its
// file's name, the name; for a file replaced whole the length (8 bytes) and
// bytes of its old content, then of its new; for a file of records the
// number of field pairs (4 bytes), the pairs (old field, new field), the
// number of changed records (8 bytes), and for each the distance from the
// record before (from -1 for the first) and its pair, as variable-length
// numbers (7 bits a byte, low bits first). Numbers are little-endian.
constexpr char Magic[] = "Verbanto intent 1\n";
constexpr qsizetype MagicSize = sizeof Magic - 1;
constexpr qsizetype HashSize = 32;

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

const SharedFolderFile* FindFile(const QString& name, int* index = nullptr) {
    int i = 0;
    for (const SharedFolderFile& f : SharedFolderFiles) {
        if (name == QLatin1String(f.name)) {
            if (index)
                *index = i;
            return &f;
        }
        ++i;
    }
    return nullptr;
}

void PutNumber(QByteArray& out, quint64 value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutVarint(QByteArray& out, quint64 value) {
    while (value >= 0x80) {
        out.append(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.append(static_cast<char>(value));
}

// Reads the parts of an intent, every length checked against what is left.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}
    qsizetype left() const { return bytes_.size() - at_; }
    bool number(quint64& value, int size) {
        if (left() < size)
            return false;
        value = 0;
        for (int i = 0; i < size; ++i)
            value |= quint64(static_cast<unsigned char>(bytes_[at_ + i])) << (8 * i);
        at_ += size;
        return true;
    }
    bool varint(quint64& value) {
        value = 0;
        for (int shift = 0; shift < 63; shift += 7) {
            if (left() < 1)
                return false;
            const auto b = static_cast<unsigned char>(bytes_[at_++]);
            value |= quint64(b & 0x7F) << shift;
            if (!(b & 0x80))
                return true;
        }
        return false;
    }
    bool take(QByteArray& out, quint64 size) {
        if (size > quint64(left()))
            return false;
        out = bytes_.sliced(at_, static_cast<qsizetype>(size)).toByteArray();
        at_ += static_cast<qsizetype>(size);
        return true;
    }

private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

// A record's number that still gives a position qint64 holds.
constexpr quint64 MaxRecord = quint64(1) << 40;

// Where a part's changed fields lie in its file: the span from the first
// changed field to the end of the last; for records with a check byte, from
// the first changed record to the last one's check byte.
struct Span {
    qint64 first = 0;
    qint64 end = 0;
};
Span SpanOf(const SharedFolderFile& f, const IntentPart& part) {
    const auto record = [&f](qint64 k) { return f.headerSize + k * f.recordSize; };
    const qint64 first = record(part.records.front().record);
    const qint64 last = record(part.records.back().record);
    if (f.checkAt >= 0)
        return {first, last + std::max(f.fieldOffset + f.fieldWidth, f.checkAt + 1)};
    return {first + f.fieldOffset, last + f.fieldOffset + f.fieldWidth};
}

// A part checked against its file, ready to be written.
struct Pending {
    QString path;
    const SharedFolderFile* file = nullptr;
    QByteArray target; // a whole file's new content, or the span's
    Span span;         // for a file of records
    bool needsWrite = false;
};

// Checks one part against its file; false when it does not fit.
Result<bool> CheckPart(FileSystem& fs, const QString& folder, const IntentPart& part, IntentWay way,
                       Pending& pending) {
    const SharedFolderFile* f = FindFile(part.file);
    if (!f)
        return false;
    pending.file = f;
    pending.path = QDir(folder).filePath(part.file);
    const bool forward = way == IntentWay::Forward;
    if (f->replacedWhole()) {
        const QByteArray& from = forward ? part.before : part.after;
        const QByteArray& to = forward ? part.after : part.before;
        if (!fs.exists(pending.path))
            return false;
        const Result<QByteArray> now = ReadWholeFile(fs, pending.path);
        if (!now)
            return Failure{now.error()};
        if (*now != to && *now != from)
            return false;
        pending.target = to;
        pending.needsWrite = *now != to;
        return true;
    }
    if (part.records.empty())
        return true;
    if (!fs.exists(pending.path))
        return false;
    pending.span = SpanOf(*f, part);
    auto opened = fs.open(pending.path, OpenMode::Read);
    if (!opened)
        return Failure{
            QStringLiteral("Could not open %1: %2").arg(shown(pending.path), opened.error())};
    FileHandle& file = **opened;
    const qint64 size = file.size();
    if (size < pending.span.end) {
        file.close();
        return false;
    }
    QByteArray span(pending.span.end - pending.span.first, Qt::Uninitialized);
    qint64 done = 0;
    bool readOk = file.seek(pending.span.first);
    while (readOk && done < span.size()) {
        const qint64 n = file.read(span.data() + done, span.size() - done);
        readOk = n > 0;
        done += std::max<qint64>(n, 0);
    }
    const QString reason = file.error();
    file.close();
    if (!readOk)
        return Failure{QStringLiteral("Could not read %1: %2").arg(shown(pending.path), reason)};
    pending.target = span;
    for (const IntentPart::ChangedRecord& r : part.records) {
        const IntentPart::FieldPair& pair = part.pairs[r.pair];
        const QByteArray& from = forward ? pair.before : pair.after;
        const QByteArray& to = forward ? pair.after : pair.before;
        const qint64 recordAt = f->headerSize + r.record * f->recordSize - pending.span.first;
        const qint64 at =
            f->headerSize + r.record * f->recordSize + f->fieldOffset - pending.span.first;
        for (int i = 0; i < f->fieldWidth; ++i) {
            const char b = span[at + i];
            if (b != from[i] && b != to[i])
                return false;
        }
        std::memcpy(pending.target.data() + at, to.constData(), static_cast<size_t>(to.size()));
        if (f->checkAt < 0)
            continue;
        // The check byte is the one of the record with its field before or
        // after the save (a write cut short has left the field part old,
        // part new, or the check byte too); any other is a record damaged
        // since, which the save does not make sound.
        QByteArray record = span.mid(recordAt, f->checkAt);
        std::memcpy(record.data() + f->fieldOffset, from.constData(),
                    static_cast<size_t>(from.size()));
        const std::uint8_t old = RecordCheckByte(record.constData(), f->checkAt);
        char* target = pending.target.data() + recordAt;
        const std::uint8_t next = RecordCheckByte(target, f->checkAt);
        const auto stored = static_cast<std::uint8_t>(span[recordAt + f->checkAt]);
        if (stored != old && stored != next)
            return false;
        target[f->checkAt] = static_cast<char>(next);
    }
    pending.needsWrite = pending.target != span;
    return true;
}

Status WritePending(FileSystem& fs, const Pending& p) {
    if (!p.needsWrite)
        return {};
    if (p.file->replacedWhole())
        return ReplaceFile(fs, p.path, p.target);
    auto opened = fs.open(p.path, OpenMode::ReadWrite);
    if (!opened)
        return Failure{QStringLiteral("Could not open %1: %2").arg(shown(p.path), opened.error())};
    FileHandle& file = **opened;
    QString failure;
    if (!file.seek(p.span.first) || !file.write(p.target.constData(), p.target.size()) ||
        !file.flush())
        failure = QStringLiteral("Could not write %1: %2").arg(shown(p.path), file.error());
    file.close();
    if (!failure.isEmpty())
        return Failure{failure};
    return {};
}

// The size of a file, or 0 when it cannot be opened.
qint64 SizeOf(FileSystem& fs, const QString& path) {
    if (!fs.exists(path))
        return 0;
    auto opened = fs.open(path, OpenMode::Read);
    if (!opened)
        return 0;
    const qint64 size = (*opened)->size();
    (*opened)->close();
    return std::max<qint64>(size, 0);
}

} // namespace

QString IntentPath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("CHANGES.JNL"));
}

QByteArray IntentBytes(const SaveIntent& intent) {
    QByteArray out(Magic, MagicSize);
    PutNumber(out, intent.parts.size(), 1);
    for (const IntentPart& part : intent.parts) {
        const QByteArray name = part.file.toLatin1();
        PutNumber(out, static_cast<quint64>(name.size()), 1);
        out.append(name);
        const SharedFolderFile* f = FindFile(part.file);
        if (f && f->replacedWhole()) {
            PutNumber(out, static_cast<quint64>(part.before.size()), 8);
            out.append(part.before);
            PutNumber(out, static_cast<quint64>(part.after.size()), 8);
            out.append(part.after);
            continue;
        }
        PutNumber(out, static_cast<quint64>(part.pairs.size()), 4);
        for (const IntentPart::FieldPair& pair : part.pairs)
            out.append(pair.before).append(pair.after);
        PutNumber(out, part.records.size(), 8);
        qint64 previous = -1;
        for (const IntentPart::ChangedRecord& r : part.records) {
            PutVarint(out, static_cast<quint64>(r.record - previous - 1));
            PutVarint(out, static_cast<quint64>(r.pair));
            previous = r.record;
        }
    }
    out.append(QCryptographicHash::hash(out, QCryptographicHash::Sha256));
    return out;
}

std::optional<SaveIntent> ParseIntent(const QByteArray& bytes) {
    if (bytes.size() < MagicSize + 1 + HashSize ||
        !bytes.startsWith(QByteArrayView(Magic, MagicSize)))
        return std::nullopt;
    const QByteArrayView body(bytes.constData(), bytes.size() - HashSize);
    if (QCryptographicHash::hash(body, QCryptographicHash::Sha256) != bytes.right(HashSize))
        return std::nullopt;
    Reader in(body.sliced(MagicSize));
    quint64 parts = 0;
    if (!in.number(parts, 1) || parts == 0)
        return std::nullopt;
    SaveIntent intent;
    int lastIndex = -1;
    for (quint64 p = 0; p < parts; ++p) {
        IntentPart part;
        quint64 nameSize = 0;
        QByteArray name;
        int index = -1;
        if (!in.number(nameSize, 1) || !in.take(name, nameSize))
            return std::nullopt;
        part.file = QString::fromLatin1(name);
        const SharedFolderFile* f = FindFile(part.file, &index);
        // Each file once, in the order of their locks.
        if (!f || index <= lastIndex)
            return std::nullopt;
        lastIndex = index;
        if (f->replacedWhole()) {
            quint64 size = 0;
            if (!in.number(size, 8) || !in.take(part.before, size) || !in.number(size, 8) ||
                !in.take(part.after, size))
                return std::nullopt;
        } else {
            quint64 pairs = 0;
            if (!in.number(pairs, 4) || pairs > quint64(in.left()) / (2 * f->fieldWidth))
                return std::nullopt;
            for (quint64 k = 0; k < pairs; ++k) {
                IntentPart::FieldPair pair;
                if (!in.take(pair.before, f->fieldWidth) || !in.take(pair.after, f->fieldWidth))
                    return std::nullopt;
                part.pairs.append(pair);
            }
            quint64 records = 0;
            // Each record takes two bytes at least.
            if (!in.number(records, 8) || records > quint64(in.left()) / 2)
                return std::nullopt;
            part.records.reserve(records);
            quint64 next = 0;
            for (quint64 k = 0; k < records; ++k) {
                quint64 gap = 0;
                quint64 pair = 0;
                if (!in.varint(gap) || !in.varint(pair) || pair >= pairs || gap >= MaxRecord ||
                    next + gap >= MaxRecord)
                    return std::nullopt;
                const quint64 record = next + gap;
                part.records.push_back({static_cast<qint64>(record), static_cast<int>(pair)});
                next = record + 1;
            }
        }
        intent.parts.push_back(std::move(part));
    }
    if (in.left() != 0)
        return std::nullopt;
    return intent;
}

Status WriteIntent(FileSystem& fs, const QString& folder, const SaveIntent& intent) {
    return ReplaceFile(fs, IntentPath(folder), IntentBytes(intent));
}

Result<bool> ApplyIntent(FileSystem& fs, const QString& folder, const SaveIntent& intent,
                         IntentWay way) {
    // Every part is checked before any is written.
    std::vector<Pending> pending(intent.parts.size());
    for (size_t i = 0; i < intent.parts.size(); ++i) {
        const Result<bool> fits = CheckPart(fs, folder, intent.parts[i], way, pending[i]);
        if (!fits || !*fits)
            return fits;
    }
    for (const Pending& p : pending)
        if (const Status written = WritePending(fs, p); !written)
            return Failure{written.error()};
    return true;
}

QString SaveFinishedLaterNote(const SaveIntent& intent) {
    QStringList files;
    for (const IntentPart& part : intent.parts)
        files.append(part.file);
    return QStringLiteral("\r\n\r\nThe changes to %1 will be finished the next time %2 opened.")
        .arg(files.join(QStringLiteral(" and ")),
             files.size() == 1 ? QStringLiteral("it is") : QStringLiteral("one of them is"));
}

FileStatus FinishInterruptedSave(FileSystem& fs, const QString& folder) {
    const QString path = IntentPath(folder);
    if (!fs.exists(path))
        return {};
    // No intent is larger than twice its files and a little more; anything
    // larger is not read at all.
    qint64 largest = 1 << 20;
    for (const SharedFolderFile& f : SharedFolderFiles)
        largest += 2 * SizeOf(fs, QDir(folder).filePath(QLatin1String(f.name)));
    auto opened = fs.open(path, OpenMode::Read);
    if (!opened) {
        // Not a file this program can open (a pipe, a folder, a link, a file
        // it may not read), or not at the moment: it is left alone, and
        // renamed over by the next intent.
        return {};
    }
    FileHandle& file = **opened;
    const qint64 size = file.size();
    std::optional<SaveIntent> intent;
    if (size >= 0 && size <= largest) {
        QByteArray bytes(size, Qt::Uninitialized);
        qint64 done = 0;
        while (done < size) {
            const qint64 n = file.read(bytes.data() + done, size - done);
            if (n < 0) {
                const QString reason = file.error();
                file.close();
                return Failure{
                    FileError{QStringLiteral("Could not read %1: %2").arg(shown(path), reason)}};
            }
            if (n == 0)
                break;
            done += n;
        }
        bytes.resize(done);
        intent = ParseIntent(bytes);
    }
    file.close();
    if (intent) {
        const Result<bool> applied = ApplyIntent(fs, folder, *intent, IntentWay::Forward);
        if (!applied)
            return Failure{FileError{applied.error() + SaveFinishedLaterNote(*intent)}};
    }
    // Finished, or nothing this program can apply: it goes. Where it cannot
    // be removed it stays harmless: it is applied only where it fits.
    (void)fs.remove(path);
    return {};
}

FileResult<HeldLock> LockSharedFolderFile(FileSystem& fs, const QString& path, LockMode mode,
                                          const QString& notDone) {
    const QString folder = QFileInfo(path).path();
    for (int round = 0;; ++round) {
        FileResult<HeldLock> held = LockDataFile(fs, path, mode, notDone);
        // Something at CHANGES.JNL that could not be removed is passed over
        // after one try.
        if (!held || round == 1 || !fs.exists(IntentPath(folder)))
            return held;
        held->reset();
        std::vector<HeldLock> all;
        FileStatus finished;
        for (const SharedFolderFile& f : SharedFolderFiles) {
            // A lock makes a missing file; a file that is missing has
            // nothing to finish.
            const QString file = QDir(folder).filePath(QLatin1String(f.name));
            if (!fs.exists(file))
                continue;
            FileResult<HeldLock> lock = LockDataFile(fs, file, LockMode::Exclusive, QString());
            if (!lock) {
                finished = Failure{lock.error()};
                break;
            }
            all.push_back(std::move(*lock));
        }
        if (finished)
            finished = FinishInterruptedSave(fs, folder);
        all.clear();
        if (!finished)
            return Failure{finished.error().busy ? finished.error()
                                                 : FileError{finished.error().message + notDone}};
    }
}

} // namespace vb
