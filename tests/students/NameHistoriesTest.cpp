// The names editor's Save carries the word histories with the scores: a
// rename gives a student's answers the new name, a deletion marks them, in
// the same save through CHANGES.JNL, all or nothing.

#include "FaultFileSystem.h"
#include "ResultText.h"
#include "ReviewsHistory.h"
#include "TestFiles.h"
#include "base/SaveIntent.h"
#include "history/ReviewsFile.h"
#include "history/WordHistory.h"
#include "students/NameChanges.h"
#include "students/NamesFile.h"
#include "students/ScoresFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

Q_DECLARE_METATYPE(QList<vb::NameChange>)

namespace {

const QByteArray Names = "NAMES.VBTAnn\x02"
                         "Bob\x02"
                         "Cid\x02";

QByteArray score(const QByteArray& name) {
    return scoreRecord(name, "12/01/26", "SPANISH", "NMSE", 7, 3);
}

const QByteArray Scores = "SCORES.VBT" + score("Ann") + score("Bob") + score("Cid");

QList<ReviewRecord> answers() {
    return {answer("Ann", "la casa", 0, Grade::Good), answer("Bob", "la casa", 0, Grade::Again),
            answer("Cid", "la casa", 0, Grade::Good), answer("Ann", "la mesa", 1, Grade::Again),
            answer("Bob", "la mesa", 2, Grade::Good)};
}

// The students of the sound records of a word history, in file order; a
// record that is not sound shows as "?".
QStringList studentsOf(const QByteArray& file) {
    QStringList students;
    for (qsizetype at = ReviewsHeaderSize; at + ReviewRecordSize <= file.size();
         at += ReviewRecordSize) {
        const std::optional<ReviewRecord> r = ParseReviewRecord(file.constData() + at);
        students.append(r ? r->Student : QStringLiteral("?"));
    }
    return students;
}

bool prepare(const QString& folder, bool histories, const QByteArray& reviews = {}) {
    return put(NamesFilePath(folder), Names) && put(ScoresFilePath(folder), Scores) &&
           (!histories ||
            put(ReviewsFilePath(folder), reviews.isEmpty() ? historyFile(answers()) : reviews));
}

} // namespace

class NameHistoriesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each visit changes the names and scores exactly as in a folder
    // without word histories, and the answers as the scores.
    void carried_data() {
        QTest::addColumn<QList<NameChange>>("changes");
        QTest::addColumn<QStringList>("students"); // of the history's records after
        const QString del = ReviewDeletionMark;
        QTest::newRow("renamed") << QList<NameChange>{{NameChange::Rename, "Bob", "Robert"}}
                                 << QStringList{"Ann", "Robert", "Cid", "Ann", "Robert"};
        QTest::newRow("deleted") << QList<NameChange>{{NameChange::Delete, "Ann", ""}}
                                 << QStringList{del, "Bob", "Cid", del, "Bob"};
        QTest::newRow("renamed in case only")
            << QList<NameChange>{{NameChange::Rename, "cid", "CID"}}
            << QStringList{"Ann", "Bob", "CID", "Ann", "Bob"};
        QTest::newRow("deleted and added again")
            << QList<NameChange>{{NameChange::Delete, "Ann", ""}, {NameChange::Add, "ANN", ""}}
            << QStringList{"ANN", "Bob", "Cid", "ANN", "Bob"};
        QTest::newRow("one renamed, one deleted")
            << QList<NameChange>{{NameChange::Rename, "Bob", "Robert"},
                                 {NameChange::Delete, "Cid", ""}}
            << QStringList{"Ann", "Robert", del, "Ann", "Robert"};
        QTest::newRow("only added") << QList<NameChange>{{NameChange::Add, "Dan", ""}}
                                    << QStringList{"Ann", "Bob", "Cid", "Ann", "Bob"};
    }
    void carried() {
        QFETCH(QList<NameChange>, changes);
        QFETCH(QStringList, students);
        QTemporaryDir with;
        QTemporaryDir without;
        QVERIFY(prepare(with.path(), true) && prepare(without.path(), false));
        RealFileSystem fs;
        const FileResult<SavedNames> saved = SaveNameChanges(fs, with.path(), changes);
        QVERIFY2(saved, qPrintable(errorText(saved)));
        QCOMPARE(saved->scoresError, QString());
        QVERIFY(SaveNameChanges(fs, without.path(), changes));
        // Names and scores as in a folder without word histories.
        QCOMPARE(slurp(NamesFilePath(with.path())), slurp(NamesFilePath(without.path())));
        QCOMPARE(slurp(ScoresFilePath(with.path())), slurp(ScoresFilePath(without.path())));
        QVERIFY(!QFile::exists(ReviewsFilePath(without.path())));
        QCOMPARE(QDir(without.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"NAMES.VBT", "SCORES.VBT"}));
        QCOMPARE(QDir(with.path()).entryList(QDir::Files | QDir::Hidden),
                 (QStringList{"NAMES.VBT", "REVIEWS.VBT", "SCORES.VBT"}));
        // Every record stays sound, with the student's new name.
        const QByteArray after = slurp(ReviewsFilePath(with.path()));
        QCOMPARE(studentsOf(after), students);
        QCOMPARE(after.size(), historyFile(answers()).size());
        // The other bytes of each record are as they were.
        const QByteArray before = historyFile(answers());
        for (qsizetype at = ReviewsHeaderSize; at < before.size(); at += ReviewRecordSize)
            QCOMPARE(after.mid(at + ReviewNameWidth, ReviewCheckAt - ReviewNameWidth),
                     before.mid(at + ReviewNameWidth, ReviewCheckAt - ReviewNameWidth));
        // The renamed student's due words are found under the new name.
        const qsizetype robert = students.indexOf("Robert");
        if (robert >= 0) {
            const FileResult<DueWords> due =
                ReadDueWords(fs, with.path(), "Robert", int(FirstDay.addDays(100).toJulianDay()));
            QVERIFY(due);
            QCOMPARE(due->studied, 2);
        }
    }

    // A single deletion (the marks alone) marks the histories too; a
    // damaged record is never changed.
    void markedAlone() {
        QTemporaryDir dir;
        QByteArray history = historyFile(answers());
        // Bob's first answer damaged: its check byte no longer matches.
        history[ReviewsHeaderSize + ReviewRecordSize + 70] = 'x';
        QVERIFY(prepare(dir.path(), true, history));
        RealFileSystem fs;
        QCOMPARE(errorText(MarkScoresDeleted(fs, dir.path(), "bob")), QString());
        const QString del = ReviewDeletionMark;
        const QByteArray after = slurp(ReviewsFilePath(dir.path()));
        QCOMPARE(studentsOf(after), (QStringList{"Ann", "?", "Cid", "Ann", del}));
        QCOMPARE(after.mid(ReviewsHeaderSize + ReviewRecordSize, ReviewRecordSize),
                 history.mid(ReviewsHeaderSize + ReviewRecordSize, ReviewRecordSize));
        QVERIFY(!QFile::exists(IntentPath(dir.path())));
    }

    // A word history the program cannot read stops the save that would
    // change it: names and scores stay as they were, and the message says
    // why.
    void damagedHistoryRefused() {
        QTemporaryDir dir;
        QByteArray history = historyFile(answers());
        history[12] = char(65); // records of 65 bytes
        QVERIFY(prepare(dir.path(), true, history));
        RealFileSystem fs;
        const FileResult<SavedNames> saved =
            SaveNameChanges(fs, dir.path(), {{NameChange::Rename, "Bob", "Robert"}});
        QVERIFY(!saved);
        QCOMPARE(saved.error().message,
                 QDir::toNativeSeparators(ReviewsFilePath(dir.path())) +
                     " is damaged: its header does not match its check byte.\r\n\r\nThe list "
                     "of names was not saved.");
        QCOMPARE(slurp(NamesFilePath(dir.path())), Names);
        QCOMPARE(slurp(ScoresFilePath(dir.path())), Scores);
        QCOMPARE(slurp(ReviewsFilePath(dir.path())), history);
        // Adding a name alone touches no score and no history.
        QVERIFY(SaveNameChanges(fs, dir.path(), {{NameChange::Add, "Dan", ""}}));
        QCOMPARE(slurp(ReviewsFilePath(dir.path())), history);
    }

    // A write of REVIEWS.VBT that fails leaves the names, the scores and
    // the histories as they were; where taking the save back fails too,
    // the next routine to open the history finishes it.
    void failedHistoryWrite() {
        const QList<NameChange> visit = {{NameChange::Rename, "Bob", "Robert"},
                                         {NameChange::Delete, "Ann", ""}};
        QTemporaryDir dir;
        QVERIFY(prepare(dir.path(), true));
        const QByteArray history = slurp(ReviewsFilePath(dir.path()));
        RealFileSystem real;
        FaultFileSystem fs(real);
        fs.failCalls = {"write " + ReviewsFilePath(dir.path())};
        const FileResult<SavedNames> saved = SaveNameChanges(fs, dir.path(), visit);
        QVERIFY(!saved);
        QVERIFY2(
            saved.error().message.contains(QDir::toNativeSeparators(ReviewsFilePath(dir.path()))),
            qPrintable(saved.error().message));
        QVERIFY(saved.error().message.endsWith("The list of names was not saved."));
        QCOMPARE(slurp(NamesFilePath(dir.path())), Names);
        QCOMPARE(slurp(ScoresFilePath(dir.path())), Scores);
        QCOMPARE(slurp(ReviewsFilePath(dir.path())), history);
        QVERIFY(!QFile::exists(IntentPath(dir.path())));

        // The intent stays where it cannot be removed either.
        fs.failCalls.append("remove " + IntentPath(dir.path()));
        const FileResult<SavedNames> later = SaveNameChanges(fs, dir.path(), visit);
        QVERIFY(later);
        QVERIFY(later->scoresError.contains("will be finished the next time"));
        QVERIFY(QFile::exists(IntentPath(dir.path())));
        // Reading the history finishes the save: all three files new.
        QVERIFY(ReadHardestWords(real, dir.path(), int(FirstDay.toJulianDay())));
        QVERIFY(!QFile::exists(IntentPath(dir.path())));
        QCOMPARE(studentsOf(slurp(ReviewsFilePath(dir.path()))),
                 (QStringList{ReviewDeletionMark, "Robert", "Cid", ReviewDeletionMark, "Robert"}));
        QCOMPARE(slurp(NamesFilePath(dir.path())), QByteArray("NAMES.VBTCid\x02Robert\x02"));
        QVERIFY(slurp(ScoresFilePath(dir.path())).contains(score("Robert")));
    }
};

QTEST_GUILESS_MAIN(NameHistoriesTest)
#include "NameHistoriesTest.moc"
