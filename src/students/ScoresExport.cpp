#include "students/ScoresExport.h"

#include "base/FileSystem.h"
#include "base/NumberText.h"
#include "history/ReviewsFile.h"
#include "library/Csv.h"
#include "students/ScoreReport.h"

#include <QDir>
#include <QFileInfo>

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
    return r.RecordCorrect - 2 * r.RecordWrong;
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
        out += CsvRecord({r.RecordName.trimmed(), r.RecordLibrary.trimmed(),
                          CategoryName(r.RecordCode), ModeName(r.RecordCode),
                          DirectionText(r.RecordCode),
                          date.isValid() ? date.toString(Qt::ISODate) : r.RecordDate.trimmed(),
                          QString::number(r.RecordCorrect), QString::number(r.RecordWrong),
                          QString::number(RecordPercent(r)), QString::number(RecordRating(r))});
    }
    return out;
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
    if (IsOwnFile(fs, folder, path)) {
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
    return ReplaceFile(fs, path, bytes);
}

Status ExportScoresCsv(FileSystem& fs, const QString& folder, const QString& path) {
    const Result<QList<ScoreRecord>> records = ReadScoresIfAny(fs, folder);
    if (!records)
        return Failure{records.error()};
    return WriteExportFile(fs, folder, path, ScoresCsv(*records, true));
}

} // namespace vb
