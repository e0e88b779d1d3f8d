#include "students/ScoresExport.h"

#include "base/FileSystem.h"
#include "base/NumberText.h"
#include "history/ReviewsFile.h"
#include "library/Csv.h"
#include "practice/ScoreRecord.h"
#include "students/ScoreReport.h"
#include "students/ScoreScan.h"

#include <QDir>
#include <QFileInfo>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <memory>

namespace vb {

namespace {

// A file name as file systems that ignore case and trailing dots and blanks
// (Windows, SMB shares, macOS) see it: what comes before a stream name
// ("NAME:stream"), without trailing dots and blanks, in one case.
QString NameAsFolded(const QString& name) {
    QString n = name.section(u':', 0, 0);
    while (n.endsWith(u'.') || n.endsWith(u' '))
        n.chop(1);
    return n.toCaseFolded();
}

// Whether path names one of the working folder's own files, however it is
// spelled: the folder compared as opened (device and inode, through links
// and any spelling of the path), the name without regard to case.
bool IsOwnFile(FileSystem& fs, const QString& folder, const QString& path) {
    const QString name = NameAsFolded(QFileInfo(path).fileName());
    const bool ownName = name == NameAsFolded(QFileInfo(NamesFilePath(folder)).fileName()) ||
                         name == NameAsFolded(QFileInfo(ScoresFilePath(folder)).fileName()) ||
                         name == NameAsFolded(QFileInfo(ReviewsFilePath(folder)).fileName());
    if (!ownName)
        return false;
    const Result<FolderId> data = fs.folderId(folder);
    const Result<FolderId> target = fs.folderId(QFileInfo(path).path());
    if (data && target)
        return *data == *target;
    // A folder that cannot be opened cannot be told apart: the paths decide,
    // without regard to case.
    return QDir::cleanPath(QFileInfo(path).absolutePath())
               .compare(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()),
                        Qt::CaseInsensitive) == 0;
}

int TwoDigits(const QString& text, int at) {
    const QChar a = text.at(at);
    const QChar b = text.at(at + 1);
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    if (!digit(a) || !digit(b))
        return -1;
    return (a.unicode() - '0') * 10 + (b.unicode() - '0');
}

} // namespace

QDate RecordDateValue(const QString& field) {
    if (field.size() != RecordDateWidth || field.at(2) != u'/' || field.at(5) != u'/')
        return {};
    const int month = TwoDigits(field, 0);
    const int day = TwoDigits(field, 3);
    const int year = TwoDigits(field, 6);
    if (month < 0 || day < 0 || year < 0)
        return {};
    return QDate(year >= 80 ? 1900 + year : 2000 + year, month, day);
}

QString CategoryName(const QString& code) {
    const QString word = CategoryWord(code).trimmed();
    return word == QLatin1String("Conj.") ? QStringLiteral("Verb Conj.") : word;
}

QString ModeName(const QString& code) {
    if (code.startsWith(u'C'))
        return QStringLiteral("Conjugation");
    const QString letter = code.mid(1, 1);
    if (letter == QLatin1String("M"))
        return QStringLiteral("Multiple Choice");
    if (letter == QLatin1String("F"))
        return QStringLiteral("Fill in the Blank");
    return letter.trimmed();
}

QString DirectionText(const QString& code) {
    return code.mid(2, 2).trimmed();
}

std::int64_t RecordPercent(const ScoreRecord& r) {
    const std::int64_t total = r.RecordCorrect + r.RecordWrong;
    return total > 0 ? RoundedPercent(r.RecordCorrect, total) : 0;
}

std::int64_t RecordRating(const ScoreRecord& r) {
    return ScoreRating(r.RecordCorrect, r.RecordWrong);
}

bool IsMarkedDeleted(const ScoreRecord& r) {
    return r.RecordName == DeletionMark();
}

