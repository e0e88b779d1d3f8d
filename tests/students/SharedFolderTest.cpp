// The student windows on a folder that other computers share: a file held
// by another process (a classroom_driver holding its lock), a file system
// without locks, things that are not files where the names and scores files
// belong, and a folder that goes away while the program runs.

#include "FakeShell.h"
#include "FaultFileSystem.h"
#include "NotAFile.h"
#include "ReviewsHistory.h"
#include "ScriptedPlatform.h"
#include "StudentDialogs.h"
#include "TestFiles.h"
#include "WidgetTest.h"
#include "base/AppContext.h"
#include "base/AppState.h"
#include "practice/Session.h"
#include "students/NamesEditorWindow.h"
#include "students/ScoreReport.h"
#include "students/ScoresFile.h"
#include "students/StudentCommands.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>

using namespace vb;
using namespace vb::test;

namespace {

const QByteArray Names("NAMES.VBTAnn\x02"
                       "Bob\x02");
const QByteArray Scores = QByteArray("SCORES.VBT") + QByteArray("Bob").leftJustified(30) +
                          "03/15/96SPANISH NMSE7  3  \x02";

// Another computer: a process that holds the lock of one file until told to
// let go.
class Holder {
public:
    ~Holder() { release(); }
    bool hold(const QString& folder, const QString& file) {
        process_.start(QStringLiteral(CLASSROOM_DRIVER), {"hold", folder, file, "0"});
        return process_.waitForReadyRead(30000) && process_.readLine() == "locked\n";
    }
    void release() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.write("\n");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000))
            process_.kill();
    }

private:
    QProcess process_;
};

} // namespace

class SharedFolderTest : public QObject, private StudentWindowsFixture {
    Q_OBJECT

    std::unique_ptr<RealFileSystem> files;
    SessionResult testScore() const {
        SessionResult result;
        result.score = MakeScoreRecord(QString(), platform->date, "SPANISH", "NMSE", 7, 3);
        return result;
    }
    // A fill-in test of three Spanish nouns answered right, wrong, right.
    SessionResult answeredTest() const {
        const std::vector<WordPair> words{
            {"the house", "la casa"}, {"the dog", "el perro"}, {"the table", "la mesa"}};
        SessionInfo info{"Noun Quiz",
                         "SPANISH",
                         "Spanish",
                         Category::Nouns,
                         Direction::EnglishToForeign,
                         SessionMode::FillInTheBlank};
        Session session(
            info, WordItems(words, "Spanish", Category::Nouns, Direction::EnglishToForeign), {});
        for (bool right : {true, false, true})
            session.answer(AnswerVerdict{right, {}});
        return session.result(platform->date);
    }
    // The texts of the messages shown, in order.
    QStringList messageTexts() const {
        QStringList texts;
        for (const RecordedMessage& m : platform->messages)
            texts << m.text;
        return texts;
    }
    // Picks Ann in StudentNameDialog, and with `then` does more first.
    void chooseAnn(std::function<void(QDialog&)> then = {}) {
        platform->dialogScripts.append([then](QDialog& d) {
            if (then)
                then(d);
            selectName(&d, "Ann");
            clickNamed(&d, "cmdSelect");
            return d.result();
        });
    }

private Q_SLOTS:
    void init() {
        setUp();
        platform->date = QDate(1996, 3, 15);
        // Another computer's lock is waited for a fifth of a second, not ten.
        files = std::make_unique<RealFileSystem>();
        files->setLockWait(std::chrono::milliseconds(200));
        platform->fileSystem = files.get();
        QVERIFY(put(NamesFilePath(folder()), Names));
        QVERIFY(put(ScoresFilePath(folder()), Scores));
    }
    void cleanup() {
        tearDown();
        files.reset(); // after the platform that uses it
    }

    // The score waits while another computer holds SCORES.VBT; the user is
    // asked, Retry waits again, and once the file is free the score is
    // saved.
    void scoreSavedOnRetryOnceFree() {
        Holder other;
        QVERIFY(other.hold(folder(), "SCORES.VBT"));
        platform->answers = {MsgAnswer::Yes, MsgAnswer::Retry, MsgAnswer::Retry};
        chooseAnn();
        int asked = 0;
        platform->onMessage = [&](const RecordedMessage& m) {
            if (m.buttons == MsgButtons::RetryCancel && ++asked == 2)
                other.release();
        };
        OfferToSaveScore(*ctx, testScore());
        QCOMPARE(asked, 2);
        const QString inUse = "SCORES.VBT is in use on another computer. Try again in a moment.";
        QCOMPARE(messageTexts(),
                 (QStringList{"Do You wish to save this test score?", inUse, inUse}));
        QCOMPARE(platform->messages[1].title, QString("Save Test Score"));
        QCOMPARE(platform->messages[1].icon, MsgIcon::Exclamation);
        QCOMPARE(platform->messages[1].buttons, MsgButtons::RetryCancel);
        const QList<ScoreRecord> records = ParseScoreRecords(slurp(ScoresFilePath(folder())));
        QCOMPARE(records.size(), 2);
        QCOMPARE(records[1].RecordName.trimmed(), QString("Ann"));
        QVERIFY(!platform->busy);
    }

