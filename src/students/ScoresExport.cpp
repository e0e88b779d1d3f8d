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

// Builds the CSV rows of scores records straight from their bytes, the
// same text as CsvRecord makes of ScoresCsv's fields, without a text object
// per field: a school's years of scores export at the pace of reading them.
class CsvRows {
public:
    // The most bytes one row takes: each byte of a text three in UTF-8, a
    // quote two; the quotes and marks around, the fixed words, the numbers.
    static constexpr qsizetype MaxRow =
        3 * (RecordNameWidth + RecordLibraryWidth + RecordDateWidth + RecordCodeWidth) + 200;

    CsvRows() : utf8_(Utf8Table()), blank_(BlankByteTable()) {
        const QByteArray mark = DeletionMark().toLatin1();
        deleted_ = FieldWords::of(mark.constData());
    }

    // Writes the row of the record r (nothing for a record marked deleted)
    // from `to`, which has room for MaxRow bytes; the end of the row.
    char* append(char* to, const char* r) const {
        if (FieldWords::of(r) == deleted_)
            return to;
        const char* date = r + RecordNameWidth;
        const char* library = date + RecordDateWidth;
        const char* code = library + RecordLibraryWidth;
        const char* counts = code + RecordCodeWidth;
        to = text(to, r, RecordNameWidth);
        *to++ = ',';
        to = text(to, library, RecordLibraryWidth);
        *to++ = ',';
        to = word(to, category(code[0]));
        *to++ = ',';
        if (code[0] == 'C')
            to = word(to, "Conjugation");
        else if (code[1] == 'M')
            to = word(to, "Multiple Choice");
        else if (code[1] == 'F')
            to = word(to, "Fill in the Blank");
        else
            to = text(to, code + 1, 1);
        *to++ = ',';
        to = text(to, code + 2, 2);
        *to++ = ',';
        to = date_(to, date);
        const std::int64_t right = CountFieldValue(counts);
        const std::int64_t wrong = CountFieldValue(counts + RecordCountWidth);
        const std::int64_t total = right + wrong;
        to = number(to, right);
        to = number(to, wrong);
        // RoundedPercent of counts that are never negative.
        to = number(to, total > 0 ? (200 * right + total) / (2 * total) : 0);
        to = number(to, ScoreRating(right, wrong));
        *to++ = '\r';
        *to++ = '\n';
        return to;
    }

private:
    static const char* category(char letter) {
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

    static char* word(char* to, const char* w) {
        while (*w)
            *to++ = *w++;
        return to;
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
        if (NeedsTextMark(QLatin1Char(*from)))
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
    char* date_(char* to, const char* d) const {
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

    static char* number(char* to, std::int64_t n) {
        *to++ = ',';
        if (n >= 0 && n < 1000) {
            // Counts and percentages: up to three digits.
            if (n >= 100)
                *to++ = static_cast<char>('0' + n / 100);
            if (n >= 10)
                *to++ = static_cast<char>('0' + n / 10 % 10);
            *to++ = static_cast<char>('0' + n % 10);
            return to;
        }
        return std::to_chars(to, to + 24, n).ptr;
    }

    const Utf8OfByte& utf8_;
    const std::array<bool, 256>& blank_;
    FieldWords deleted_;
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
        const CsvRows rows;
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
