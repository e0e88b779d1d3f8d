/*
 * Stores students' answers in REVIEWS.VBT as a short header followed by records of one fixed size,
 * so that a record's place follows from its number. An answer becomes a ReviewRecord, then checked
 * bytes, and is appended under an exclusive lock; reading goes through blocks of raw records under
 * a shared lock, and each record is judged by its check byte and ranges. Changing names takes one
 * pass to find the records and one write over the span that holds them. Writers check the header
 * before they touch a file with content, and try to put back the old state when a write fails.
 */
#include "history/ReviewsFile.h"

#include "base/CheckByte.h"
#include "base/SaveIntent.h"
#include "library/CodePage.h"

#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QTime>
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

namespace vb {

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The result is exactly width bytes, cut or filled with spaces: "Ann" at width 5 gives "Ann" and
// two spaces. Copying a field into a record relies on that length.
QByteArray LeftAligned(const QByteArray& text, int width) {
    QByteArray field = text.left(width);
    field.append(QByteArray(width - field.size(), ' '));
    return field;
}

// The Windows-1252 bytes of text, or false when it holds a character that
// code page lacks.
bool ToWindows1252(const QString& text, QByteArray& bytes) {
    // On false, bytes holds the part converted before the failing character, so a caller must
    // replace it or give up.
    bytes.clear();
    bytes.reserve(text.size());
    for (const QChar c : text) {
        const int b = Windows1252Byte(c);
        if (b < 0)
            return false;
        bytes.append(static_cast<char>(b));
    }
    return true;
}

// A shown field's bytes; a character the code page lacks becomes '?'.
QByteArray ShownField(const QString& text, int width) {
    QByteArray bytes;
    if (!ToWindows1252(text.trimmed(), bytes))
        bytes = text.trimmed().toLatin1();
    return LeftAligned(bytes, width);
}

// Each byte gives one character, the fill included; callers trim the result themselves.
QString FromWindows1252(const char* bytes, int size) {
    QString text;
    text.reserve(size);
    for (int i = 0; i < size; ++i)
        text.append(Windows1252Char(static_cast<unsigned char>(bytes[i])));
    return text;
}

// The lowest byte goes first whatever the machine's own order, and bits beyond size bytes are
// dropped. 300 in two bytes is stored as 44, then 1.
void PutLittle(char* at, std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i)
        at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t GetLittle(const char* at, int size) {
    std::uint64_t value = 0;
    // Runs from the highest byte down, so 44 and 1 give 1 * 256 + 44 = 300. The cast to unsigned
    // char keeps a byte above 127 from spreading its sign over the higher bits.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(at[i]);
    return value;
}

// The days a record may carry: from 1900 to 2199. A day outside is damage.
const qint64 FirstDay = QDate(1900, 1, 1).toJulianDay();
// Julian day numbers in this range are about 2.4 to 2.5 million, which fit the record's four
// bytes.
const qint64 LastDay = QDate(2199, 12, 31).toJulianDay();

// ParseReviewRecord uses the result of CategoryOfLetter without testing it, on the strength of
// this check. A letter added here must be one that function knows too.
bool KnownCategoryLetter(char c) {
    return c == 'N' || c == 'V' || c == 'M' || c == 'C' || c == 'P';
}

bool KnownMode(char c) {
    return c == MultipleChoiceMode || c == FillInTheBlankMode || c == ConjugationMode;
}

// Reads up to size bytes from the file's position; fewer only at its end.
Result<qint64> ReadFully(FileHandle& file, const QString& path, char* data, qint64 size) {
    // One read may give fewer bytes than asked for, so the loop goes on until the size is reached
    // or a read gives 0. Reaching the end early is no error here: the caller must compare the
    // count.
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(data + done, size - done);
        if (n < 0)
            return Failure{QStringLiteral("Could not read %1: %2").arg(shown(path), file.error())};
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

// The header of an open file of `length` bytes.
Result<ReviewsHeader> ReadHeader(FileHandle& file, const QString& path, qint64 length) {
    // The size is judged before anything is read. The shift by 20 turns bytes into whole megabytes
    // for the message.
    if (length > MaxReviewsFileSize)
        return Failure{QStringLiteral("%1 is too large to be a word history (%2 MB).")
                           .arg(shown(path))
                           .arg(length >> 20)};
    QByteArray bytes(ReviewsHeaderSize, Qt::Uninitialized);
    if (!file.seek(0))
        return Failure{QStringLiteral("Could not read %1: %2").arg(shown(path), file.error())};
    const Result<qint64> got =
        ReadFully(file, path, bytes.data(), std::min<qint64>(length, ReviewsHeaderSize));
    if (!got)
        return Failure{got.error()};
    // The buffer was made without being filled, so it is cut to what was really read; a short
    // header then shows as short in ParseReviewsHeader.
    bytes.resize(*got);
    return ParseReviewsHeader(bytes, length, path);
}

// The byte after the last whole record of a file of `length` bytes.
qint64 EndOfWholeRecords(qint64 length) {
    // Whole-number division drops a part record: with three and a half records after the header,
    // the result is the end of the third. The length must be at least the header's, which
    // ReadHeader has made sure of for its callers.
    return ReviewsHeaderSize + (length - ReviewsHeaderSize) / ReviewRecordSize * ReviewRecordSize;
}

} // namespace

QString ReviewsFilePath(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("REVIEWS.VBT"));
}