QStringList ScoresCsvColumns() {
    return {QStringLiteral("Student"), QStringLiteral("Library"),   QStringLiteral("Category"),
            QStringLiteral("Mode"),    QStringLiteral("Direction"), QStringLiteral("Date"),
            QStringLiteral("Right"),   QStringLiteral("Wrong"),     QStringLiteral("Percent"),
            QStringLiteral("Rating")};
}

QByteArray ScoresCsv(const QList<ScoreRecord>& records, bool byteOrderMark) {
    QByteArray out;
    if (byteOrderMark)
        out = QByteArrayLiteral("\xEF\xBB\xBF");
    out += CsvRecord(ScoresCsvColumns());
    for (const ScoreRecord& r : records) {
        if (IsMarkedDeleted(r))
            continue;
        const QDate date = RecordDateValue(r.RecordDate);
        out += CsvRecord(
            {SpreadsheetText(r.RecordName.trimmed()), SpreadsheetText(r.RecordLibrary.trimmed()),
             SpreadsheetText(CategoryName(r.RecordCode)), SpreadsheetText(ModeName(r.RecordCode)),
             SpreadsheetText(DirectionText(r.RecordCode)),
             date.isValid() ? date.toString(Qt::ISODate) : SpreadsheetText(r.RecordDate.trimmed()),
             QString::number(r.RecordCorrect), QString::number(r.RecordWrong),
             QString::number(RecordPercent(r)), QString::number(RecordRating(r))});
    }
    return out;
}

namespace {

// The UTF-8 bytes of each byte of a record's texts, read as NameBytesToText
// reads it.
struct Utf8OfByte {
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<std::uint8_t, 256> length{};
};

const Utf8OfByte& Utf8Table() {
    static const Utf8OfByte table = [] {
        Utf8OfByte t;
        for (int b = 0; b < 256; ++b) {
            const QByteArray utf8 = NameBytesToText(QByteArray(1, static_cast<char>(b))).toUtf8();
            t.length[static_cast<size_t>(b)] = static_cast<std::uint8_t>(utf8.size());
            std::memcpy(t.bytes[static_cast<size_t>(b)].data(), utf8.constData(),
                        static_cast<size_t>(utf8.size()));
        }
        return t;
    }();
    return table;
}

// Bytes eight at a time: a record's bytes read as little-endian words.
constexpr std::uint64_t EachByte(std::uint8_t b) {
    return 0x0101010101010101ull * b;
}
constexpr std::uint64_t HighBits = EachByte(0x80);

// The high bit of each byte of x that is not zero (exactly, byte by byte).
inline std::uint64_t NonZeroBytes(std::uint64_t x) {
    return (((x & ~HighBits) + ~HighBits) | x) & HighBits;
}

// The high bit of each byte that is not plain: a plain byte is ASCII from the
// blank up, neither a comma nor a quote. A row of plain texts needs no
// quotes, each of its bytes is its own UTF-8, and its only blank is 0x20.
inline std::uint64_t UnplainBytes(std::uint64_t x) {
    const std::uint64_t control = ~((x & ~HighBits) + EachByte(0x60)) & HighBits;
    const std::uint64_t comma = ~NonZeroBytes(x ^ EachByte(',')) & HighBits;
    const std::uint64_t quote = ~NonZeroBytes(x ^ EachByte('"')) & HighBits;
    return (x & HighBits) | control | comma | quote;
}

// The high bits of a word's bytes as eight bits, bit i for byte i.
inline unsigned ByteBits(std::uint64_t highs) {
    return static_cast<unsigned>(((highs >> 7) * 0x0102040810204080ull) >> 56);
}

// The numbers of a row without their sign (up to 1,998: counts have three
// digits), as text: four bytes each, and how many of them count.
struct NumberDigits {
    std::array<std::array<char, 4>, 1999> text{};
    std::array<std::uint8_t, 1999> size{};
};
constexpr NumberDigits Digits = [] {
    NumberDigits d;
    for (int n = 0; n < 1999; ++n) {
        char reversed[4] = {};
        int size = 0;
        for (int v = n; size == 0 || v > 0; v /= 10)
            reversed[size++] = static_cast<char>('0' + v % 10);
        for (int i = 0; i < size; ++i)
            d.text[static_cast<size_t>(n)][static_cast<size_t>(i)] = reversed[size - 1 - i];
        d.size[static_cast<size_t>(n)] = static_cast<std::uint8_t>(size);
    }
    return d;
}();

// Builds the CSV rows of scores records straight from their bytes, the
// same text as CsvRecord makes of ScoresCsv's fields, without a text object
// per field: a school's years of scores export at the pace of reading them.
// A row whose texts are plain (nearly every row) is made a word at a time
// with copies of fixed length; any other row a byte at a time.
class CsvRows {
public:
    // The most bytes one row takes: each byte of a text three in UTF-8, a
    // quote two; the quotes and marks around, the fixed words, the numbers;
    // and the copies of fixed length that may reach past the row's end.
    static constexpr qsizetype MaxRow =
        3 * (RecordNameWidth + RecordLibraryWidth + RecordDateWidth + RecordCodeWidth) + 200;