    // Cancel while another computer holds the file: nothing already saved
    // is lost, nothing changes, and the user is told what was not saved.
    void cancelWhileHeld_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("told"); // the message after Cancel; empty: none
        QTest::newRow("save score") << "save score"
                                    << "SCORES.VBT"
                                    << "The test score was not saved. Please write it down:\r\n\r\n"
                                       "Student: Ann\r\nDate: 03/15/96\r\nLibrary: SPANISH\r\n"
                                       "Test: Nouns (NMSE)\r\nRight answers: 7\r\nWrong answers: 3";
        QTest::newRow("add a name") << "add name"
                                    << "NAMES.VBT"
                                    << "The name Dan was not added.";
        QTest::newRow("names editor") << "names editor"
                                      << "SCORES.VBT"
                                      << "The list of names was not saved. Your changes are still "
                                         "in the list: Save again in a moment.";
        QTest::newRow("scores window") << "scores window"
                                       << "SCORES.VBT"
                                       << "";
        QTest::newRow("top ten") << "top ten"
                                 << "NAMES.VBT"
                                 << "";
    }
    void cancelWhileHeld() {
        QFETCH(QString, command);
        QFETCH(QString, held);
        QFETCH(QString, told);
        Holder other;
        QStringList listAfter;
        if (command == "save score") {
            QVERIFY(other.hold(folder(), held));
            platform->answers = {MsgAnswer::Yes, MsgAnswer::Cancel};
            chooseAnn();
            OfferToSaveScore(*ctx, testScore());
        } else if (command == "add name") {
            platform->answers = {MsgAnswer::Yes, MsgAnswer::Cancel};
            platform->dialogScripts.append([&](QDialog& d) {
                // The list was read; then another computer takes the file.
                if (other.hold(folder(), held)) {
                    clickNamed(&d, "cmdAdd");
                    typeName(&d, "Dan");
                }
                listAfter = listTexts(&d);
                clickNamed(&d, "cmdExit");
                return d.result();
            });
            OfferToSaveScore(*ctx, testScore());
            QCOMPARE(listAfter, (QStringList{"Ann", "Bob"}));
        } else if (command == "names editor") {
            OpenNamesEditor(*ctx);
            QPointer<NamesEditorWindow> editor = openEditor(shell.get());
            QVERIFY(editor);
            QVERIFY(other.hold(folder(), held));
            platform->answers = {MsgAnswer::Cancel};
            QVERIFY(selectName(editor, "Ann"));
            QVERIFY(clickNamed(editor, "cmdDelete"));
            QVERIFY(clickNamed(editor, "cmdQuit"));
            QVERIFY(editor && editor->isVisible());
            QCOMPARE(listTexts(editor), QStringList{"Bob"});
        } else if (command == "scores window") {
            QVERIFY(other.hold(folder(), held));
            platform->answers = {MsgAnswer::Cancel};
            platform->dialogScripts.append([](QDialog& d) {
                selectName(&d, "Ann");
                clickNamed(&d, "cmdSelect");
                return d.result();
            });
            ViewTestScores(*ctx);
            QVERIFY(shell->workspace()->subWindowList().isEmpty());
        } else {
            QVERIFY(other.hold(folder(), held));
            platform->answers = {MsgAnswer::Cancel};
            ShowTopTen(*ctx);
            QVERIFY(!platform->modalDialogs.contains("frmTopTen"));
        }
        const QString inUse = held + " is in use on another computer. Try again in a moment.";
        QStringList texts = messageTexts();
        if (command == "save score" || command == "add name")
            QCOMPARE(texts.takeFirst(), QString("Do You wish to save this test score?"));
        QCOMPARE(texts.value(0), inUse);
        QCOMPARE(texts.value(1), told);
        QCOMPARE(texts.size(), told.isEmpty() ? 1 : 2);
        QCOMPARE(platform->unscriptedQuestions, 0);
        QVERIFY(!platform->busy);
        other.release();
        QCOMPARE(slurp(NamesFilePath(folder())), Names);
        QCOMPARE(slurp(ScoresFilePath(folder())), Scores);
    }

    // A file system that refuses locks: the program works without them and
    // says so once in the run.
    void refusedLocksSaidOnce() {
        FaultFileSystem fs(*files);
        fs.locksUnsupported = true;
        platform->fileSystem = &fs;
        for (int run = 0; run < 2; ++run) {
            platform->answers = {MsgAnswer::Yes};
            chooseAnn();
            OfferToSaveScore(*ctx, testScore());
        }
        ShowTopTen(*ctx);
        QCOMPARE(ParseScoreRecords(slurp(ScoresFilePath(folder()))).size(), 3);
        int notices = 0;
        for (const RecordedMessage& m : platform->messages) {
            if (m.title == "Shared Folder") {
                ++notices;
                QCOMPARE(m.icon, MsgIcon::Information);
                QVERIFY(m.text.contains("does not support file locks"));
            }
        }
        QCOMPARE(notices, 1);
    }

    // Not a file where NAMES.VBT or SCORES.VBT belongs: every command
    // refuses at once with a message naming the file and what it is, and
    // nothing changes.
    void notAFileRefused_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        const QMap<QString, QString> reasons{
            {"named pipe", "it is a named pipe (FIFO), not a file"},
            {"socket", "it is a socket, not a file"},
            {"folder", "it is a folder, not a file"}};
        for (auto kind = reasons.cbegin(); kind != reasons.cend(); ++kind)
            for (const char* file : {"NAMES.VBT", "SCORES.VBT"})
                QTest::addRow("%s as %s", qPrintable(kind.key()), file)
                    << kind.key() << file << kind.value();
    }
    void notAFileRefused() {
        QFETCH(QString, kind);
        QFETCH(QString, file);
        QFETCH(QString, reason);
        const QString path = QDir(folder()).filePath(file);
        QVERIFY(QFile::remove(path));
        QVERIFY(makeNotAFile(kind, path));
        platform->answers = {MsgAnswer::Yes};
        chooseAnn();
        OfferToSaveScore(*ctx, testScore());
        chooseAnn();
        ViewTestScores(*ctx);
        OpenNamesEditor(*ctx);
        ShowTopTen(*ctx);
        QStringList texts = messageTexts();
        QCOMPARE(texts.takeFirst(), QString("Do You wish to save this test score?"));
        // Each command says it once: saving a score and the scores window
        // after the names could be read, the names editor and the top ten
        // when the names file or the scores file is what stops them.
        QVERIFY(texts.size() >= 2);
        for (const QString& text : texts)
            QVERIFY2(text.contains(QDir::toNativeSeparators(path) + ": " + reason),
                     qPrintable(text));
        QVERIFY(shell->workspace()->subWindowList().isEmpty());
        QVERIFY(!QFileInfo(path).isFile());
        const QString other =
            file == "NAMES.VBT" ? ScoresFilePath(folder()) : NamesFilePath(folder());
        QCOMPARE(slurp(other), file == "NAMES.VBT" ? Scores : Names);
    }

    // The shared folder goes away while the program runs (the server is
    // unreachable, the drive unmounted): each command says which file it
    // could not reach and why.
    void folderGoneWhileRunning() {
        OpenNamesEditor(*ctx);
        QPointer<NamesEditorWindow> editor = openEditor(shell.get());
        QVERIFY(editor);
        QVERIFY(selectName(editor, "Ann"));
        QVERIFY(clickNamed(editor, "cmdDelete"));
        QVERIFY(QDir(folder()).removeRecursively());

        QVERIFY(clickNamed(editor, "cmdQuit"));
        QVERIFY(editor && editor->isVisible()); // the changes stay for another try
        platform->answers = {MsgAnswer::Yes};
        OfferToSaveScore(*ctx, testScore());
        ShowTopTen(*ctx);
        ViewTestScores(*ctx);
        QStringList texts = messageTexts();
        QCOMPARE(texts.size(), 5);
        QCOMPARE(texts.takeAt(1), QString("Do You wish to save this test score?"));
        const QString names = QDir::toNativeSeparators(NamesFilePath(folder()));
        for (const QString& text : texts)
            QVERIFY2(text.contains("Could not create " + names + ": No such file or directory"),
                     qPrintable(text));
        QVERIFY(platform->modalDialogs.isEmpty());
        QVERIFY(!QFileInfo::exists(folder()));
        QVERIFY(clickNamed(editor, "cmdExit"));
    }

    // With a word history kept in the folder, a saved score brings its
    // test's answers; a history that cannot take them is said, and the score
    // stays. Without one nothing is made.
    void historyKeptWithScore_data() {
        QTest::addColumn<QString>("history"); // none, kept, damaged, held, score held
        QTest::addColumn<QString>("told");    // the message after the question; empty: none
        QTest::addColumn<bool>("scoreSaved");
        QTest::addColumn<QString>("grades"); // of the records after the save
        const QString notSaved = "The word history of this test was not saved: ";
        QTest::newRow("no history kept") << "none"
                                         << "" << true << "";
        QTest::newRow("kept") << "kept"
                              << "" << true << "313";
        QTest::newRow("damaged") << "damaged" << notSaved + "%1 is not a word history file." << true
                                 << "";
        QTest::newRow("held by another computer, Cancel")
            << "held" << notSaved + "%1 was in use on another computer." << true << "";
        QTest::newRow("score not saved: no history either") << "score held"
                                                            << "" << false << "";
    }
    void historyKeptWithScore() {
        QFETCH(QString, history);
        QFETCH(QString, told);
        QFETCH(bool, scoreSaved);
        QFETCH(QString, grades);
        const QString reviews = ReviewsFilePath(folder());
        if (history == "damaged")
            QVERIFY(put(reviews, "REVIEWS.VBX" + ReviewsHeaderBytes(90).mid(11)));
        else if (history != "none")
            QVERIFY(put(reviews, historyFile({})));
        const QByteArray before = slurp(reviews);
        Holder other;
        if (history == "held" || history == "score held")
            QVERIFY(other.hold(folder(), history == "held" ? "REVIEWS.VBT" : "SCORES.VBT"));
        platform->answers = {MsgAnswer::Yes, MsgAnswer::Cancel};
        platform->seconds = 9 * 3600 + 41 * 60 + 30;
        chooseAnn();

        OfferToSaveScore(*ctx, answeredTest());

        QStringList texts = messageTexts().mid(1);
        texts.removeAll("REVIEWS.VBT is in use on another computer. Try again in a moment.");
        texts.removeAll("SCORES.VBT is in use on another computer. Try again in a moment.");
        if (history == "score held")
            texts = texts.mid(1); // what was not saved, as without a history
        QCOMPARE(texts, told.isEmpty() ? QStringList()
                                       : QStringList{told.arg(QDir::toNativeSeparators(reviews))});
        if (!told.isEmpty()) {
            QCOMPARE(platform->messages.last().title, QString("Save Test Score"));
            QCOMPARE(platform->messages.last().icon, MsgIcon::Exclamation);
        }
        QCOMPARE(ParseScoreRecords(slurp(ScoresFilePath(folder()))).size(), scoreSaved ? 2 : 1);
        if (history == "none") {
            QVERIFY(!QFile::exists(reviews));
            return;
        }
        const QByteArray after = slurp(reviews);
        if (grades.isEmpty()) {
            QCOMPARE(after, before);
            return;
        }
        QCOMPARE(after.left(ReviewsHeaderSize), before);
        QCOMPARE(after.size(), ReviewsHeaderSize + 3 * ReviewRecordSize);
        QString seen;
        for (int i = 0; i < 3; ++i) {
            const std::optional<ReviewRecord> r =
                ParseReviewRecord(after.constData() + ReviewsHeaderSize + i * ReviewRecordSize);
            QVERIFY(r);
            seen += QString::number(static_cast<int>(r->grade));
            QCOMPARE(r->Student, QString("Ann"));
            QCOMPARE(r->Library, QString("SPANISH"));
            QCOMPARE(r->Mode, FillInTheBlankMode);
            QCOMPARE(r->Day, platform->date.toJulianDay());
            QCOMPARE(r->Minute, 9 * 60 + 41);
        }
        QCOMPARE(seen, grades);
    }

    // A full disk while the answers are written: the history is as it was,
    // the score saved, and the user told.
    void historyWriteFailsScoreStays() {
        QVERIFY(put(ReviewsFilePath(folder()),
                    historyFile({answer("Bob", "la casa", 0, Grade::Good)})));
        const QByteArray before = slurp(ReviewsFilePath(folder()));
        FaultFileSystem faulty(*files);
        faulty.failCalls = {"write " + ReviewsFilePath(folder())};
        platform->fileSystem = &faulty;
        platform->answers = {MsgAnswer::Yes};
        chooseAnn();

        OfferToSaveScore(*ctx, answeredTest());

        platform->fileSystem = files.get();
        QCOMPARE(slurp(ReviewsFilePath(folder())), before);
        QCOMPARE(ParseScoreRecords(slurp(ScoresFilePath(folder()))).size(), 2);
        QCOMPARE(messageTexts().size(), 2);
        QVERIFY2(messageTexts()[1].startsWith("The word history of this test was not saved: "),
                 qPrintable(messageTexts()[1]));
    }
};

QTEST_MAIN(SharedFolderTest)
#include "SharedFolderTest.moc"