// Nothing is refused here; ReviewRecordBytes checks the values when the record is to be stored.
ReviewRecord MakeReviewRecord(const QString& student, const QString& library, const WordKey& key,
                              char mode, Grade grade, std::uint8_t flags, const QDateTime& when) {
    ReviewRecord r;
    r.Student = student.trimmed();
    r.Library = library.trimmed();
    r.Language = key.Language.trimmed();
    r.category = key.category;
    r.direction = key.direction;
    r.Mode = mode;
    r.grade = grade;
    r.Flags = flags;
    r.Day = when.date().toJulianDay();
    // Minutes since midnight by the clock of `when` itself: 14:05 gives 845.
    r.Minute = when.time().hour() * 60 + when.time().minute();
    // The hash is taken from the full foreign text, while the stored word may be cut to its field.
    // Two long words with the same beginning can therefore still differ by hash.
    r.Hash = ForeignHash(key.Foreign);
    r.Word = NormalisedForeign(key.Foreign);
    return r;
}

std::uint8_t ReviewCheckByte(const char* bytes, int size) {
    return RecordCheckByte(bytes, size);
}

// A name that does not fit is refused, not cut or patched with '?' as the shown fields are: the
// field identifies the student, and an altered one could match somebody else or nobody.
Result<QByteArray> ReviewNameField(const QString& student) {
    const QString name = student.trimmed();
    if (name.isEmpty())
        return Failure{QStringLiteral("A word history needs the student's name.")};
    // Each QChar becomes one byte, so a name that passes this limit is not cut by LeftAligned.
    if (name.size() > ReviewNameWidth)
        return Failure{QStringLiteral("The name \"%1\" has more than %2 characters, which a "
                                      "word history cannot hold.")
                           .arg(name)
                           .arg(ReviewNameWidth)};
    QByteArray nameBytes;
    if (!ToWindows1252(name, nameBytes))
        return Failure{
            QStringLiteral("The name \"%1\" cannot be stored in the word history.").arg(name)};
    return LeftAligned(nameBytes, ReviewNameWidth);
}

Result<QByteArray> ReviewRecordBytes(const ReviewRecord& r) {
    const Result<QByteArray> nameField = ReviewNameField(r.Student);
    if (!nameField)
        return Failure{nameField.error()};
    // Normalised here as well, so a record filled in without MakeReviewRecord is stored in the
    // same form.
    const QString word = NormalisedForeign(r.Word);
    // A null character means that every character can be stored. This must come before
    // LibraryByteFor is used on the word below.
    if (const QChar c = FirstUnstorableChar(word); !c.isNull())
        return Failure{QStringLiteral("The word \"%1\" holds the character %2, which the word "
                                      "history cannot store.")
                           .arg(word, QString(c))};
    // These are the limits IsSoundReviewRecord applies on reading. A value let through here but
    // refused there would be written and then passed over as damage.
    if (r.Day < FirstDay || r.Day > LastDay || r.Minute < 0 || r.Minute >= 24 * 60)
        return Failure{QStringLiteral("The date of an answer is out of range.")};
    if (!KnownMode(r.Mode) || static_cast<int>(r.grade) < 1 || static_cast<int>(r.grade) > 4 ||
        (r.Flags & ~KnownReviewFlags) != 0)
        return Failure{QStringLiteral("An answer's mode, grade or flags are out of range.")};

    // Bytes that no field fills stay 0. The reader counts on it for the byte after the flags and
    // refuses a record where it is anything else.
    QByteArray record(ReviewRecordSize, '\0');
    char* b = record.data();
    // Copies without a bound of its own, so each field must already have exactly its width.
    const auto place = [b](int at, const QByteArray& field) {
        std::memcpy(b + at, field.constData(), static_cast<size_t>(field.size()));
    };
    place(0, *nameField);
    place(ReviewLibraryAt, ShownField(r.Library, ReviewLibraryWidth));
    place(ReviewLanguageAt, ShownField(r.Language, ReviewLanguageWidth));
    b[ReviewCategoryAt] = CategoryLetter(r.category).toLatin1();
    b[ReviewDirectionAt] = r.direction == Direction::ForeignToEnglish ? 'F' : 'E';
    b[ReviewModeAt] = r.Mode;
    b[ReviewGradeAt] = static_cast<char>(r.grade);
    // Whether the word is cut is worked out afresh from its length, so the caller's own WordCut
    // bit is dropped first. A word that just fills the field is not marked.
    std::uint8_t flags = r.Flags & ~WordCut;
    QByteArray wordBytes;
    for (const QChar c : word)
        wordBytes.append(static_cast<char>(LibraryByteFor(c)));
    if (wordBytes.size() > ReviewWordWidth)
        flags |= WordCut;
    b[ReviewFlagsAt] = static_cast<char>(flags);
    PutLittle(b + ReviewDayAt, static_cast<std::uint64_t>(r.Day), 4);
    PutLittle(b + ReviewMinuteAt, static_cast<std::uint64_t>(r.Minute), 2);
    PutLittle(b + ReviewHashAt, r.Hash, 8);
    place(ReviewWordAt, LeftAligned(wordBytes, ReviewWordWidth));
    // Must stay the last step: the check byte covers everything before it, and a field set later
    // would make the record unsound.
    b[ReviewCheckAt] = static_cast<char>(ReviewCheckByte(b, ReviewCheckAt));
    return record;
}