    CsvRows() : utf8_(Utf8Table()), blank_(BlankByteTable()) {
        const QByteArray mark = DeletionMark().toLatin1();
        deleted_ = FieldWords::of(mark.constData());
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            marks_[static_cast<size_t>(b)] = NeedsTextMark(QLatin1Char(byte)) ? 1 : 0;
            Cell& category = categories_[static_cast<size_t>(b)];
            category.size = static_cast<std::uint8_t>(
                word(category.text.data(), categoryWord(byte)) - category.text.data());
            // The mode of a test that is not a conjugation, by its letter.
            Cell& mode = modes_[static_cast<size_t>(b)];
            const char code[4] = {'N', byte, ' ', ' '};
            mode.size =
                static_cast<std::uint8_t>(modeCell(mode.text.data(), code) - mode.text.data());
        }
        conjugation_.size = static_cast<std::uint8_t>(
            word(conjugation_.text.data(), "Conjugation") - conjugation_.text.data());
        const char noDate[RecordDateWidth + 1] = "        ";
        std::memcpy(&lastDate_, noDate, sizeof lastDate_);
        date_.size =
            static_cast<std::uint8_t>(dateCell(date_.text.data(), noDate) - date_.text.data());
    }

    // Writes the row of the record r (nothing for a record marked deleted)
    // from `to`, which has room for MaxRow bytes; the end of the row.
    char* append(char* to, const char* r) {
        if (FieldWords::of(r) == deleted_)
            return to;
        if constexpr (std::endian::native != std::endian::little)
            return appendAny(to, r);
        // The 50 bytes of the texts (name, date, library, code) as words at
        // bytes 0, 8, ..., 40 and 42.
        static_assert(RecordNameWidth + RecordDateWidth + RecordLibraryWidth + RecordCodeWidth ==
                      50);
        std::uint64_t w[7];
        for (int i = 0; i < 6; ++i)
            std::memcpy(&w[i], r + 8 * i, 8);
        std::memcpy(&w[6], r + 42, 8);
        std::uint64_t unplain = 0;
        for (const std::uint64_t x : w)
            unplain |= UnplainBytes(x);
        if (unplain != 0)
            return appendAny(to, r);
        // Bit i for each byte i of the texts that is not a blank.
        std::uint64_t filled = 0;
        for (int i = 0; i < 6; ++i)
            filled |= std::uint64_t(ByteBits(NonZeroBytes(w[i] ^ EachByte(' ')))) << (8 * i);
        filled |= std::uint64_t(ByteBits(NonZeroBytes(w[6] ^ EachByte(' '))) >> 6) << 48;

        const char* date = r + RecordNameWidth;
        const char* library = date + RecordDateWidth;
        const char* code = library + RecordLibraryWidth;
        const char* counts = code + RecordCodeWidth;
        to = plainText<RecordNameWidth>(to, r, filled & ((1u << RecordNameWidth) - 1));
        *to++ = ',';
        to = plainText<RecordLibraryWidth>(to, library, (filled >> (library - r)) & 0xFF);
        *to++ = ',';
        to = cell(to, categories_[static_cast<unsigned char>(code[0])]);
        *to++ = ',';
        to = cell(to, code[0] == 'C' ? conjugation_ : modes_[static_cast<unsigned char>(code[1])]);
        *to++ = ',';
        to = plainText<2>(to, code + 2, (filled >> (code + 2 - r)) & 3);
        *to++ = ',';
        // A scores file is written as the days go by: a record's date is
        // nearly always the one before it.
        std::uint64_t day;
        std::memcpy(&day, date, sizeof day);
        if (day != lastDate_) {
            lastDate_ = day;
            date_.size =
                static_cast<std::uint8_t>(dateCell(date_.text.data(), date) - date_.text.data());
        }
        to = cell(to, date_);
        return counts_(to, counts);
    }

private:
    // A text of fixed length up to 31 bytes, and how many of them count.
    struct Cell {
        std::array<char, 31> text{};
        std::uint8_t size = 0;
    };

