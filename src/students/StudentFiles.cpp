/*
 * Keeps a working folder's student names and test scores in two files of Windows-1252 bytes: names
 * run up to an end mark, scores are fixed-width records. Text passes through one pair of byte
 * converters, then through builders and parsers that work in memory. The public file calls take a
 * lock, shared to read and exclusive to change, and hand the work to helpers that take none
 * themselves. Edits arrive as an ordered list of changes, which is replayed on the names as they
 * stand under the lock and on the name field of the saved scores. When both files are involved,
 * names are locked and written first.
 */
#include "students/StudentFiles.h"

#include "base/FileSystem.h"
#include "students/ScoreScan.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <vector>

namespace vb {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned ones read as the C1
// control of the same value.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Takes an unsigned byte so that values from 0x80 up do not turn negative before the table lookup.
// Byte 0x92 gives index 0x12, or 18, which is U+2019; byte 0xE9 lies outside the table and stays
// U+00E9.
QChar CharOfByte(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F)
        return QChar(HighControls[b - 0x80]);
    return QChar(static_cast<char16_t>(b));
}

// The Windows-1252 byte of c, or -1.
int ByteOfChar(QChar c) {
    const char16_t u = c.unicode();
    // These ranges have the same value as byte and as character. U+0080 to U+009F must go through
    // the table instead: U+0081 is found at index 1 and gives 0x81, but U+0080 is not in the
    // table, since byte 0x80 is U+20AC, and so gives -1.
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (HighControls[i] == u)
            return 0x80 + i;
    return -1;
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// Text left-aligned in a field of width bytes: the text, then blanks.
QByteArray LeftAligned(const QByteArray& text, int width) {
    // The cut comes first, so the number of blanks below can be zero but never negative. Text
    // longer than the field loses its end without notice; callers that must not lose anything
    // check the length beforehand.
    QByteArray field = text.left(width);
    field.append(QByteArray(width - field.size(), ' '));
    return field;
}

// Reads a file that is opened already from its start to its end.
Result<QByteArray> ReadOpenFile(FileHandle& file, const QString& path) {
    const qint64 size = file.size();
    // The buffer starts with undefined content, which is why it is cut to the bytes really read
    // before it is returned.
    QByteArray out(size, Qt::Uninitialized);
    qint64 done = 0;
    if (!file.seek(0))
        return Failure{QStringLiteral("Could not read %1: %2").arg(shown(path), file.error())};
    // One read may deliver fewer bytes than asked for, so reading goes on where the last one
    // stopped. The size taken at the start is the upper limit, and bytes added to the file later
    // are not read.
    while (done < size) {
        const qint64 n = file.read(out.data() + done, size - done);
        if (n < 0)
            return Failure{QStringLiteral("Could not read %1: %2").arg(shown(path), file.error())};
        // The file ended before the size reported at the start; what was read so far is returned
        // as a success, not as an error.
        if (n == 0)
            break;
        done += n;
    }
    out.resize(done);
    return out;
}

// Refuses a names file larger than any names file can be, before it is read.
Status CheckNamesFileSize(FileHandle& file, const QString& path) {
    const qint64 size = file.size();
    if (size <= MaxNamesFileSize)
        return {};
    return Failure{QStringLiteral("%1 is %2 bytes long, more than a names file of %3 names can "
                                  "be; it was not read.")
                       .arg(shown(path))
                       .arg(size)
                       .arg(MaxStudentNames)};
}

// Opens a file of the working folder for reading and writing, a missing one
// created empty; an existing one that may only be read is opened for reading,
// which is all its readers need.
Result<std::unique_ptr<FileHandle>> OpenDataFile(FileSystem& fs, const QString& path,
                                                 bool needWrite) {
    // Asked before the open, because opening for reading and writing may create the file. The
    // answer decides whether a second try makes sense and whether the message says "open" or
    // "create".
    const bool existed = fs.exists(path);
    auto file = fs.open(path, OpenMode::ReadWrite);
    // A caller that gets this read-only handle can still read, but a header write on it may fail.
    // With needWrite set there is no second try, so the failure shows before any work is done.
    if (!file && existed && !needWrite)
        file = fs.open(path, OpenMode::Read);
    if (!file)
        return Failure{(existed ? QStringLiteral("Could not open %1: %2")
                                : QStringLiteral("Could not create %1: %2"))
                           .arg(shown(path), file.error())};
    return file;
}

} // namespace

QString NamesFilePath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("NAMES.VBT"));
}
QString ScoresFilePath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("SCORES.VBT"));
}
// ReplaceNames hands this path to ReplaceFile together with the final one. Both lie in the same
// folder.
QString NamesTempPath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("NAMES.TMP"));
}

// Blanks fill the mark to the full width of the name field, so it overwrites the old name
// completely and leaves no letters of it behind. ChangedNameField relies on this length.
QString DeletionMark() {
    return QStringLiteral("D E L").leftJustified(RecordNameWidth);
}