namespace {

// Whether a byte of a name field reads back as itself, and whether it reads
// as a blank that a name never starts or ends with.
struct NameByte {
    bool kept = false;
    bool blank = false;
};

// Filled once, on the first call, so that a scan over many records looks each byte up instead of
// converting it there and back every time.
const std::array<NameByte, 256>& NameBytes() {
    static const std::array<NameByte, 256> table = [] {
        std::array<NameByte, 256> t{};
        for (int b = 0; b < 256; ++b) {
            const QChar c = Windows1252Char(static_cast<unsigned char>(b));
            t[static_cast<std::size_t>(b)] = {Windows1252Byte(c) == b, c.isSpace()};
        }
        return t;
    }();
    return table;
}

// Whether the name field is as ReviewNameField writes it: a name without
// blanks at either end, left aligned, filled with spaces. A record whose name
// field was written otherwise would read as a student whose own answers could
// not find it.
bool IsWrittenNameField(const char* b) {
    // Steps back over the fill of spaces to find the name's length; a field of nothing but spaces
    // holds no name.
    int end = ReviewNameWidth;
    while (end > 0 && b[end - 1] == ' ')
        --end;
    if (end == 0)
        return false;
    const auto& table = NameBytes();
    const auto at = [&](int i) { return table[static_cast<unsigned char>(b[i])]; };
    // The loop above removes plain spaces only. A tab or a no-break space at either end is caught
    // here, since trimming would take it off on reading and the name would no longer match its
    // field.
    if (at(0).blank || at(end - 1).blank)
        return false;
    for (int i = 0; i < end; ++i) {
        if (!at(i).kept)
            return false;
    }
    return true;
}

} // namespace

// Works on the raw bytes and builds no strings, so a scan can test every record cheaply. The
// pointer must lead to a full record.
bool IsSoundReviewRecord(const char* b) {
    if (static_cast<std::uint8_t>(b[ReviewCheckAt]) != ReviewCheckByte(b, ReviewCheckAt))
        return false;
    if (!IsWrittenNameField(b))
        return false;
    // Four bytes read into 64 bits cannot come out negative, so damaged high bits show as a day
    // past LastDay.
    const qint64 day = static_cast<qint64>(GetLittle(b + ReviewDayAt, 4));
    const std::uint8_t grade = static_cast<std::uint8_t>(b[ReviewGradeAt]);
    const std::uint8_t flags = static_cast<std::uint8_t>(b[ReviewFlagsAt]);
    return KnownCategoryLetter(b[ReviewCategoryAt]) &&
           (b[ReviewDirectionAt] == 'F' || b[ReviewDirectionAt] == 'E') &&
           KnownMode(b[ReviewModeAt]) && grade >= 1 && grade <= 4 &&
           (flags & ~KnownReviewFlags) == 0 && b[ReviewFlagsAt + 1] == 0 && day >= FirstDay &&
           day <= LastDay && GetLittle(b + ReviewMinuteAt, 2) < 24 * 60;
}