    static char* cell(char* to, const Cell& c) {
        std::memcpy(to, c.text.data(), c.text.size());
        return to + c.size;
    }

    // The row of any record, a byte at a time.
    char* appendAny(char* to, const char* r) const {
        const char* date = r + RecordNameWidth;
        const char* library = date + RecordDateWidth;
        const char* code = library + RecordLibraryWidth;
        to = text(to, r, RecordNameWidth);
        *to++ = ',';
        to = text(to, library, RecordLibraryWidth);
        *to++ = ',';
        to = word(to, categoryWord(code[0]));
        *to++ = ',';
        to = modeCell(to, code);
        *to++ = ',';
        to = text(to, code + 2, 2);
        *to++ = ',';
        to = dateCell(to, date);
        return counts_(to, code + RecordCodeWidth);
    }

    // The four numbers from the count fields, and the end of the row.
    static char* counts_(char* to, const char* counts) {
        const std::int64_t right = CountFieldValue(counts);
        const std::int64_t wrong = CountFieldValue(counts + RecordCountWidth);
        const std::int64_t total = right + wrong;
        to = number(to, right);
        to = number(to, wrong);
        // RoundedPercent of counts that are never negative, of three digits
        // each: a division of 32 bits, quicker than one of 64.
        const auto percent = total > 0 ? static_cast<std::uint32_t>(200 * right + total) /
                                             static_cast<std::uint32_t>(2 * total)
                                       : 0u;
        to = number(to, percent);
        to = number(to, ScoreRating(right, wrong));
        *to++ = '\r';
        *to++ = '\n';
        return to;
    }

    static const char* categoryWord(char letter) {
        switch (letter) {
        case 'M':
            return "Misc.";
        case 'V':
            return "Verbs";
        case 'C':
            return "Verb Conj.";
        case 'P':
            return "Phrases";
        default:
            return "Nouns";
        }
    }

    char* modeCell(char* to, const char* code) const {
        if (code[0] == 'C')
            return word(to, "Conjugation");
        if (code[1] == 'M')
            return word(to, "Multiple Choice");
        if (code[1] == 'F')
            return word(to, "Fill in the Blank");
        return text(to, code + 1, 1);
    }

    static char* word(char* to, const char* w) {
        while (*w)
            *to++ = *w++;
        return to;
    }

    // A plain text field of Width bytes as a cell, `filled` its bits of the
    // bytes that are not blanks: without its outer blanks, a "'" in front
    // where a spreadsheet would take it for a formula.
    template <int Width> char* plainText(char* to, const char* field, std::uint64_t filled) const {
        if (filled == 0)
            return to;
        const int lead = std::countr_zero(filled);
        const int size = std::bit_width(filled) - lead;
        *to = '\'';
        to += marks_[static_cast<unsigned char>(field[lead])];
        if (lead == 0)
            std::memcpy(to, field, Width);
        else
            std::memmove(to, field + lead, static_cast<size_t>(size));
        return to + size;
    }