QString NameBytesToText(const QByteArray& bytes) {
    // Outside 0x80 to 0x9F a byte is the character of the same value.
    if (std::none_of(bytes.cbegin(), bytes.cend(), [](char b) {
            return static_cast<unsigned char>(b) >= 0x80 && static_cast<unsigned char>(b) <= 0x9F;
        }))
        return QString::fromLatin1(bytes);
    // At least one byte needs the table, so the text is built byte by byte. Each byte becomes one
    // character, which makes the reserved size exact.
    QString text;
    text.reserve(bytes.size());
    for (char b : bytes)
        text.append(CharOfByte(static_cast<unsigned char>(b)));
    return text;
}

// Converts text to one byte per character. On false, bytes holds just the part before the
// character that has no byte, so a caller must drop it or fill it anew, as ScoreRecordBytes does
// for library and code.
bool NameTextToBytes(const QString& text, QByteArray& bytes) {
    // True when no character needs the table: those below 0x80 and from 0xA0 to 0xFF have equal
    // Latin-1 and Windows-1252 bytes. A single U+20AC sends the whole text through the loop below.
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) {
            return c.unicode() >= 0x80 && (c.unicode() <= 0x9F || c.unicode() > 0xFF);
        })) {
        bytes = text.toLatin1();
        return true;
    }
    bytes.clear();
    bytes.reserve(text.size());
    for (QChar c : text) {
        const int b = ByteOfChar(c);
        if (b < 0)
            return false;
        bytes.append(static_cast<char>(b));
    }
    return true;
}

Status CheckStudentName(const QString& typed) {
    // Outer blanks do not count towards the limit, because they are dropped again before a name is
    // stored. An empty name passes both checks, so a caller that needs one must test for that
    // itself.
    const QString name = typed.trimmed();
    if (name.size() > RecordNameWidth)
        return Failure{QStringLiteral("A name can have at most %1 characters, since a saved test "
                                      "score holds no more. \"%2\" has %3.")
                           .arg(RecordNameWidth)
                           .arg(name)
                           .arg(name.size())};
    for (QChar c : name) {
        // The length test above counts characters and the record counts bytes; the two agree
        // because each accepted character has exactly one byte. A control character is reported by
        // its code alone, a tab as U+0009, since printing it would garble the message.
        if (!c.isPrint() || ByteOfChar(c) < 0)
            return Failure{QStringLiteral("A name cannot hold the character \"%1\" (U+%2). "
                                          "Please type the name without it.")
                               .arg(c.isPrint() ? QString(c) : QString())
                               .arg(c.unicode(), 4, 16, QLatin1Char('0'))};
    }
    return {};
}

// Compares without outer blanks and without regard to case, so "ann " matches "Ann". The loop runs
// to the end on purpose of its result: with several matches the last index is returned, with none
// -1.
int FindDuplicateName(const QStringList& list, const QString& typed) {
    const QString key = typed.trimmed().toUpper();
    int found = -1;
    for (int i = 0; i < list.size(); ++i)
        if (list[i].trimmed().toUpper() == key)
            found = i;
    return found;
}