// Gives nothing for an unsound record, and so the conversions below need no checks of their own.
std::optional<ReviewRecord> ParseReviewRecord(const char* b) {
    if (!IsSoundReviewRecord(b))
        return std::nullopt;
    ReviewRecord r;
    r.Student = FromWindows1252(b, ReviewNameWidth).trimmed();
    r.Library = FromWindows1252(b + ReviewLibraryAt, ReviewLibraryWidth).trimmed();
    r.Language = FromWindows1252(b + ReviewLanguageAt, ReviewLanguageWidth).trimmed();
    // The letter is one of those in KnownCategoryLetter by now, which is what allows the result to
    // be used untested.
    r.category = *CategoryOfLetter(QChar::fromLatin1(b[ReviewCategoryAt]));
    r.direction =
        b[ReviewDirectionAt] == 'F' ? Direction::ForeignToEnglish : Direction::EnglishToForeign;
    r.Mode = b[ReviewModeAt];
    r.grade = static_cast<Grade>(b[ReviewGradeAt]);
    r.Flags = static_cast<std::uint8_t>(b[ReviewFlagsAt]);
    r.Day = static_cast<qint64>(GetLittle(b + ReviewDayAt, 4));
    r.Minute = static_cast<int>(GetLittle(b + ReviewMinuteAt, 2));
    r.Hash = GetLittle(b + ReviewHashAt, 8);
    // The word goes through a different table from the name, library and language, because
    // ReviewRecordBytes wrote it with LibraryByteFor and not as Windows-1252.
    QString word;
    word.reserve(ReviewWordWidth);
    for (int i = 0; i < ReviewWordWidth; ++i)
        word.append(DosToAnsiChar(static_cast<unsigned char>(b[ReviewWordAt + i])));
    // Blanks fill the field; a word has none at its end.
    while (word.endsWith(u' '))
        word.chop(1);
    r.Word = word;
    return r;
}

// The layout is the mark in bytes 0 to 10, the version in 11, the record size in 12 and 13, the
// retention in 14 and the check byte in 15. The retention is not checked here and has one byte, so
// callers check the range first.
QByteArray ReviewsHeaderBytes(int retentionPercent) {
    QByteArray header(ReviewsHeaderSize, '\0');
    std::memcpy(header.data(), ReviewsMagic, 11);
    header[11] = static_cast<char>(ReviewsVersion);
    PutLittle(header.data() + 12, ReviewRecordSize, 2);
    header[14] = static_cast<char>(retentionPercent);
    // Covers bytes 0 to 14, so it is worked out after they are all set.
    header[15] = static_cast<char>(ReviewCheckByte(header.constData(), 15));
    return header;
}

// `length` is the size of the whole file, while `bytes` needs to hold only its beginning. The
// order of the tests decides which message the user sees.
Result<ReviewsHeader> ParseReviewsHeader(const QByteArray& bytes, qint64 length,
                                         const QString& path) {
    const QString file = shown(path);
    if (length == 0)
        return Failure{QStringLiteral("%1 is empty: it holds no header of a word history. "
                                      "Keep Word Histories makes it again once it is removed.")
                           .arg(file)};
    if (length < ReviewsHeaderSize || bytes.size() < ReviewsHeaderSize)
        return Failure{QStringLiteral("%1 is damaged: it is shorter than its header.").arg(file)};
    // Tested before the check byte, so that a file of another kind is called that and not a
    // damaged history.
    if (!bytes.startsWith(QByteArray(ReviewsMagic)))
        return Failure{QStringLiteral("%1 is not a word history file.").arg(file)};
    const int version = static_cast<unsigned char>(bytes[11]);
    const int recordSize = static_cast<int>(GetLittle(bytes.constData() + 12, 2));
    const int retention = static_cast<unsigned char>(bytes[14]);
    // Comes before the version and the record size are judged: a single damaged byte is then
    // reported as damage, not as a file from another version.
    if (static_cast<std::uint8_t>(bytes[15]) != ReviewCheckByte(bytes.constData(), 15))
        return Failure{QStringLiteral("%1 is damaged: its header does not match its check "
                                      "byte.")
                           .arg(file)};
    if (version != ReviewsVersion)
        return Failure{QStringLiteral("%1 was made by another version of the program (version "
                                      "%2 of the file); this one reads version %3.")
                           .arg(file)
                           .arg(version)
                           .arg(ReviewsVersion)};
    if (recordSize != ReviewRecordSize)
        return Failure{QStringLiteral("%1 is damaged: its header gives records of %2 bytes, "
                                      "not %3.")
                           .arg(file)
                           .arg(recordSize)
                           .arg(ReviewRecordSize)};
    if (retention < MinRetentionPercent || retention > MaxRetentionPercent)
        return Failure{QStringLiteral("%1 is damaged: its header gives a desired retention of "
                                      "%2%, not one from %3% to %4%.")
                           .arg(file)
                           .arg(retention)
                           .arg(MinRetentionPercent)
                           .arg(MaxRetentionPercent)};
    ReviewsHeader header;
    header.retentionPercent = retention;
    return header;
}

// Looks only at whether the file exists. An empty or damaged one counts as well, and shows its
// fault when it is read.
bool KeepsHistories(FileSystem& fs, const QString& folder) {
    return fs.exists(ReviewsFilePath(folder));
}