    // A text field without its outer blanks as a cell: a "'" in front where
    // a spreadsheet would take it for a formula, quoted where it holds a
    // comma, a quote or a line break.
    char* text(char* to, const char* field, qsizetype width) const {
        const char* from = field;
        const char* end = field + width;
        // The program pads a field with blanks: eight at a time first.
        constexpr std::uint64_t EightBlanks = 0x2020202020202020ull;
        for (std::uint64_t last; end - from >= 8; end -= 8) {
            std::memcpy(&last, end - 8, 8);
            if (last != EightBlanks)
                break;
        }
        while (from < end && blank_[static_cast<unsigned char>(*from)])
            ++from;
        while (end > from && blank_[static_cast<unsigned char>(end[-1])])
            --end;
        if (from == end)
            return to;
        bool quote = false;
        bool plain = true;
        for (const char* c = from; c < end; ++c) {
            quote |= *c == ',' || *c == '"' || *c == '\r' || *c == '\n';
            plain &= static_cast<unsigned char>(*c) < 0x80;
        }
        if (quote)
            *to++ = '"';
        if (marks_[static_cast<unsigned char>(*from)])
            *to++ = '\'';
        if (plain && !quote) {
            std::memcpy(to, from, static_cast<size_t>(end - from));
            return to + (end - from);
        }
        for (const char* c = from; c < end; ++c) {
            const auto b = static_cast<unsigned char>(*c);
            if (*c == '"')
                *to++ = '"';
            std::memcpy(to, utf8_.bytes[b].data(), 4);
            to += utf8_.length[b];
        }
        if (quote)
            *to++ = '"';
        return to;
    }

    // A "mm/dd/yy" date as "yyyy-mm-dd", as RecordDateValue reads it; a
    // field that holds no such date as a text.
    char* dateCell(char* to, const char* d) const {
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        if (d[2] != '/' || d[5] != '/' || !digit(d[0]) || !digit(d[1]) || !digit(d[3]) ||
            !digit(d[4]) || !digit(d[6]) || !digit(d[7]))
            return text(to, d, RecordDateWidth);
        const int month = (d[0] - '0') * 10 + (d[1] - '0');
        const int day = (d[3] - '0') * 10 + (d[4] - '0');
        const int yy = (d[6] - '0') * 10 + (d[7] - '0');
        // Years 1980 to 2079: every fourth one a leap year, 2000 too.
        static constexpr int Days[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (month < 1 || month > 12 || day < 1 || day > Days[month] ||
            (month == 2 && day == 29 && yy % 4 != 0))
            return text(to, d, RecordDateWidth);
        const char iso[10] = {yy >= 80 ? '1' : '2',
                              yy >= 80 ? '9' : '0',
                              d[6],
                              d[7],
                              '-',
                              d[0],
                              d[1],
                              '-',
                              d[3],
                              d[4]};
        std::memcpy(to, iso, sizeof iso);
        return to + sizeof iso;
    }

    // A comma and the number n, which the records keep within -1,998 to
    // 999; a number beyond is written all the same.
    static char* number(char* to, std::int64_t n) {
        *to++ = ',';
        // The sign without a branch: ratings change sign from row to row.
        *to = '-';
        to += n < 0 ? 1 : 0;
        const std::int64_t size = n < 0 ? -n : n;
        if (size >= static_cast<std::int64_t>(Digits.size.size()))
            return std::to_chars(to, to + 24, size).ptr;
        std::memcpy(to, Digits.text[static_cast<size_t>(size)].data(), 4);
        return to + Digits.size[static_cast<size_t>(size)];
    }

    const Utf8OfByte& utf8_;
    const std::array<bool, 256>& blank_;
    FieldWords deleted_;
    std::array<std::uint8_t, 256> marks_{}; // 1 for a first byte NeedsTextMark names
    std::array<Cell, 256> categories_{};    // by the code's first letter
    std::array<Cell, 256> modes_{};         // by the code's second letter, no conjugation
    Cell conjugation_;
    std::uint64_t lastDate_ = 0; // the date field of the last row, and its cell
    Cell date_;
};

// Refuses the program's own files of the working folder (names, scores,
// word histories) as the file to write.
Status RefuseOwnFiles(FileSystem& fs, const QString& folder, const QString& path) {
    if (!IsOwnFile(fs, folder, path))
        return {};
    if (NameAsFolded(QFileInfo(path).fileName()) ==
        NameAsFolded(QFileInfo(ReviewsFilePath(folder)).fileName()))
        return Failure{QStringLiteral("%1 is where the program keeps its word histories; it "
                                      "is never written over. Please choose another file.")
                           .arg(QDir::toNativeSeparators(path))};
    return Failure{QStringLiteral("%1 is where the program keeps its students' names "
                                  "and scores; it is never written over. Please choose "
                                  "another file.")
                       .arg(QDir::toNativeSeparators(path))};
}

} // namespace

