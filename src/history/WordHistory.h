#pragma once

// What a working folder's word histories tell: a student's due words, the
// class's hardest words, the answers as CSV. Each is worked out in one pass
// over REVIEWS.VBT (ScanReviews), a student's cards replayed from their
// answers (grouped by card, ordered by day, minute and place in the file)
// with the folder's desired retention; no state is stored anywhere else.

#include "base/FileSystem.h"
#include "history/ReviewsFile.h"
#include "history/Scheduler.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace vb {

// Which words a question is about: all, or those of one language, of one
// library (its name as a record holds it: the first 8 characters), or both;
// compared without regard to case. A word belongs to the library and
// language of its latest answer.
struct WordFilter {
    QString Language;
    QString Library;
    // When set, only the words it keeps, told by their latest answer (a
    // review keeps those its library still holds, asked its way).
    std::function<bool(const ReviewRecord& latest)> Keep = {};
};

// A word one student has answered, and where it stands.
struct StudiedWord {
    QString Language;
    QString Library; // of the latest answer
    Category category = Category::Nouns;
    Direction direction = Direction::ForeignToEnglish;
    std::uint64_t Hash = 0;
    QString Word; // as the latest answer's record shows it
    bool WordCut = false;
    CardSchedule Card;
    double Recall = 0; // predicted for today
};

// A student's words on a day.
struct DueWords {
    int retentionPercent = DefaultRetentionPercent;
    // The words due today, the highest predicted recall first.
    QList<StudiedWord> due;
    // The words due by tomorrow, today's included.
    int dueByTomorrow = 0;
    // The day the next word falls due when none is due today; 0 when the
    // student has answered no word.
    int nextDueDay = 0;
    // All the words the student has answered.
    int studied = 0;
};

// The due words of `student` on the Julian day `today`; the failure names the
// file, or says why the file cannot hold the name.
FileResult<DueWords> ReadDueWords(FileSystem& fs, const QString& folder, const QString& student,
                                  int today, const WordFilter& filter = {});

// One word as the class has answered it.
struct HardWord {
    QString Language;
    QString Library; // of the latest answer
    Category category = Category::Nouns;
    Direction direction = Direction::ForeignToEnglish;
    std::uint64_t Hash = 0;
    QString Word;
    bool WordCut = false;
    int Students = 0; // who answered it
    int Answers = 0;
    // Wrong answers after a student's first, over the answers after the
    // first (0 when there are none).
    int Lapses = 0;
    double LapseRate = 0;
    // The students' predicted recall today, averaged.
    double MeanRecall = 0;
};

// The class's words, the most often forgotten first: by lapse rate, then
// the lowest mean recall, then the most answers. Deleted students' answers
// are left out. `top` keeps the first so many (0: all).
FileResult<QList<HardWord>> ReadHardestWords(FileSystem& fs, const QString& folder, int today,
                                             const WordFilter& filter = {}, int top = 0);

// The CSV export of the answers: the header row, then one row per sound
// record not marked deleted, in file order (RFC 4180, CRLF; UTF-8, with a
// byte-order mark when asked). Text cells are made safe for a spreadsheet
// as the scores export makes them (SpreadsheetText, library/Csv.h).
QStringList ReviewsCsvColumns();
QStringList ReviewsCsvRow(const ReviewRecord& record);
FileResult<QByteArray> ReadReviewsCsv(FileSystem& fs, const QString& folder, bool byteOrderMark);

// The texts the exports and the tool show.
QString GradeName(Grade grade);        // "Again", "Hard", "Good", "Easy"
QString ModeText(char mode);           // "Multiple Choice", "Fill in the Blank", "Conjugation"
QString FlagsText(std::uint8_t flags); // "forgiven;counted right;review", empty for none
// The direction as the score codes write it: the language's first letter
// and E, foreign first when the foreign text is shown ("SE", "ES").
QString DirectionLetters(const QString& language, Direction direction);
// The word as shown: cut words end in "...".
QString ShownWord(const QString& word, bool cut);

} // namespace vb
