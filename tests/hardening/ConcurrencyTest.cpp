// Separate processes on one folder at the same time, as the computers of a
// classroom on a shared drive: every score saved is there exactly once,
// whole, whatever else runs meanwhile; every name added is there, sorted,
// once.

#include "Scenarios.h"

#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

using namespace vb;
using namespace vb::test;

namespace {

QString tagOf(int i) {
    return QStringLiteral("%1").arg(i, 2, 10, QChar('0'));
}

// Starts a driver for each argument list, lets them all go at once and waits
// for them; the outputs of those that failed.
QStringList runAtOnce(const QString& folder, const QList<QStringList>& runs) {
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList& args : runs) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QStringLiteral(CLASSROOM_DRIVER), args);
        processes.push_back(std::move(p));
    }
    for (auto& p : processes)
        p->waitForStarted();
    put(QDir(folder).filePath("GO"), QByteArray());
    QStringList failures;
    for (auto& p : processes) {
        if (!p->waitForFinished(120000))
            p->kill();
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            failures << p->arguments().join(' ') + ": " + QString::fromLocal8Bit(p->readAll());
    }
    return failures;
}

} // namespace

class ConcurrencyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // N processes save M scores each into one scores file at once; with
    // `changes`, one process marks the scores of student W01 deleted and
    // another gives the scores of W02 the name R02, again and again, in
    // between.
    void scoresSavedAtOnce_data() {
        QTest::addColumn<int>("processes");
        QTest::addColumn<int>("scores");
        QTest::addColumn<bool>("changes");
        QTest::newRow("4 processes") << 4 << 60 << false;
        QTest::newRow("16 processes") << 16 << 15 << false;
        QTest::newRow("4 processes, marks and renames between") << 4 << 40 << true;
        QTest::newRow("16 processes, marks and renames between") << 16 << 12 << true;
    }
    void scoresSavedAtOnce() {
        QFETCH(int, processes);
        QFETCH(int, scores);
        QFETCH(bool, changes);
        QTemporaryDir dir;
        QList<QStringList> runs;
        for (int i = 0; i < processes; ++i)
            runs << QStringList{"append", dir.path(), tagOf(i), QString::number(scores)};
        if (changes) {
            runs << QStringList{"mark", dir.path(), tagOf(1), QString::number(scores / 2)};
            runs << QStringList{"rename", dir.path(), tagOf(2), QString::number(scores / 2)};
        }
        const QStringList failures = runAtOnce(dir.path(), runs);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));

        // Exactly N x M whole records: none lost, none torn, none twice.
        const QByteArray file = slurp(ScoresFilePath(dir.path()));
        QVERIFY(file.startsWith(ScoresHeader));
        QCOMPARE(file.size(), ScoresHeaderSize + qsizetype(processes) * scores * ScoreRecordSize);
        QHash<QString, QSet<qint64>> seen;
        const QList<ScoreRecord> records = ParseScoreRecords(file);
        for (qsizetype k = 0; k < records.size(); ++k) {
            const ScoreRecord& r = records[k];
            const QString where = QStringLiteral("record %1").arg(k);
            QVERIFY2(file.at(ScoresHeaderSize + (k + 1) * ScoreRecordSize - 1) == NameEnd,
                     qPrintable(where));
            QCOMPARE(r.RecordDate, QString("03/15/96"));
            QCOMPARE(r.RecordCode, QString("NMSE"));
            QCOMPARE(r.RecordWrong, 0);
            const QString tag = r.RecordLibrary.trimmed().mid(1);
            QVERIFY2(r.RecordLibrary.startsWith('P') && tag.toInt() < processes,
                     qPrintable(where + ": " + r.RecordLibrary));
            QStringList names{"W" + tag};
            if (changes && tag == tagOf(1))
                names << DeletionMark().trimmed();
            if (changes && tag == tagOf(2))
                names << "R" + tag;
            QVERIFY2(names.contains(r.RecordName.trimmed()),
                     qPrintable(where + ": " + r.RecordName));
            QVERIFY2(!seen[tag].contains(r.RecordCorrect), qPrintable(where + ": twice"));
            seen[tag].insert(r.RecordCorrect);
        }
        QCOMPARE(seen.size(), processes);
        for (const QSet<qint64>& numbers : seen)
            QCOMPARE(numbers.size(), scores);
    }

    // The same for the word history: N processes append M tests of three
    // answers each; with `changes` one marks W01's records deleted and one
    // renames W02's to R02 meanwhile. Every test is there once, its three
    // answers side by side, every record sound.
    void reviewsAppendedAtOnce_data() {
        QTest::addColumn<int>("processes");
        QTest::addColumn<int>("tests");
        QTest::addColumn<bool>("changes");
        QTest::newRow("4 processes") << 4 << 40 << false;
        QTest::newRow("16 processes") << 16 << 10 << false;
        QTest::newRow("4 processes, marks and renames between") << 4 << 30 << true;
    }
    void reviewsAppendedAtOnce() {
        QFETCH(int, processes);
        QFETCH(int, tests);
        QFETCH(bool, changes);
        QTemporaryDir dir;
        QVERIFY(put(ReviewsFilePath(dir.path()), ReviewsHeaderBytes(90)));
        QList<QStringList> runs;
        for (int i = 0; i < processes; ++i)
            runs << QStringList{"reviews", dir.path(), tagOf(i), QString::number(tests)};
        if (changes) {
            runs << QStringList{"review-mark", dir.path(), tagOf(1), QString::number(tests / 2)};
            runs << QStringList{"review-rename", dir.path(), tagOf(2), QString::number(tests / 2)};
        }
        const QStringList failures = runAtOnce(dir.path(), runs);
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));

        const QByteArray file = slurp(ReviewsFilePath(dir.path()));
        QCOMPARE(file.left(ReviewsHeaderSize), ReviewsHeaderBytes(90));
        QCOMPARE(file.size(),
                 ReviewsHeaderSize + qsizetype(processes) * tests * 3 * ReviewRecordSize);
        QHash<QString, QSet<QString>> seen;
        for (qsizetype at = ReviewsHeaderSize; at < file.size(); at += 3 * ReviewRecordSize) {
            const QString where = QStringLiteral("byte %1").arg(at);
            QString tag;
            QString test;
            for (int k = 0; k < 3; ++k) {
                const std::optional<ReviewRecord> r =
                    ParseReviewRecord(file.constData() + at + k * ReviewRecordSize);
                QVERIFY2(r, qPrintable(where + ": not sound"));
                QVERIFY2(r->Library.startsWith('P'), qPrintable(where));
                const QString word = r->Word.section(' ', 0, 0);
                QCOMPARE(r->Word.section(' ', 1), QStringLiteral("a%1").arg(k));
                if (k == 0) {
                    tag = r->Library.mid(1);
                    test = word;
                }
                // A test's answers lie together.
                QCOMPARE(r->Library.mid(1), tag);
                QCOMPARE(word, test);
                QStringList names{"W" + tag};
                if (changes && tag == tagOf(1))
                    names << ReviewDeletionMark;
                if (changes && tag == tagOf(2))
                    names << "R" + tag;
                QVERIFY2(names.contains(r->Student), qPrintable(where + ": " + r->Student));
            }
            QVERIFY2(!seen[tag].contains(test), qPrintable(where + ": twice"));
            seen[tag].insert(test);
        }
        QCOMPARE(seen.size(), processes);
        for (const QSet<QString>& numbers : seen)
            QCOMPARE(numbers.size(), tests);
    }

    // Two computers add names through StudentNameDialog's add path at once: every
    // name is there once, in the list's sorted order, with the names that
    // were there before.
    void namesAddedAtOnce_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("different names") << "Ann"
                                         << "bob";
        QTest::newRow("the same names") << "Cid"
                                        << "CID";
    }
    void namesAddedAtOnce() {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const int count = 15;
        QTemporaryDir dir;
        QVERIFY(put(NamesFilePath(dir.path()), "NAMES.VBTZed\x02"));
        const QStringList failures =
            runAtOnce(dir.path(), {{"names", dir.path(), first, QString::number(count)},
                                   {"names", dir.path(), second, QString::number(count)}});
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join('\n')));

        const QStringList names = ParseStudentNames(slurp(NamesFilePath(dir.path())));
        QStringList expected{"Zed"};
        for (int i = 1; i <= count; ++i) {
            const QString number = QStringLiteral("%1").arg(i, 2, 10, QChar('0'));
            expected << first + number;
            if (second.compare(first, Qt::CaseInsensitive) != 0)
                expected << second + number;
        }
        QCOMPARE(names.size(), expected.size());
        QSet<QString> unique;
        for (const QString& name : names)
            unique.insert(name.toUpper());
        QCOMPARE(unique.size(), names.size());
        for (const QString& name : expected)
            QVERIFY2(FindDuplicateName(names, name) >= 0, qPrintable(name));
        for (qsizetype i = 1; i < names.size(); ++i)
            QVERIFY2(QString::compare(names[i - 1], names[i], Qt::CaseInsensitive) < 0,
                     qPrintable(names.join(',')));
    }
};

QTEST_GUILESS_MAIN(ConcurrencyTest)
#include "ConcurrencyTest.moc"