namespace {

Status CheckRetention(int percent) {
    if (percent < MinRetentionPercent || percent > MaxRetentionPercent)
        return Failure{QStringLiteral("The desired retention is a percentage from %1 to %2.")
                           .arg(MinRetentionPercent)
                           .arg(MaxRetentionPercent)};
    return {};
}

// Opens REVIEWS.VBT, which exists, for reading and writing.
Result<std::unique_ptr<FileHandle>> OpenForWriting(FileSystem& fs, const QString& path) {
    // The message has no closing sentence on what was left undone; callers add their own.
    auto opened = fs.open(path, OpenMode::ReadWrite);
    if (!opened)
        return Failure{QStringLiteral("Could not open %1: %2").arg(shown(path), opened.error())};
    return opened;
}

// Asks the file for its error, so it is called straight after the failure, before a repair can put
// another error in its place.
QString WriteFailure(const QString& path, FileHandle& file) {
    return QStringLiteral("Could not write %1: %2").arg(shown(path), file.error());
}

} // namespace

FileStatus CreateReviewsFile(FileSystem& fs, const QString& folder, int retentionPercent) {
    if (const Status ok = CheckRetention(retentionPercent); !ok)
        return Failure{FileError(ok.error())};
    const QString path = ReviewsFilePath(folder);
    const QString notDone = QStringLiteral("\r\n\r\nWord histories are not kept.");
    // Must be noted before the lock is taken, because taking it makes a missing file. It decides
    // both the message and whether the file may be removed after a failure.
    const bool existed = fs.exists(path);
    // The lock makes a missing file; under it an empty file is a new one.
    const FileResult<HeldLock> held = LockDataFile(fs, path, LockMode::Exclusive, notDone);
    if (!held)
        return Failure{held.error()};
    auto opened = fs.open(path, OpenMode::ReadWrite);
    if (!opened) {
        const QString message = (existed ? QStringLiteral("Could not open %1: %2")
                                         : QStringLiteral("Could not create %1: %2"))
                                    .arg(shown(path), opened.error()) +
                                notDone;
        // The file the lock made goes again.
        if (!existed)
            (void)fs.remove(path);
        return Failure{FileError(message)};
    }
    FileHandle& file = **opened;
    // Content of whatever kind is left as it is, so an existing history cannot be replaced by a
    // new header. An empty file goes on to get one.
    if (file.size() > 0) {
        file.close();
        return Failure{
            FileError(QStringLiteral("%1 is there already: this folder keeps word histories.")
                          .arg(shown(path)))};
    }
    const QByteArray header = ReviewsHeaderBytes(retentionPercent);
    QString message;
    if (!file.seek(0) || !file.write(header.constData(), header.size()) || !file.flush()) {
        message = WriteFailure(path, file) + notDone;
        // Cut back to nothing, so that no part of a header stays behind; a later try then finds an
        // empty file and can fill it.
        if (file.truncate(0))
            file.flush();
    }
    // Closed before the removal below, so that our own handle does not stand in its way.
    file.close();
    if (!message.isEmpty()) {
        // A file made here goes again; one that was there stays empty.
        if (!existed)
            (void)fs.remove(path);
        return Failure{FileError(message)};
    }
    return {};
}

namespace {

// REVIEWS.VBT opened for reading under a shared lock, its header read: the
// file is left just past the header.
struct OpenedReviews {
    // Declared before the file because members are destroyed in reverse order: the handle goes
    // first, and the lock covers it to the end.
    HeldLock lock;
    std::unique_ptr<FileHandle> file;
    qint64 length = 0;
    ReviewsHeader header;
};

FileResult<OpenedReviews> OpenReviewsForReading(FileSystem& fs, const QString& path) {
    if (!fs.exists(path))
        return Failure{
            FileError(QStringLiteral("There is no %1: this folder keeps no word histories.")
                          .arg(shown(path)))};
    FileResult<HeldLock> held = LockSharedFolderFile(fs, path, LockMode::Shared, QString());
    if (!held)
        return Failure{held.error()};
    auto opened = fs.open(path, OpenMode::Read);
    if (!opened)
        return Failure{
            FileError(QStringLiteral("Could not open %1: %2").arg(shown(path), opened.error()))};
    // Lock and handle move into the result, so the shared lock lasts as long as the caller keeps
    // it.
    OpenedReviews r{std::move(*held), std::move(*opened), 0, {}};
    r.length = r.file->size();
    const Result<ReviewsHeader> header = ReadHeader(*r.file, path, r.length);
    if (!header) {
        r.file->close();
        return Failure{FileError(header.error())};
    }
    r.header = *header;
    return r;
}

} // namespace