Status WriteScoresCsv(FileSystem& fs, const QString& folder, bool byteOrderMark,
                      const ExportWriter& write) {
    // Pieces of about this size are handed on.
    constexpr qsizetype Piece = 64 * 1024;
    QByteArray out(Piece + CsvRows::MaxRow, Qt::Uninitialized);
    QByteArray head = byteOrderMark ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray();
    head += CsvRecord(ScoresCsvColumns());
    std::memcpy(out.data(), head.constData(), static_cast<size_t>(head.size()));
    qsizetype used = head.size();
    if (fs.exists(ScoresFilePath(folder))) {
        CsvRows rows;
        QString failure;
        const FileResult<qint64> read =
            ScanScoreRecords(fs, folder, false, [&](const char* records, qint64 count) {
                if (!failure.isEmpty())
                    return;
                char* const begin = out.data();
                char* to = begin + used;
                for (qint64 k = 0; k < count; ++k) {
                    to = rows.append(to, records + k * ScoreRecordSize);
                    if (to - begin >= Piece) {
                        if (const Status sent = write(QByteArrayView(begin, to - begin)); !sent) {
                            failure = sent.error();
                            return;
                        }
                        to = begin;
                    }
                }
                used = to - begin;
            });
        if (!read)
            return Failure{read.error().message};
        if (!failure.isEmpty())
            return Failure{failure};
    }
    return used == 0 ? Status{} : write(QByteArrayView(out.constData(), used));
}

Result<QList<ScoreRecord>> ReadScoresIfAny(FileSystem& fs, const QString& folder) {
    if (!fs.exists(ScoresFilePath(folder)))
        return QList<ScoreRecord>();
    Result<ScoresFile> scores = ReadScoreRecords(fs, folder, false);
    if (!scores)
        return Failure{scores.error()};
    return std::move(scores->records);
}

QString FileNameText(const QString& text) {
    QString name = text;
    for (QChar& c : name)
        if (!c.isPrint() || QStringView(u"/\\:*?\"<>|").contains(c))
            c = u'_';
    return name;
}

QString WithDefaultSuffix(const QString& path, const QString& suffix) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + suffix;
}

Status WriteExportFile(FileSystem& fs, const QString& folder, const QString& path,
                       const QByteArray& bytes) {
    if (const Status allowed = RefuseOwnFiles(fs, folder, path); !allowed)
        return allowed;
    return ReplaceFile(fs, path, bytes);
}

Status ExportScoresCsv(FileSystem& fs, const QString& folder, const QString& path) {
    if (const Status allowed = RefuseOwnFiles(fs, folder, path); !allowed)
        return allowed;
    // The rows go to a temporary file as they are made, which is renamed
    // over path once it is whole. It is made with the first rows, once the
    // scores could be read: a scores file that cannot be read leaves nothing
    // behind.
    return ReplaceFileStreamed(
        fs, path, [&](const PieceSink& sink) { return WriteScoresCsv(fs, folder, true, sink); });
}

} // namespace vb