// The list must already be in case-insensitive order, or the halving goes astray. For "BOB" in
// Ann, Bob, bob, Cid: lo 0 and hi 4 give mid 2, "bob" is not after it, lo becomes 3; "Cid" is
// after it, hi becomes 3, and 3 is returned. Equal names thus stay ahead of the new one.
int SortedInsertPosition(const QStringList& list, const QString& name) {
    // Binary search for the first entry that sorts after name.
    int lo = 0;
    int hi = static_cast<int>(list.size());
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (QString::compare(list[mid], name, Qt::CaseInsensitive) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

// Reverses StudentNamesBytes. The header is skipped without looking at its content, and a file no
// longer than the header gives an empty list. Two end marks in a row give an empty name, which is
// kept as an entry.
QStringList ParseStudentNames(const QByteArray& file) {
    QStringList names;
    qsizetype start = NamesHeaderSize;
    while (start < file.size()) {
        const qsizetype end = file.indexOf(NameEnd, start);
        if (end < 0)
            break; // bytes after the last end mark belong to no name
        names.append(NameBytesToText(file.mid(start, end - start)));
        start = end + 1;
    }
    return names;
}

Result<QByteArray> StudentNamesBytes(const QStringList& names) {
    QByteArray file(NamesHeader);
    for (const QString& name : names) {
        QByteArray bytes;
        const QString trimmed = name.trimmed();
        // A name with the end mark inside would come back from ParseStudentNames as two names. One
        // bad name refuses the whole list, so a caller never gets a file with a name silently left
        // out.
        if (!NameTextToBytes(trimmed, bytes) || bytes.contains(NameEnd))
            return Failure{
                QStringLiteral("The name \"%1\" cannot be stored in the names file.").arg(trimmed)};
        file.append(bytes);
        file.append(NameEnd);
    }
    // Every reader would refuse a larger file.
    if (file.size() > MaxNamesFileSize)
        return Failure{QStringLiteral("The list holds more names than a names file can (at most "
                                      "%1 names of %2 characters).")
                           .arg(MaxStudentNames)
                           .arg(RecordNameWidth)};
    return file;
}

// The year keeps two digits: 5 March 2024 becomes "03/05/24". An invalid date gives an empty text,
// which ScoreRecordBytes then stores as blanks.
QString RecordDateText(const QDate& date) {
    return date.toString(QStringLiteral("MM/dd/yy"));
}

// Trims the name and the library but checks no limits; a name too long or a count out of range is
// refused later by ScoreRecordBytes.
ScoreRecord MakeScoreRecord(const QString& name, const QDate& date, const QString& library,
                            const QString& code, std::int64_t correct, std::int64_t wrong) {
    return {name.trimmed(), RecordDateText(date), library.trimmed(), code, correct, wrong};
}

// Turns a record into its fixed-width bytes. Name and counts are refused when they do not fit,
// because cutting them would assign the score to another name or change its value. The date,
// library and code are cut to their fields instead. The name is taken as given, so outer blanks
// count towards its width; SaveScore trims it first.
Result<QByteArray> ScoreRecordBytes(const ScoreRecord& r) {
    const QString& name = r.RecordName;
    QByteArray nameBytes;
    if (name.size() > RecordNameWidth)
        return Failure{QStringLiteral("The name \"%1\" has more than %2 characters, which a "
                                      "saved test score cannot hold.")
                           .arg(name)
                           .arg(RecordNameWidth)};
    if (!NameTextToBytes(name, nameBytes) || nameBytes.contains(NameEnd))
        return Failure{
            QStringLiteral("The name \"%1\" cannot be stored in the scores file.").arg(name)};
    // LeftAligned would drop the last digits of a number wider than its field and so store a
    // different count. The limits are tested before any bytes are built.
    if (r.RecordCorrect < 0 || r.RecordWrong < 0 || r.RecordCorrect > MaxRecordCount ||
        r.RecordWrong > MaxRecordCount)
        return Failure{
            QStringLiteral("A saved test score holds at most %1 right and %1 wrong answers.")
                .arg(MaxRecordCount)};
    QByteArray libraryBytes;
    // A character without a byte must not stop the save here, unlike in the name, so the partial
    // result is replaced by a Latin-1 conversion of the whole text.
    if (!NameTextToBytes(r.RecordLibrary.trimmed(), libraryBytes))
        libraryBytes = r.RecordLibrary.trimmed().toLatin1();
    QByteArray codeBytes;
    if (!NameTextToBytes(r.RecordCode, codeBytes))
        codeBytes = r.RecordCode.toLatin1();

    QByteArray record;
    record.reserve(ScoreRecordSize);
    // The name has to come first: ChangeScores overwrites the first RecordNameWidth bytes of a
    // record and leaves the rest alone. The order of the fields is the file format, so changing it
    // would make existing files unreadable.
    record.append(LeftAligned(nameBytes, RecordNameWidth));
    record.append(LeftAligned(r.RecordDate.toLatin1(), RecordDateWidth));
    record.append(LeftAligned(libraryBytes, RecordLibraryWidth));
    record.append(LeftAligned(codeBytes, RecordCodeWidth));
    record.append(LeftAligned(QByteArray::number(r.RecordCorrect), RecordCountWidth));
    record.append(LeftAligned(QByteArray::number(r.RecordWrong), RecordCountWidth));
    record.append(NameEnd);
    return record;
}

// Reads the digits of a blank-padded count. Blanks are skipped wherever they stand, so "12  " and
// "1 2" both give 12. Any other character ends the number: "7x3" gives 7, "-5" gives 0, and so
// does an empty field.
std::int64_t RecordCountValue(const QString& field) {
    std::int64_t value = 0;
    for (QChar c : field) {
        if (c == QLatin1Char(' '))
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

QList<ScoreRecord> ParseScoreRecords(const QByteArray& file) {
    QList<ScoreRecord> records;
    if (file.size() < ScoresHeaderSize)
        return records;
    // Whole-number division leaves out an incomplete record at the end: two records and half of a
    // third give a count of 2. SaveScore finds its write position by the same rule.
    const qsizetype count = (file.size() - ScoresHeaderSize) / ScoreRecordSize;
    records.reserve(count);
    for (qsizetype k = 0; k < count; ++k)
        records.append(ParseScoreRecord(file.constData() + ScoresHeaderSize + k * ScoreRecordSize));
    return records;
}

// Case matters here, unlike in SameStudent: scores under "ann" do not count for "Ann". Outer
// blanks are ignored on both sides, as the field in the file is padded.
bool RecordBelongsTo(const ScoreRecord& record, const QString& student) {
    return record.RecordName.trimmed() == student.trimmed();
}

// A wrong answer costs twice what a right one earns, summed over the student's records. Ten right
// and three wrong give 10 - 6 = 4; two right and three wrong give -4. A student without records
// has 0.
std::int64_t Rating(const QList<ScoreRecord>& records, const QString& student) {
    std::int64_t rating = 0;
    for (const ScoreRecord& r : records)
        if (RecordBelongsTo(r, student))
            rating += r.RecordCorrect - 2 * r.RecordWrong;
    return rating;
}

namespace {

// Gives an open names file shorter than minLength its header. Every reader
// writes the same header, so readers may do it side by side under their
// shared lock; a writer waits. The failure's message, or an empty text.
QString WriteShortNamesHeader(FileHandle& file, const QString& path, qint64 minLength) {
    // The caller sets the length below which the header is written. A file that is long enough is
    // not touched, so a read-only handle does no harm there. The write covers just the header's
    // own bytes from the start and cuts nothing off.
    if (file.size() >= minLength)
        return {};
    const QByteArray header(NamesHeader);
    if (!file.seek(0) || !file.write(header.constData(), header.size()) || !file.flush())
        return QStringLiteral("Could not write %1: %2").arg(shown(path), file.error());
    return {};
}

// The bytes of a names file, read without a lock of its own; a missing file
// is created empty.
Result<QByteArray> ReadNamesBytes(FileSystem& fs, const QString& path) {
    const bool existed = fs.exists(path);
    // An existing file is opened for reading alone, so a names file that may not be written can
    // still be read. Write access is asked for just where the file has to be created.
    auto file = fs.open(path, existed ? OpenMode::Read : OpenMode::ReadWrite);
    if (!file)
        return Failure{(existed ? QStringLiteral("Could not open %1: %2")
                                : QStringLiteral("Could not create %1: %2"))
                           .arg(shown(path), file.error())};
    if (const Status fits = CheckNamesFileSize(**file, path); !fits) {
        (*file)->close();
        return Failure{fits.error()};
    }
    // The handle is closed on both ways out, so none is left open here when AddStudentName or
    // SaveNameChanges goes on to replace the file.
    Result<QByteArray> bytes = ReadOpenFile(**file, path);
    (*file)->close();
    return bytes;
}

// The names of a names file, read without a lock of its own; a missing file
// is created empty.
Result<QStringList> ReadNames(FileSystem& fs, const QString& path) {
    const Result<QByteArray> bytes = ReadNamesBytes(fs, path);
    if (!bytes)
        return Failure{bytes.error()};
    return ParseStudentNames(*bytes);
}

// Replaces the names file, without a lock of its own.
Status ReplaceNames(FileSystem& fs, const QString& folder, const QStringList& names) {
    const QString notSaved = QStringLiteral("\r\n\r\nThe list of names was not saved.");
    // The full content is built and checked before ReplaceFile is called, so a name that cannot be
    // stored leaves the existing file as it was.
    const Result<QByteArray> content = StudentNamesBytes(names);
    if (!content)
        return Failure{content.error() + notSaved};
    const Status replaced = ReplaceFile(fs, NamesFilePath(folder), NamesTempPath(folder), *content);
    if (!replaced)
        return Failure{replaced.error() + notSaved};
    return {};
}

// Names in the order of the dialogs' sorted lists: without regard to case,
// equal names in the order given (as one by one with SortedInsertPosition).
QStringList SortedAsDialogs(QStringList names) {
    std::stable_sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

// Gives the names the form StudentNamesBytes writes, so that AddStudentName can return the saved
// list without reading the file again.
QStringList TrimmedNames(const QStringList& names) {
    QStringList trimmed;
    trimmed.reserve(names.size());
    for (const QString& name : names)
        trimmed.append(name.trimmed());
    return trimmed;
}

// The same rule as FindDuplicateName, so a change finds a student's scores under any spelling that
// the names list treats as the same name.
bool SameStudent(const QString& a, const QString& b) {
    return a.trimmed().toUpper() == b.trimmed().toUpper();
}

// What the user is told of score changes that were not written: one line
// per deletion and rename of the visit.
QString ScoreChangesNotDone(const QList<NameChange>& changes, bool partly) {
    // Add and Remove produce no line. The text stays empty for a list made of those alone. With
    // partly set, the wording allows for some records having been written.
    QString text;
    for (const NameChange& c : changes) {
        if (c.kind == NameChange::Delete)
            text += (partly ? QStringLiteral("\r\n\r\nThe test scores of %1 may not all be marked "
                                             "as deleted.")
                            : QStringLiteral("\r\n\r\nThe test scores of %1 were not marked as "
                                             "deleted."))
                        .arg(c.name.trimmed());
        else if (c.kind == NameChange::Rename)
            text += (partly ? QStringLiteral("\r\n\r\nThe test scores of %1 may not all be "
                                             "under the name %2.")
                            : QStringLiteral("\r\n\r\nThe test scores of %1 were not given the "
                                             "name %2."))
                        .arg(c.name.trimmed(), c.newName.trimmed());
    }
    return text;
}

// Writes the visit's marks and renames into the scores file, without a lock
// of its own: one read, one look at each record, and one write of the span
// from the first changed record to the last, taken back when it fails. The
// failure's message, or an empty text.
QString ChangeScores(FileSystem& fs, const QString& path, const QList<NameChange>& changes) {
    auto opened = OpenDataFile(fs, path, true);
    if (!opened)
        return opened.error() + ScoreChangesNotDone(changes, false);
    FileHandle& file = **opened;
    const Result<QByteArray> read = ReadOpenFile(file, path);
    if (!read) {
        file.close();
        return read.error() + ScoreChangesNotDone(changes, false);
    }
    // The bytes read stay unchanged until the end: they are compared, copied into the span to
    // write, and used to restore the file if that write fails.
    const QByteArray& bytes = *read;
    const qint64 count =
        bytes.size() < ScoresHeaderSize ? 0 : (bytes.size() - ScoresHeaderSize) / ScoreRecordSize;
    // Each distinct name field is judged once.
    NameFieldTable judged;
    std::vector<QByteArray> newFields;
    std::vector<std::pair<qint64, int>> changed;
    for (qint64 k = 0; k < count; ++k) {
        const char* field = bytes.constData() + ScoresHeaderSize + k * ScoreRecordSize;
        // Either an index into newFields or -1 for a field that stays. With records A, B, A and a
        // rename of A, the first A gets 0, B gets -1, and the second A finds 0 in the table;
        // changed then holds (0, 0) and (2, 0).
        int which;
        if (const int* known = judged.find(field)) {
            which = *known;
        } else {
            // An empty result means "leave this field". It is remembered too, as -1, so an
            // unaffected student with many scores does not run through the change list for each of
            // them.
            const QByteArray next = ChangedNameField(QByteArray(field, RecordNameWidth), changes);
            which = next.isEmpty() ? -1 : static_cast<int>(newFields.size());
            if (which >= 0)
                newFields.push_back(next);
            judged.insert(field, which);
        }
        if (which >= 0)
            changed.emplace_back(k, which);
    }
    QString message;
    if (!changed.empty()) {
        // All changes go out in one write, so that a failure leaves no
        // student half changed; a write that fails is taken back.
        const qint64 first = ScoresHeaderSize + changed.front().first * ScoreRecordSize;
        // Records were visited in ascending order, so front and back bound the changes. The span
        // ends after the last changed name field, not after its record, and unchanged records
        // between are written back as they were.
        const qint64 last =
            ScoresHeaderSize + changed.back().first * ScoreRecordSize + RecordNameWidth;
        QByteArray span = bytes.mid(first, last - first);
        // Every new field is exactly RecordNameWidth bytes long, so replacing one does not shift
        // those after it. In the example of A, B, A, the field of record 2 lies 2 *
        // ScoreRecordSize into the span.
        for (const auto& [k, which] : changed)
            span.replace(ScoresHeaderSize + k * ScoreRecordSize - first, RecordNameWidth,
                         newFields[static_cast<size_t>(which)]);
        if (!file.seek(first) || !file.write(span.constData(), span.size()) || !file.flush()) {
            message = QStringLiteral("Could not write %1: %2").arg(shown(path), file.error()) +
                      ScoreChangesNotDone(changes, true);
            // The file keeps its length during this write, so putting the old bytes back over the
            // same span is enough to undo it. Whether that worked is not reported, which is why
            // the message says that changes may be incomplete.
            const QByteArray old = bytes.mid(first, last - first);
            if (file.seek(first) && file.write(old.constData(), old.size()))
                file.flush();
        }
    }
    file.close();
    return message;
}

} // namespace

FileResult<QStringList> ReadStudentNames(FileSystem& fs, const QString& folder) {
    const QString path = NamesFilePath(folder);
    const FileResult<HeldLock> held = LockDataFile(fs, path, LockMode::Shared, QString());
    if (!held)
        return Failure{held.error()};
    Result<QStringList> names = ReadNames(fs, path);
    if (!names)
        return Failure{names.error()};
    return std::move(*names);
}

// Gives the raw bytes, header included, where ReadStudentNames gives parsed names. A file shorter
// than the header is completed before it is read, so the result includes the header just written.
FileResult<QByteArray> ReadStudentNamesFile(FileSystem& fs, const QString& folder) {
    const QString path = NamesFilePath(folder);
    const FileResult<HeldLock> held = LockDataFile(fs, path, LockMode::Shared, QString());
    if (!held)
        return Failure{held.error()};
    auto opened = OpenDataFile(fs, path, false);
    if (!opened)
        return Failure{opened.error()};
    FileHandle& file = **opened;
    if (const QString message = WriteShortNamesHeader(file, path, NamesHeaderSize);
        !message.isEmpty()) {
        file.close();
        return Failure{message};
    }
    // Must come before ReadOpenFile, which allocates a buffer as large as the file.
    if (const Status fits = CheckNamesFileSize(file, path); !fits) {
        file.close();
        return Failure{fits.error()};
    }
    Result<QByteArray> bytes = ReadOpenFile(file, path);
    file.close();
    if (!bytes)
        return Failure{bytes.error()};
    return std::move(*bytes);
}

// Writes the given list as the whole file without reading the old one first. To keep names added
// elsewhere meanwhile, use AddStudentName or SaveNameChanges, which start from the file's current
// content.
FileStatus WriteStudentNames(FileSystem& fs, const QString& folder, const QStringList& names) {
    const FileResult<HeldLock> held =
        LockDataFile(fs, NamesFilePath(folder), LockMode::Exclusive,
                     QStringLiteral("\r\n\r\nThe list of names was not saved."));
    if (!held)
        return Failure{held.error()};
    const Status written = ReplaceNames(fs, folder, names);
    // The message from ReplaceNames already ends with the note that the list was not saved, so
    // nothing is added here.
    if (!written)
        return Failure{written.error()};
    return {};
}

// Does the header step of ReadStudentNamesFile alone, with the minimum length chosen by the
// caller. A missing file is created empty by the open and then given its header.
FileStatus EnsureNamesHeader(FileSystem& fs, const QString& folder, qint64 minLength) {
    const QString path = NamesFilePath(folder);
    const FileResult<HeldLock> held = LockDataFile(fs, path, LockMode::Shared, QString());
    if (!held)
        return Failure{held.error()};
    auto opened = OpenDataFile(fs, path, false);
    if (!opened)
        return Failure{opened.error()};
    FileHandle& file = **opened;
    const QString message = WriteShortNamesHeader(file, path, minLength);
    file.close();
    if (!message.isEmpty())
        return Failure{message};
    return {};
}

FileStatus SaveScore(FileSystem& fs, const QString& folder, const ScoreRecord& score) {
    // Outer blanks are no part of a name; without them a name of 30
    // characters still fits its field.
    ScoreRecord trimmed = score;
    trimmed.RecordName = score.RecordName.trimmed();
    // A score without a name is dropped and reported as success; the scores file is neither locked
    // nor created.
    if (trimmed.RecordName.isEmpty())
        return {};
    const QString notSaved = QStringLiteral("\r\n\r\nThe test score was not saved.");
    // A library name longer than the field keeps its first 8 characters: the
    // field is only shown, never used to find a record.
    const Result<QByteArray> record = ScoreRecordBytes(trimmed);
    // Refused before the lock and the open, so a record that cannot be stored leaves the scores
    // file as it is.
    if (!record)
        return Failure{record.error() + notSaved};

    const QString path = ScoresFilePath(folder);
    const bool existed = fs.exists(path);
    // The length is read under the lock: no other writer takes the same slot.
    const FileResult<HeldLock> held = LockDataFile(fs, path, LockMode::Exclusive, notSaved);
    if (!held)
        return Failure{held.error()};
    auto opened = fs.open(path, OpenMode::ReadWrite);
    if (!opened)
        return Failure{(existed ? QStringLiteral("Could not open %1: %2")
                                : QStringLiteral("Could not create %1: %2"))
                           .arg(shown(path), opened.error()) +
                       notSaved};
    FileHandle& file = **opened;
    const qint64 length = file.size();
    // A file too short for its header holds no record: it starts afresh.
    // Otherwise the record goes right after the last whole record, over a
    // torn tail left by an interrupted save.
    qint64 pos = 0;
    QByteArray bytes;
    // Header and first record go out in one write from position 0, and together they cover
    // whatever short content was there.
    if (length < ScoresHeaderSize) {
        bytes = QByteArray(ScoresHeader) + *record;
    } else {
        // Dividing and multiplying again rounds down to a whole number of records. With a header
        // of H bytes and records of S, a length of H + 2S + S/2 gives H + 2S. The leftover is
        // shorter than a record, so the new one covers it fully.
        pos = ScoresHeaderSize + (length - ScoresHeaderSize) / ScoreRecordSize * ScoreRecordSize;
        bytes = *record;
    }
    QString message;
    if (!file.seek(pos) || !file.write(bytes.constData(), bytes.size()) || !file.flush()) {
        // The error text is taken before the truncate and flush below use the same handle.
        message = QStringLiteral("Could not write %1: %2").arg(shown(path), file.error());
        // Take back a part written; the records before it are untouched.
        if (file.truncate(length))
            file.flush();
    }
    file.close();
    if (!message.isEmpty())
        return Failure{message + notSaved};
    return {};
}

// Changes the scores without touching the names file. ChangeScores already names the affected
// students in its message, so it is passed on as it is. A missing scores file is created empty and
// has no record to change.
FileStatus ApplyScoreChanges(FileSystem& fs, const QString& folder,
                             const QList<NameChange>& changes) {
    const QString path = ScoresFilePath(folder);
    const FileResult<HeldLock> held =
        LockDataFile(fs, path, LockMode::Exclusive, ScoreChangesNotDone(changes, false));
    if (!held)
        return Failure{held.error()};
    const QString message = ChangeScores(fs, path, changes);
    if (!message.isEmpty())
        return Failure{message};
    return {};
}

FileStatus MarkScoresDeleted(FileSystem& fs, const QString& folder, const QString& name) {
    return ApplyScoreChanges(fs, folder, {NameChange{NameChange::Delete, name, QString()}});
}

// Returns the records along with the file's length. The file is read first and completed
// afterwards, so a short file gives an empty list either way; with writeHeader the length is then
// that of the header, without it the length as found.
FileResult<ScoresFile> ReadScoreRecords(FileSystem& fs, const QString& folder, bool writeHeader) {
    const QString path = ScoresFilePath(folder);
    // A header written by a reader is the same for all: readers share.
    const FileResult<HeldLock> held = LockDataFile(fs, path, LockMode::Shared, QString());
    if (!held)
        return Failure{held.error()};
    auto opened = OpenDataFile(fs, path, false);
    if (!opened)
        return Failure{opened.error()};
    FileHandle& file = **opened;
    const Result<QByteArray> bytes = ReadOpenFile(file, path);
    if (!bytes) {
        file.close();
        return Failure{bytes.error()};
    }
    ScoresFile scores;
    scores.length = bytes->size();
    QString message;
    if (writeHeader && scores.length < ScoresHeaderSize) {
        const QByteArray header(ScoresHeader);
        if (!file.seek(0) || !file.write(header.constData(), header.size()) || !file.flush())
            message = QStringLiteral("Could not write %1: %2").arg(shown(path), file.error());
        else
            scores.length = header.size();
    }
    file.close();
    if (!message.isEmpty())
        return Failure{message};
    scores.records = ParseScoreRecords(*bytes);
    return scores;
}

// Does the work of ReadScoreRecords without building a list: the records go to visit in blocks,
// under the shared lock and with the file still open. Visit may have received blocks before a read
// fails, so what it gathered counts only when a length is returned.
FileResult<qint64>
ScanScoreRecords(FileSystem& fs, const QString& folder, bool writeHeader,
                 const std::function<void(const char* records, qint64 count)>& visit) {
    const QString path = ScoresFilePath(folder);
    const FileResult<HeldLock> held = LockDataFile(fs, path, LockMode::Shared, QString());
    if (!held)
        return Failure{held.error()};
    auto opened = OpenDataFile(fs, path, false);
    if (!opened)
        return Failure{opened.error()};
    FileHandle& file = **opened;
    qint64 length = file.size();
    QString message;
    // Runs before the scan, and the new length is what ForEachScoreBlock is given, so the header
    // does not count as missing there.
    if (writeHeader && length < ScoresHeaderSize) {
        const QByteArray header(ScoresHeader);
        if (!file.seek(0) || !file.write(header.constData(), header.size()) || !file.flush())
            message = QStringLiteral("Could not write %1: %2").arg(shown(path), file.error());
        else
            length = header.size();
    }
    if (message.isEmpty()) {
        const Status read = ForEachScoreBlock(file, path, length, visit);
        if (!read)
            message = read.error();
    }
    file.close();
    if (!message.isEmpty())
        return Failure{message};
    return length;
}

FileResult<AddedName> AddStudentName(FileSystem& fs, const QString& folder, const QString& typed) {
    const QString notAdded =
        QStringLiteral("\r\n\r\nThe name %1 was not added.").arg(typed.trimmed());
    const QString path = NamesFilePath(folder);
    const FileResult<HeldLock> held = LockDataFile(fs, path, LockMode::Exclusive, notAdded);
    if (!held)
        return Failure{held.error()};
    // The file as it stands now, with names added elsewhere meanwhile.
    const Result<QStringList> names = ReadNames(fs, path);
    if (!names)
        return Failure{names.error() + notAdded};
    AddedName added;
    // A name already present is no failure: the list comes back in the file's own order with
    // duplicate set, and nothing is written.
    if (FindDuplicateName(*names, typed) >= 0) {
        added.names = *names;
        added.duplicate = true;
        return added;
    }
    QStringList list = SortedAsDialogs(*names);
    // The file need not be in sorted order, hence the sort above before a position is looked up.
    // The name goes in with its outer blanks, which StudentNamesBytes drops in the file and
    // TrimmedNames in the result.
    list.insert(SortedInsertPosition(list, typed), typed);
    const Status written = ReplaceNames(fs, folder, list);
    if (!written)
        return Failure{written.error()};
    added.names = TrimmedNames(list);
    return added;
}

// Replays the changes in order, each on the list the earlier ones left. An Add of a name already
// there and a removal of a missing one do nothing, so the changes can be applied to a list that
// was altered elsewhere since they were made.
QStringList ApplyNameChanges(const QStringList& names, const QList<NameChange>& changes) {
    QStringList list = SortedAsDialogs(names);
    const auto add = [&list](const QString& name) {
        if (FindDuplicateName(list, name) < 0)
            list.insert(SortedInsertPosition(list, name), name);
    };
    const auto remove = [&list](const QString& name) {
        // The exact spelling is tried first, so that with both "Ann" and "ann" in the list the
        // intended one goes. Only then does any spelling count, and the last such entry is
        // removed.
        qsizetype at = list.indexOf(name);
        if (at < 0)
            at = FindDuplicateName(list, name);
        if (at >= 0)
            list.removeAt(at);
    };
    for (const NameChange& c : changes) {
        switch (c.kind) {
        case NameChange::Add:
            add(c.name);
            break;
        case NameChange::Delete:
        case NameChange::Remove:
            remove(c.name);
            break;
        case NameChange::Rename:
            // The old name must go first, or a rename from "ann" to "Ann" would find itself as a
            // duplicate and not be added. If the new name already belongs to another entry, the
            // two become one.
            remove(c.name);
            add(c.newName);
            break;
        }
    }
    return list;
}

// Follows one name field through the changes in order and returns the bytes to put there, or an
// empty array to leave it. After "Ann" becomes "Bea", a Delete of "Bea" matches too, since current
// carries the new name, and the field gets the deletion mark.
QByteArray ChangedNameField(const QByteArray& field, const QList<NameChange>& changes) {
    QString current = NameBytesToText(field).trimmed();
    bool renamed = false;
    bool deleted = false;
    for (const NameChange& c : changes) {
        switch (c.kind) {
        case NameChange::Rename:
            if (!deleted && SameStudent(current, c.name)) {
                current = c.newName.trimmed();
                renamed = true;
            }
            break;
        case NameChange::Delete:
            // The name in current is kept, so that a later Add of the same student can still
            // recognise it and take the deletion back.
            if (!deleted && SameStudent(current, c.name))
                deleted = true;
            break;
        case NameChange::Add:
            // Deleted and added again: the scores stay, under the name as added.
            if (deleted && SameStudent(current, c.name)) {
                deleted = false;
                if (current != c.name.trimmed()) {
                    current = c.name.trimmed();
                    renamed = true;
                }
            }
            break;
        // Remove takes a name off the list but leaves its scores as they are; Delete is the kind
        // that marks them.
        case NameChange::Remove:
            break;
        }
    }
    if (deleted)
        return DeletionMark().toLatin1();
    if (!renamed)
        return {};
    QByteArray bytes;
    // The names dialogs take no name a record cannot hold.
    if (!NameTextToBytes(current, bytes) || bytes.size() > RecordNameWidth ||
        bytes.contains(NameEnd))
        return {};
    const QByteArray next = LeftAligned(bytes, RecordNameWidth);
    // Renaming "Ann" to "Bea" and back sets renamed but ends with the same bytes; returning an
    // empty array then avoids a needless write.
    return next == field ? QByteArray() : next;
}

// Decides whether SaveNameChanges needs the scores file. Add is not counted, because in
// ChangedNameField it has an effect only after a Delete, which already counts.
bool ChangesScores(const QList<NameChange>& changes) {
    for (const NameChange& c : changes)
        if (c.kind == NameChange::Delete || c.kind == NameChange::Rename)
            return true;
    return false;
}

// Applies one list of changes to both files. The fixed lock order keeps two savers from each
// holding the lock the other waits for. Failing to get either lock, or to read or write the names,
// ends the call before any score is changed.
FileResult<SavedNames> SaveNameChanges(FileSystem& fs, const QString& folder,
                                       const QList<NameChange>& changes) {
    const QString notSaved = QStringLiteral("\r\n\r\nThe list of names was not saved.");
    const QString namesPath = NamesFilePath(folder);
    const QString scoresPath = ScoresFilePath(folder);
    // Both locks before anything is written, always names first.
    const FileResult<HeldLock> namesHeld =
        LockDataFile(fs, namesPath, LockMode::Exclusive, notSaved);
    if (!namesHeld)
        return Failure{namesHeld.error()};
    const bool touchesScores = ChangesScores(changes);
    // Declared outside the block so that the lock moved into it lives until the function returns;
    // a lock local to the block would be gone before ChangeScores runs.
    HeldLock scoresHeld;
    if (touchesScores) {
        FileResult<HeldLock> held = LockDataFile(fs, scoresPath, LockMode::Exclusive, notSaved);
        if (!held)
            return Failure{held.error()};
        scoresHeld = std::move(*held);
    }
    // Read again under the lock, so the changes apply to the current file and names added
    // elsewhere stay in it.
    const Result<QStringList> names = ReadNames(fs, namesPath);
    if (!names)
        return Failure{names.error() + notSaved};
    const Status written = ReplaceNames(fs, folder, ApplyNameChanges(*names, changes));
    if (!written)
        return Failure{written.error()};
    SavedNames saved;
    // The names are already saved at this point, so trouble with the scores is not a failure of
    // the call. It comes back as text in scoresError, which a caller has to look at even when the
    // result is a success.
    if (touchesScores)
        saved.scoresError = ChangeScores(fs, scoresPath, changes);
    return saved;
}

} // namespace vb