// The lock ends with the return, so the retention given is that of the moment of reading and may
// be changed by another computer afterwards.
FileResult<ReviewsHeader> ReadReviewsHeader(FileSystem& fs, const QString& folder) {
    FileResult<OpenedReviews> opened = OpenReviewsForReading(fs, ReviewsFilePath(folder));
    if (!opened)
        return Failure{opened.error()};
    opened->file->close();
    return opened->header;
}

FileStatus SetReviewRetention(FileSystem& fs, const QString& folder, int retentionPercent) {
    if (const Status ok = CheckRetention(retentionPercent); !ok)
        return Failure{FileError(ok.error())};
    const QString path = ReviewsFilePath(folder);
    const QString notDone = QStringLiteral("\r\n\r\nThe desired retention was not changed.");
    if (!fs.exists(path))
        return Failure{
            FileError(QStringLiteral("There is no %1: this folder keeps no word histories.")
                          .arg(shown(path)))};
    const FileResult<HeldLock> held = LockSharedFolderFile(fs, path, LockMode::Exclusive, notDone);
    if (!held)
        return Failure{held.error()};
    auto opened = OpenForWriting(fs, path);
    if (!opened)
        return Failure{FileError(opened.error() + notDone)};
    FileHandle& file = **opened;
    // The old header has to be sound before it is replaced; otherwise a good header would be put
    // over a damaged file and hide the damage.
    const Result<ReviewsHeader> header = ReadHeader(file, path, file.size());
    if (!header) {
        file.close();
        return Failure{FileError(header.error() + notDone)};
    }
    // The old header can be rebuilt from its retention alone, since ReadHeader has just checked
    // the other fields against the constants written here.
    const QByteArray old = ReviewsHeaderBytes(header->retentionPercent);
    const QByteArray bytes = ReviewsHeaderBytes(retentionPercent);
    QString message;
    // Only the header is written over, in place; the records after it are not touched.
    if (!file.seek(0) || !file.write(bytes.constData(), bytes.size()) || !file.flush()) {
        message = WriteFailure(path, file) + notDone;
        if (file.seek(0) && file.write(old.constData(), old.size()))
            file.flush();
    }
    file.close();
    if (!message.isEmpty())
        return Failure{FileError(message)};
    return {};
}

FileStatus AppendReviews(FileSystem& fs, const QString& folder,
                         const QList<ReviewRecord>& answers) {
    // No answers, no file and no student all count as success, so a caller need not ask first
    // whether the folder keeps histories. The first answer's student stands for the whole list.
    if (answers.isEmpty())
        return {};
    const QString path = ReviewsFilePath(folder);
    // A test without a student saves no score and no answers either.
    if (!fs.exists(path) || answers.first().Student.trimmed().isEmpty())
        return {};
    // Every record is made before the file is touched.
    QByteArray bytes;
    bytes.reserve(answers.size() * ReviewRecordSize);
    // One answer that cannot be stored refuses the whole list, so a test is not saved in part.
    // Doing this before locking also keeps the lock short.
    for (const ReviewRecord& answer : answers) {
        const Result<QByteArray> record = ReviewRecordBytes(answer);
        if (!record)
            return Failure{FileError(record.error())};
        bytes += *record;
    }
    // The length is read under the lock: no other writer takes the same
    // place.
    const FileResult<HeldLock> held =
        LockSharedFolderFile(fs, path, LockMode::Exclusive, QString());
    if (!held)
        return Failure{held.error()};
    auto opened = OpenForWriting(fs, path);
    if (!opened)
        return Failure{FileError(opened.error())};
    FileHandle& file = **opened;
    const qint64 length = file.size();
    if (const Result<ReviewsHeader> header = ReadHeader(file, path, length); !header) {
        file.close();
        return Failure{FileError(header.error())};
    }
    // After the last whole record, over a torn tail left by a writer that
    // died.
    const qint64 pos = EndOfWholeRecords(length);
    QString message;
    if (!file.seek(pos) || !file.write(bytes.constData(), bytes.size()) || !file.flush()) {
        message = WriteFailure(path, file);
        // Take back a part written; the records before it are untouched.
        if (file.truncate(length))
            file.flush();
    }
    file.close();
    if (!message.isEmpty())
        return Failure{FileError(message)};
    return {};
}

