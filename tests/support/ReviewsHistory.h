#pragma once

// Hand-made word histories for the tests of REVIEWS.VBT.

#include "TestFiles.h"
#include "history/ReviewsFile.h"

#include <QDateTime>
#include <QList>

namespace vb::test {

// The day every hand-made history starts on.
inline const QDate FirstDay{2026, 9, 1};

// A Spanish noun's answer by `student` on FirstDay + day at minute.
inline ReviewRecord answer(const QString& student, const QString& foreign, int day, Grade grade,
                           int minute = 600, const QString& library = QStringLiteral("SPANISH"),
                           char mode = FillInTheBlankMode, std::uint8_t flags = 0) {
    const WordKey key{QStringLiteral("Spanish"), Category::Nouns, Direction::EnglishToForeign,
                      foreign};
    return MakeReviewRecord(student, library, key, mode, grade, flags,
                            QDateTime(FirstDay.addDays(day), QTime(minute / 60, minute % 60)));
}

// The bytes of a record that the file can hold.
inline QByteArray bytesOf(const ReviewRecord& r) {
    const Result<QByteArray> bytes = ReviewRecordBytes(r);
    return bytes ? *bytes : QByteArray();
}

// A whole REVIEWS.VBT of these answers.
inline QByteArray historyFile(const QList<ReviewRecord>& answers, int retention = 90) {
    QByteArray file = ReviewsHeaderBytes(retention);
    for (const ReviewRecord& r : answers)
        file += bytesOf(r);
    return file;
}

} // namespace vb::test
