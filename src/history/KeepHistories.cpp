/*
 * Carries the dialogue about word histories from the folder's present state to a changed reviews
 * file and a message for the user. AskKeepHistories looks at the folder and fills a question; the
 * caller hands that question back to KeepHistories with the typed text, and its keeping flag
 * chooses between making the file and setting its retention. No lock is held between the two
 * calls, so the functions that write look at the file again for themselves.
 */
#include "history/KeepHistories.h"

#include "history/ReviewsFile.h"

#include <QDir>

namespace vb {

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

const QString NotKept = QStringLiteral("\r\n\r\nWord histories are not kept.");
const QString NotChanged = QStringLiteral("\r\n\r\nThe desired retention was not changed.");

} // namespace

FileResult<KeepHistoriesQuestion> AskKeepHistories(FileSystem& fs, const QString& folder) {
    KeepHistoriesQuestion q;
    const QString range =
        QStringLiteral("(%1 to %2)").arg(MinRetentionPercent).arg(MaxRetentionPercent);
    if (!KeepsHistories(fs, folder)) {
        q.retentionPercent = DefaultRetentionPercent;
        q.prompt =
            QStringLiteral("Keep a history of every word each student answers in this folder's "
                           "tests, so that you can see the words your class finds hardest.\r\n\r\n"
                           "Desired retention: how sure, in percent %1, a student should be "
                           "of a word when it comes up again:")
                .arg(range);
        return q;
    }
    // The whole header is checked here, so a damaged file gives its message before the teacher has
    // typed anything.
    const FileResult<ReviewsHeader> header = ReadReviewsHeader(fs, folder);
    if (!header)
        return Failure{header.error()};
    q.keeping = true;
    q.retentionPercent = header->retentionPercent;
    q.prompt = QStringLiteral("This folder keeps word histories.\r\n\r\nDesired retention: how "
                              "sure, in percent %1, a student should be of a word when it comes "
                              "up again:")
                   .arg(range);
    return q;
}

std::optional<int> TypedRetention(const QString& typed) {
    QString text = typed.trimmed();
    // One percent sign goes, with the blanks before it: " 85 % " becomes "85 %" and then "85". A
    // second sign stays and is refused below as no digit.
    if (text.endsWith(u'%'))
        text = text.chopped(1).trimmed();
    // Three digits at most keep toInt far from overflow; "100" gets past this and is refused by
    // the range.
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int percent = text.toInt();
    if (percent < MinRetentionPercent || percent > MaxRetentionPercent)
        return std::nullopt;
    return percent;
}

FileResult<QString> KeepHistories(FileSystem& fs, const QString& folder,
                                  const KeepHistoriesQuestion& question, const QString& typed) {
    // Blank text is a cancelled box and succeeds with no message; a lone "%" is not blank and
    // gives the error below.
    if (typed.trimmed().isEmpty())
        return QString();
    const std::optional<int> percent = TypedRetention(typed);
    if (!percent)
        return Failure{FileError(
            QStringLiteral("\"%1\" is not a desired retention: type a whole number from %2 to "
                           "%3.")
                .arg(typed.trimmed())
                .arg(MinRetentionPercent)
                .arg(MaxRetentionPercent) +
            (question.keeping ? NotChanged : NotKept))};
    const QString path = shown(ReviewsFilePath(folder));
    // The flag tells how the folder was when the question was asked. If the file has gone since,
    // setting fails; if one with content has appeared, creating fails and leaves it alone.
    const FileStatus done = question.keeping ? SetReviewRetention(fs, folder, *percent)
                                             : CreateReviewsFile(fs, folder, *percent);
    if (!done)
        return Failure{done.error()};
    if (question.keeping)
        return QStringLiteral("The desired retention of the word histories in %1 is now %2%.")
            .arg(path)
            .arg(*percent);
    return QStringLiteral("This folder now keeps word histories, in %1, with a desired retention "
                          "of %2%.")
        .arg(path)
        .arg(*percent);
}

} // namespace vb