// `visit` gets raw records, unsound ones included, and has to judge each one itself. The pointer
// holds only during the call, since the next block is read into the same memory. The shared lock
// is held throughout, so a slow visitor keeps writers waiting.
FileResult<ReviewsHeader> ScanReviews(FileSystem& fs, const QString& folder,
                                      const ReviewBlockVisit& visit) {
    const QString path = ReviewsFilePath(folder);
    FileResult<OpenedReviews> opened = OpenReviewsForReading(fs, path);
    if (!opened)
        return Failure{opened.error()};
    FileHandle& file = *opened->file;
    const qint64 length = opened->length;
    const ReviewsHeader* header = &opened->header;
    const qint64 count = (length - ReviewsHeaderSize) / ReviewRecordSize;
    // A block small enough to stay in the processor's nearer caches.
    constexpr qint64 BlockRecords = 512;
    QByteArray block(static_cast<qsizetype>(BlockRecords * ReviewRecordSize), Qt::Uninitialized);
    QString message;
    // For 1200 records the blocks start at 0, 512 and 1024 and hold 512, 512 and 176. The file
    // already stands just past the header, so the reads simply follow on.
    for (qint64 first = 0; first < count; first += BlockRecords) {
        const qint64 want = std::min(BlockRecords, count - first) * ReviewRecordSize;
        const Result<qint64> got = ReadFully(file, path, block.data(), want);
        if (!got) {
            message = got.error();
            break;
        }
        // A file cut short meanwhile ends at its last whole record.
        const qint64 whole = *got / ReviewRecordSize;
        if (whole > 0)
            visit(block.constData(), whole, first);
        if (*got < want)
            break;
    }
    // Blocks visited before a failed read stay visited: on a failure the caller has had part of
    // the records and must not take them for the whole.
    file.close();
    if (!message.isEmpty())
        return Failure{FileError(message)};
    return *header;
}

namespace {

// The sound records whose name fields a rename or mark changes.
struct NameChangesFound {
    // Each distinct field that changes, with its new field.
    QList<QPair<QByteArray, QByteArray>> pairs;
    // The records that change, by number from 0, each with its pair.
    std::vector<std::pair<qint64, int>> records;
};

// The records whose name fields newField changes, from one pass over the
// open file; each distinct field is judged once. The message of a failure,
// or an empty text.
QString FindChangedNames(FileHandle& file, const QString& path, qint64 length,
                         const std::function<QByteArray(const QByteArray&)>& newField,
                         NameChangesFound& found) {
    // The pair of each field judged; -1 for one that stays.
    QHash<QByteArray, int> judged;
    const qint64 count = (length - ReviewsHeaderSize) / ReviewRecordSize;
    constexpr qint64 BlockRecords = 512;
    QByteArray block(static_cast<qsizetype>(BlockRecords * ReviewRecordSize), Qt::Uninitialized);
    // ReadHeader need not have left the file at the first record for this to work: the pass sets
    // its own start.
    if (!file.seek(ReviewsHeaderSize))
        return QStringLiteral("Could not read %1: %2").arg(shown(path), file.error());
    for (qint64 first = 0; first < count; first += BlockRecords) {
        const qint64 want = std::min(BlockRecords, count - first) * ReviewRecordSize;
        const Result<qint64> got = ReadFully(file, path, block.data(), want);
        if (!got)
            return got.error();
        for (qint64 k = 0; k < *got / ReviewRecordSize; ++k) {
            const char* record = block.constData() + k * ReviewRecordSize;
            if (!IsSoundReviewRecord(record))
                continue; // never trusted, never changed
            // A copy of its own, because it is kept as a key in `judged` and in the pairs after
            // the block has been read over.
            const QByteArray field(record, ReviewNameWidth);
            auto it = judged.find(field);
            if (it == judged.end()) {
                const QByteArray next = newField(field);
                int pair = -1;
                // An answer of any other size, such as an empty one, means that the field stays.
                // It also ensures that each new field fills the full width when it is copied into
                // a record.
                if (next.size() == ReviewNameWidth && next != field) {
                    pair = static_cast<int>(found.pairs.size());
                    found.pairs.append({field, next});
                }
                it = judged.insert(field, pair);
            }
            // The pass runs forwards, so the record numbers are stored in rising order.
            // ChangeReviewNamesUnderLock takes its span from the first and last of them.
            if (*it >= 0)
                found.records.emplace_back(first + k, *it);
        }
        if (*got < want)
            break;
    }
    return {};
}

} // namespace

// Writes nothing: it gives the changes a rename would make, as old and new fields and the numbers
// of the records concerned. It takes no lock itself, and the numbers fit only as long as the
// records keep their places.
Result<IntentPart>
ReviewNameChangesPart(FileSystem& fs, const QString& folder,
                      const std::function<QByteArray(const QByteArray& field)>& newField) {
    const QString path = ReviewsFilePath(folder);
    auto opened = fs.open(path, OpenMode::Read);
    if (!opened)
        return Failure{QStringLiteral("Could not open %1: %2").arg(shown(path), opened.error())};
    FileHandle& file = **opened;
    const qint64 length = file.size();
    const Result<ReviewsHeader> header = ReadHeader(file, path, length);
    if (!header) {
        file.close();
        return Failure{header.error()};
    }
    NameChangesFound found;
    const QString failed = FindChangedNames(file, path, length, newField, found);
    file.close();
    if (!failed.isEmpty())
        return Failure{failed};
    IntentPart part;
    part.file = QStringLiteral("REVIEWS.VBT");
    for (const auto& [before, after] : found.pairs)
        part.pairs.append(IntentPart::FieldPair{before, after});
    part.records.reserve(found.records.size());
    // The pair numbers stay right because the pairs were copied above in the order they were
    // found.
    for (const auto& [k, pair] : found.records)
        part.records.push_back({k, pair});
    return part;
}

// The caller must already hold the exclusive lock, since the records are found in one pass and
// written in a later step. An empty text means success, also when no name had to change.
QString ChangeReviewNamesUnderLock(FileSystem& fs, const QString& folder,
                                   const std::function<QByteArray(const QByteArray&)>& newField) {
    const QString path = ReviewsFilePath(folder);
    const QString notDone = QStringLiteral("\r\n\r\nThe word histories keep their old names.");
    auto opened = OpenForWriting(fs, path);
    if (!opened)
        return opened.error() + notDone;
    FileHandle& file = **opened;
    const qint64 length = file.size();
    const Result<ReviewsHeader> header = ReadHeader(file, path, length);
    if (!header) {
        file.close();
        return header.error() + notDone;
    }
    NameChangesFound found;
    if (const QString failed = FindChangedNames(file, path, length, newField, found);
        !failed.isEmpty()) {
        file.close();
        return failed + notDone;
    }
    const auto& changed = found.records;
    if (changed.empty()) {
        file.close();
        return {};
    }
    // All changes go out in one write, so that a failure leaves no student
    // half changed; a write that fails is taken back.
    const qint64 from = ReviewsHeaderSize + changed.front().first * ReviewRecordSize;
    // If records 3 and 7 change, the span runs from the start of 3 to the end of 7, five records
    // in all. The ones between are read and written back as they were.
    const qint64 to = ReviewsHeaderSize + (changed.back().first + 1) * ReviewRecordSize;
    QByteArray old(static_cast<qsizetype>(to - from), Qt::Uninitialized);
    if (!file.seek(from)) {
        const QString reason = file.error();
        file.close();
        return QStringLiteral("Could not read %1: %2").arg(shown(path), reason) + notDone;
    }
    const Result<qint64> got = ReadFully(file, path, old.data(), old.size());
    // A short read is refused because the rest of the buffer was never filled, and the write below
    // would put those bytes into the file.
    if (!got || *got != old.size()) {
        file.close();
        return (got ? QStringLiteral("Could not read %1: it was cut short meanwhile.")
                          .arg(shown(path))
                    : got.error()) +
               notDone;
    }
    // The changes go into a second copy; `old` stays as read, for putting back if the write fails.
    QByteArray span = old;
    for (const auto& [k, pair] : changed) {
        const QByteArray& field = found.pairs[pair].second;
        // The offset counts from the start of the span: with a span from record 3, record 7 lies
        // four records in.
        char* record = span.data() + (ReviewsHeaderSize + k * ReviewRecordSize - from);
        std::memcpy(record, field.constData(), ReviewNameWidth);
        // The name is among the bytes the check byte covers. Left as it was, it would in general
        // no longer match, and the record would be passed over as damaged.
        record[ReviewCheckAt] = static_cast<char>(ReviewCheckByte(record, ReviewCheckAt));
    }
    QString message;
    if (!file.seek(from) || !file.write(span.constData(), span.size()) || !file.flush()) {
        message = WriteFailure(path, file) + notDone;
        // Puts the whole old span back, which undoes a write that stopped part of the way; the
        // message above already holds the first error.
        if (file.seek(from) && file.write(old.constData(), old.size()))
            file.flush();
    }
    file.close();
    return message;
}

// Takes the lock and leaves the work to ChangeReviewNamesUnderLock. The lock lasts until the
// return, so no other writer that takes it can come between finding the records and writing them.
FileStatus ChangeReviewNames(FileSystem& fs, const QString& folder,
                             const std::function<QByteArray(const QByteArray& field)>& newField) {
    const QString path = ReviewsFilePath(folder);
    // A folder without histories has no names to change, which counts as success.
    if (!fs.exists(path))
        return {};
    const FileResult<HeldLock> held =
        LockSharedFolderFile(fs, path, LockMode::Exclusive,
                             QStringLiteral("\r\n\r\nThe word histories keep their old names."));
    if (!held)
        return Failure{held.error()};
    const QString message = ChangeReviewNamesUnderLock(fs, folder, newField);
    if (!message.isEmpty())
        return Failure{FileError(message)};
    return {};
}

} // namespace vb
