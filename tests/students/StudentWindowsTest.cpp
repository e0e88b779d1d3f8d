/*
 * Runs the student commands (saving a test score, viewing scores, editing names, the top ten) on
 * files in a scratch folder and compares those files byte for byte. A test writes its starting
 * files, queues message answers and dialog scripts on platform, calls the command, then checks the
 * recorded messages, the shell's windows and the files. The queues must be filled before the
 * command is called, because a modal dialog runs its script inside that call. The names editor is
 * not modal, so its tests work its buttons after the command has returned.
 */
#include "FakeShell.h"
#include "FaultFileSystem.h"
#include "ScriptedPlatform.h"
#include "StudentDialogs.h"
#include "TestFiles.h"
#include "WidgetTest.h"
#include "base/AppContext.h"
#include "base/AppState.h"
#include "practice/Session.h"
#include "students/NamesEditorWindow.h"
#include "students/ScoresFile.h"
#include "students/StudentCommands.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

// Builds the expected or starting bytes of a names file: the header, then each name closed by byte
// 2. An empty list gives the bare header.
QByteArray namesFile(const QStringList& names) {
    QByteArray file("NAMES.VBT");
    for (const QString& n : names)
        file += n.toLatin1() + '\x02';
    return file;
}

// The default counts, the date and the two codes match testScore(), so record("Ann") is exactly
// what saving that score for Ann must append.
QByteArray record(const QByteArray& name, int correct = 7, int wrong = 3) {
    return scoreRecord(name, "03/15/96", "SPANISH", "NMSE", correct, wrong);
}

// Records follow the 10-byte header with nothing between them, in the order given; the order
// matters because namesOfRecords() reports names by position.
QByteArray scoresFile(const QList<QByteArray>& names) {
    QByteArray file("SCORES.VBT");
    for (const QByteArray& n : names)
        file += record(n);
    return file;
}

// The name fields of a scores file's records, blanks removed.
QStringList namesOfRecords(const QByteArray& file) {
    QStringList names;
    // Starts behind the 10-byte header and steps by the record length of 57, of which the name
    // takes the first 30 bytes. Five records make 10 + 5 * 57 = 295 bytes; the last starts at 238
    // and just fits. An incomplete record at the end is left out.
    for (qsizetype at = 10; at + 57 <= file.size(); at += 57)
        names.append(QString::fromLatin1(file.mid(at, 30)).trimmed());
    return names;
}

// Returns an empty string when nothing is selected, which is what an empty "selected" column in
// typedNamesRefused_data() stands for.
QString selectedName(QWidget* dialog) {
    const auto items = named<QListWidget>(dialog, "List1")->selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

} // namespace

// The fixture's setUp() and tearDown() run around each test through init() and cleanup(), so
// files, queued answers and recorded messages do not carry over from one test to the next.
class StudentWindowsTest : public QObject, private StudentWindowsFixture {
    Q_OBJECT

    QString namesPath() const { return NamesFilePath(dir->path()); }
    QString scoresPath() const { return ScoresFilePath(dir->path()); }
    // The score a Spanish noun test of 7 right and 3 wrong hands on.
    SessionResult testScore() const {
        SessionResult result;
        // The name is left empty: the command has to fill it in from the student picked in the
        // dialog. The date comes from platform, which init() sets to the day that record() writes
        // as 03/15/96.
        result.score = MakeScoreRecord(QString(), platform->date, "SPANISH", "NMSE", 7, 3);
        return result;
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so every row
    // starts from a new fixture.
    void init() {
        setUp();
        // A test has just ended; the windows must leave the open library
        // alone (the test's counts live in its window's session).
        state->Library.LibraryName = "SPANISH";
        // A fixed date keeps the saved records equal to the bytes of record(), whatever day the
        // tests run.
        platform->date = QDate(1996, 3, 15);
    }
    void cleanup() { tearDown(); }

    // --- saving a score through StudentNameDialog ---

    void firstNameAddedThenScoreSaved() {
        platform->answers = {MsgAnswer::Yes};
        // QCOMPARE and QVERIFY leave the function with a plain return, which a script that returns
        // a dialog result cannot do. The script notes the number of a failed check here and the
        // test compares it with 0 afterwards; if several fail, the last one is reported.
        int failedCheck = 0;
        platform->dialogScripts.append([&](QDialog& d) {
            // An empty list; Add shows the text box and its label.
            if (!listTexts(&d).isEmpty())
                failedCheck = 1;
            clickNamed(&d, "cmdAdd");
            // isHidden() tells whether the widget itself was hidden, independent of whether the
            // dialog around it is on screen, so it suits a dialog run by a script.
            if (named<QLineEdit>(&d, "txtAdd")->isHidden() ||
                named<QLabel>(&d, "Label1")->isHidden())
                failedCheck = 2;
            typeName(&d, "Ann");
            // Written at once: the header, the name and byte 2.
            if (slurp(namesPath()) != QByteArray("NAMES.VBTAnn\x02"))
                failedCheck = 3;
            if (!named<QLineEdit>(&d, "txtAdd")->isHidden())
                failedCheck = 4;
            selectName(&d, "Ann");
            clickNamed(&d, "cmdSelect");
            return d.result();
        });
        // Asks the question, opens the dialog and runs the script before it returns, so the locals
        // the script captured by reference are still alive.
        OfferToSaveScore(*ctx, testScore());
        QCOMPARE(failedCheck, 0);
        QCOMPARE(platform->modalDialogs, QStringList{"frmGetName"});
        // Guards against a second dialog that no script was waiting for.
        QCOMPARE(platform->unscriptedDialogs, 0);
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->messages[0].text, QString("Do You wish to save this test score?"));
        QCOMPARE(platform->messages[0].title, QString("Save Test Score"));
        QCOMPARE(platform->messages[0].icon, MsgIcon::Question);
        QCOMPARE(platform->messages[0].buttons, MsgButtons::YesNo);
        // The scores file did not exist before, so the save had to write the header as well as the
        // record.
        QCOMPARE(slurp(scoresPath()), QByteArray("SCORES.VBT") + record("Ann"));
        QVERIFY(!platform->busy);
    }

    // The names file is there, so the missing dialog is due to the answer No and not to an empty
    // list. The scores file must not even be created with its header.
    void answeringNoSavesNothing() {
        QVERIFY(put(namesPath(), namesFile({"Ann"})));
        platform->answers = {MsgAnswer::No};
        OfferToSaveScore(*ctx, testScore());
        QVERIFY(platform->modalDialogs.isEmpty());
        QVERIFY(!QFile::exists(scoresPath()));
    }

    void cancelSavesNothing() {
        QVERIFY(put(namesPath(), namesFile({"Ann"})));
        platform->answers = {MsgAnswer::Yes};
        platform->dialogScripts.append([](QDialog& d) {
            // Ann is selected first to show that a selection alone saves nothing; the dialog has
            // to be left through cmdSelect.
            selectName(&d, "Ann");
            clickNamed(&d, "cmdExit");
            return d.result();
        });
        OfferToSaveScore(*ctx, testScore());
        QVERIFY(!QFile::exists(scoresPath()));
    }

    void listSortedWithoutRegardToCase() {
        // The file's order differs from the expected list, so the dialog must sort what it reads
        // instead of showing it as stored.
        QVERIFY(put(namesPath(), namesFile({"bob", "Ann", "cid"})));
        platform->answers = {MsgAnswer::Yes};
        QStringList before;
        QStringList after;
        platform->dialogScripts.append([&](QDialog& d) {
            before = listTexts(&d);
            clickNamed(&d, "cmdAdd");
            // The outer blanks are deliberate: they stay in the list entry but must not reach the
            // file.
            typeName(&d, " Bea ");
            after = listTexts(&d);
            clickNamed(&d, "cmdExit");
            return d.result();
        });
        OfferToSaveScore(*ctx, testScore());
        QCOMPARE(before, (QStringList{"Ann", "bob", "cid"}));
        QCOMPARE(after, (QStringList{" Bea ", "Ann", "bob", "cid"}));
        QCOMPARE(platform->unscriptedDialogs, 0);
        // The list shows the name as typed, its leading blank sorting first;
        // the file holds the list's order, the name without its blanks.
        QCOMPARE(slurp(namesPath()), namesFile({"Bea", "Ann", "bob", "cid"}));
    }

    // What Enter in txtAdd does with texts the list must not take.
    void typedNamesRefused_data() {
        // The first two rows are refused without a message. A duplicate empties the box and
        // selects the name already listed, while the other refusals leave the text in the box so
        // that it can be corrected.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("title"); // empty: no message
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("leftInBox");
        QTest::newRow("one character") << "A"
                                       << ""
                                       << ""
                                       << "A";
        QTest::newRow("blanks alone") << "   "
                                      << ""
                                      << ""
                                      << "   ";
        QTest::newRow("other case") << "ann"
                                    << "Duplicate Name"
                                    << "Ann"
                                    << "";
        // Blanks around the name and its case are both ignored in the comparison, so "  BOB "
        // meets the listed Bob.
        QTest::newRow("outer blanks") << "  BOB "
                                      << "Duplicate Name"
                                      << "Bob"
                                      << "";
        // One character more than the 30-byte name field of a score record can hold.
        QTest::newRow("31 characters") << QString(31, 'x') << "Name Not Accepted"
                                       << "" << QString(31, 'x');
        // The names file stores one byte per character, and Ł has no place in Windows-1252, so the
        // name could not be written without changing it.
        QTest::newRow("not Windows-1252") << u"Łukasz"_qs << "Name Not Accepted"
                                          << "" << u"Łukasz"_qs;
    }
    void typedNamesRefused() {
        QFETCH(QString, typed);
        QFETCH(QString, title);
        QFETCH(QString, selected);
        QFETCH(QString, leftInBox);
        const QByteArray before = namesFile({"Ann", "Bob"});
        QVERIFY(put(namesPath(), before));
        platform->answers = {MsgAnswer::Yes};
        QStringList after;
        QString gotSelected;
        QString box;
        // The list, selection and box are copied out while the dialog is open, because its widgets
        // cannot be relied on once the command has returned.
        platform->dialogScripts.append([&](QDialog& d) {
            clickNamed(&d, "cmdAdd");
            typeName(&d, typed);
            after = listTexts(&d);
            gotSelected = selectedName(&d);
            box = named<QLineEdit>(&d, "txtAdd")->text();
            clickNamed(&d, "cmdExit");
            return d.result();
        });
        OfferToSaveScore(*ctx, testScore());
        QCOMPARE(after, (QStringList{"Ann", "Bob"}));
        QCOMPARE(gotSelected, selected);
        QCOMPARE(box, leftInBox);
        QCOMPARE(slurp(namesPath()), before);
        // The first message is the question whether to save the score; a refusal that speaks adds
        // a second one.
        QCOMPARE(platform->messages.size(), title.isEmpty() ? 1 : 2);
        if (title == "Duplicate Name") {
            QCOMPARE(platform->messages[1].text, QString("Your name has already been added"));
            QCOMPARE(platform->messages[1].icon, MsgIcon::Information);
            QCOMPARE(platform->messages[1].buttons, MsgButtons::Ok);
        } else if (!title.isEmpty()) {
            QCOMPARE(platform->messages[1].title, title);
            QCOMPARE(platform->messages[1].icon, MsgIcon::Exclamation);
        }
    }

    void selectWithoutSelectionRefused() {
        QVERIFY(put(namesPath(), namesFile({"Ann"})));
        platform->answers = {MsgAnswer::Yes};
        bool stayedOpen = false;
        platform->dialogScripts.append([&](QDialog& d) {
            // QDialog's own results are 0 for rejected and 1 for accepted. Starting from -1 shows
            // whether cmdSelect closed the dialog: closing it would have replaced the value.
            d.setResult(-1);
            clickNamed(&d, "cmdSelect");
            stayedOpen = d.result() == -1;
            clickNamed(&d, "cmdExit");
            return d.result();
        });
        OfferToSaveScore(*ctx, testScore());
        QVERIFY(stayedOpen);
        QCOMPARE(platform->messages.size(), 2);
        QCOMPARE(platform->messages[1].text,
                 QString("You must select (highlight) a name before clicking on SAVE."));
        QCOMPARE(platform->messages[1].title, QString("No Name Selected"));
        QCOMPARE(platform->messages[1].icon, MsgIcon::Exclamation);
        QVERIFY(!QFile::exists(scoresPath()));
    }

    void failedNameWriteLeavesListAsFileHoldsIt() {
        QVERIFY(put(namesPath(), namesFile({"Ann"})));
        // The temporary file cannot be made.
        RealFileSystem real;
        // Passes calls on to the real file system except those listed in failCalls, so reading the
        // names still works and only the making of a new file fails.
        FaultFileSystem failing(real);
        failing.failCalls = {"create "};
        platform->fileSystem = &failing;
        platform->answers = {MsgAnswer::Yes};
        QStringList after;
        platform->dialogScripts.append([&](QDialog& d) {
            clickNamed(&d, "cmdAdd");
            typeName(&d, "Bob");
            after = listTexts(&d);
            clickNamed(&d, "cmdExit");
            return d.result();
        });
        OfferToSaveScore(*ctx, testScore());
        // Bob must not stay in the list after the failed write, or the user could save a score for
        // a name that the file does not hold.
        QCOMPARE(after, QStringList{"Ann"});
        QCOMPARE(slurp(namesPath()), namesFile({"Ann"}));
        QCOMPARE(platform->messages.size(), 2);
        // Only the start is compared; the reason given after the colon is left open.
        QVERIFY2(platform->messages[1].text.startsWith(
                     "Could not write " + QDir::toNativeSeparators(namesPath()) + ": "),
                 qPrintable(platform->messages[1].text));
        QCOMPARE(platform->messages[1].icon, MsgIcon::Critical);
        // The failing file system is local to this test while platform belongs to the fixture, so
        // the pointer is taken back before the object goes.
        platform->fileSystem = nullptr;
    }

    void failedSaveShown() {
        QVERIFY(put(namesPath(), namesFile({"Ann"})));
        // A folder of the same name stands where the scores file belongs, so the file cannot be
        // opened or created there. The names file is not affected, and the dialog works as usual
        // up to the save.
        QVERIFY(QDir(dir->path()).mkdir("SCORES.VBT"));
        platform->answers = {MsgAnswer::Yes};
        platform->dialogScripts.append([](QDialog& d) {
            selectName(&d, "Ann");
            clickNamed(&d, "cmdSelect");
            return d.result();
        });
        OfferToSaveScore(*ctx, testScore());
        QCOMPARE(platform->messages.size(), 2);
        QCOMPARE(platform->messages[1].title, QString("Save Test Score"));
        QVERIFY(platform->messages[1].text.contains("The test score was not saved."));
        // The busy state has to end on the failure path too.
        QVERIFY(!platform->busy);
    }

    // A data folder that cannot be used: each command says so and opens
    // nothing.
    void unusableFolderReported() {
        // An ordinary file is used as the data folder, so no path below it can be opened or
        // created.
        const QString plain = dir->filePath("plain");
        QVERIFY(put(plain, "x"));
        state->Program.DataFolder = plain;
        platform->answers = {MsgAnswer::Yes};
        OfferToSaveScore(*ctx, testScore());
        ViewTestScores(*ctx);
        OpenNamesEditor(*ctx);
        ShowTopTen(*ctx);
        QVERIFY(platform->modalDialogs.isEmpty());
        QVERIFY(!openEditor(shell.get()));
        // One question from OfferToSaveScore() and one error from each of the four commands; the
        // loop below starts at 1 to pass over the question.
        QCOMPARE(platform->messages.size(), 5);
        for (int i = 1; i < 5; ++i) {
            QVERIFY2(platform->messages[i].text.contains("NAMES.VBT"),
                     qPrintable(platform->messages[i].text));
            QCOMPARE(platform->messages[i].icon, MsgIcon::Critical);
        }
        QCOMPARE(slurp(plain), QByteArray("x"));
    }

    // --- the scores window ---

    void scoresWindowListsTheStudentsScores() {
        QVERIFY(put(namesPath(), namesFile({"Ann", "Bob"})));
        // The records of Bob and ann and the one marked "D E L" must not show up for Ann. The
        // match here respects case, unlike the names editor, where deleting Ann also marks ann and
        // ANN.
        QByteArray scores = scoresFile({"Ann", "Bob", "ann", "D E L"});
        scores += record("Ann", 100, 0);
        QVERIFY(put(scoresPath(), scores));
        QStringList names;
        QString addVisible;
        QString caption;
        platform->dialogScripts.append([&](QDialog& d) {
            // The dialog is the one used for saving a score, but here it offers no Add button and
            // its cmdSelect reads &OK.
            addVisible = named<QPushButton>(&d, "cmdAdd")->isHidden() ? "hidden" : "shown";
            caption = named<QPushButton>(&d, "cmdSelect")->text();
            selectName(&d, "Ann");
            clickNamed(&d, "cmdSelect");
            return d.result();
        });
        ViewTestScores(*ctx);
        QCOMPARE(addVisible, QString("hidden"));
        QCOMPARE(caption, QString("&OK"));
        QVERIFY(platform->messages.isEmpty());
        const auto subs = shell->workspace()->subWindowList();
        QCOMPARE(subs.size(), 1);
        QWidget* window = subs[0]->widget();
        QCOMPARE(window->objectName(), QString("frmForm4"));
        QCOMPARE(window->windowTitle(), QString("Test Scores"));
        QVERIFY(subs[0]->isMaximized());
        QCOMPARE(named<QLabel>(window, "Label1")->text(), QString("Ann"));
        QCOMPARE(listTexts(window),
                 (QStringList{" 03/15/96  SPANISH   Nouns         7       3       70%",
                              " 03/15/96  SPANISH   Nouns       100       0      100%"}));
        // The sums cover Ann's two records: 7 + 100 = 107 right and 3 + 0 = 3 wrong, so 107 of
        // 110, or 97.27, shown as 97%. The rating takes off two points for each wrong answer: 107
        // - 2 * 3 = 101.
        QCOMPARE(named<QLabel>(window, "Label8")->text(),
                 QString("Totals:   107  of   110  or  97%.   Rating:   101"));
        for (const char* head : {"Label2", "Label3", "Label7", "Label4", "Label5", "Label6"})
            QVERIFY(named<QLabel>(window, head));
        // The menus stay disabled as long as the scores window is open and must come back when it
        // closes.
        QVERIFY(shell->allMenusDisabled());
        // Nothing of the test state changes.
        QCOMPARE(state->Library.LibraryName, QString("SPANISH"));

        QVERIFY(clickNamed(window, "cmdQuit"));
        // The closed window is deleted later, not within the click, so pending deletions are
        // carried out before the shell is checked.
        flushDeletes();
        QVERIFY(shell->allMenusEnabled());
        QVERIFY(shell->workspace()->subWindowList().isEmpty());
        QCOMPARE(slurp(scoresPath()), scores);
    }

    // A scores file with records opens the window even if none belong to the chosen student; the
    // list and the totals line are then empty. Without a record in the file no window opens, see
    // noScoresWindowWithoutRecords().
    void scoresWindowOfStudentWithoutScores() {
        QVERIFY(put(namesPath(), namesFile({"Ann", "Cid"})));
        QVERIFY(put(scoresPath(), scoresFile({"Ann"})));
        platform->dialogScripts.append([](QDialog& d) {
            selectName(&d, "Cid");
            clickNamed(&d, "cmdSelect");
            return d.result();
        });
        ViewTestScores(*ctx);
        const auto subs = shell->workspace()->subWindowList();
        QCOMPARE(subs.size(), 1);
        QVERIFY(listTexts(subs[0]->widget()).isEmpty());
        QCOMPARE(named<QLabel>(subs[0]->widget(), "Label8")->text(), QString());
    }

    void noScoresWindowWithoutRecords_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // Viewing creates or repairs the file: a missing one, or one shorter than the 10-byte
        // header such as "SCO", ends up as the bare header.
        QTest::newRow("no scores file") << QByteArray() << QByteArray("SCORES.VBT");
        QTest::newRow("short file") << QByteArray("SCO") << QByteArray("SCORES.VBT");
        QTest::newRow("header alone") << QByteArray("SCORES.VBT") << QByteArray("SCORES.VBT");
    }
    void noScoresWindowWithoutRecords() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QVERIFY(put(namesPath(), namesFile({"Ann"})));
        // An empty "before" column means that there is no file, not a file of zero bytes.
        if (!before.isEmpty())
            QVERIFY(put(scoresPath(), before));
        platform->dialogScripts.append([](QDialog& d) {
            selectName(&d, "Ann");
            clickNamed(&d, "cmdSelect");
            return d.result();
        });
        ViewTestScores(*ctx);
        QVERIFY(shell->workspace()->subWindowList().isEmpty());
        QVERIFY(platform->messages.isEmpty());
        QVERIFY(shell->allMenusEnabled());
        QCOMPARE(slurp(scoresPath()), after);
    }

    void scoresCancelledDoesNothing() {
        QVERIFY(put(namesPath(), namesFile({"Ann"})));
        ViewTestScores(*ctx); // the unscripted dialog is cancelled
        QCOMPARE(platform->modalDialogs, QStringList{"frmGetName"});
        // The scores file is not touched until a name has been chosen; choosing one would have
        // created it with its header.
        QVERIFY(!QFile::exists(scoresPath()));
        QVERIFY(shell->workspace()->subWindowList().isEmpty());
    }

    // --- the names editor ---

    // Each row works the editor with a few steps: "select X", "delete X",
    // "edit X", "type X" (then Enter), "save", "cancel".
    void namesEditor_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QByteArray>("names");
        QTest::addColumn<QStringList>("recordNames");
        QTest::addColumn<QStringList>("titles");
        // Names the file lists besides Cid, Ann and Bob.
        QTest::addColumn<QStringList>("alsoListed");
        // The name fields as they stand before the visit, in file order; a row that expects this
        // list expects no record to change.
        const QStringList all{"Ann", "Bob", "ANN", "Cid", "ann"};
        QTest::newRow("save writes the sorted list")
            << QStringList{"save"} << namesFile({"Ann", "Bob", "Cid"}) << all << QStringList{}
            << QStringList{};
        // Records are marked in place by overwriting the name with "D E L". None is removed, so
        // five names are still expected and their positions do not shift.
        QTest::newRow("delete Ann marks ann, ANN and Ann")
            << QStringList{"delete Ann", "save"} << namesFile({"Bob", "Cid"})
            << QStringList{"D E L", "Bob", "D E L", "Cid", "D E L"} << QStringList{}
            << QStringList{};
        // Every name deleted in the visit has its scores marked.
        QTest::newRow("delete Ann then Bob, both marked")
            << QStringList{"delete Ann", "delete Bob", "save"} << namesFile({"Cid"})
            << QStringList{"D E L", "D E L", "D E L", "Cid", "D E L"} << QStringList{}
            << QStringList{};
        // Deleted and added again in the same visit: the scores stay.
        QTest::newRow("delete and add again")
            << QStringList{"delete Ann", "type Ann", "save"} << namesFile({"Ann", "Bob", "Cid"})
            << QStringList{"Ann", "Bob", "Ann", "Cid", "Ann"} << QStringList{} << QStringList{};
        // Two students whose names differ only in case: Ann deleted, ann
        // renamed, Ann added again. The scores cannot tell the two apart;
        // none of them is marked deleted, and all stay under the name as
        // added.
        QTest::newRow("delete Ann, rename ann, add Ann again")
            << QStringList{"delete Ann", "edit ann", "type Bea", "type Ann", "save"}
            << namesFile({"Ann", "Bea", "Bob", "Cid"})
            << QStringList{"Ann", "Bob", "Ann", "Cid", "Ann"} << QStringList{}
            << QStringList{"ann"};
        // cmdEdit takes Bob out of the list and puts him in the text box. Without Enter he is in
        // neither when the list is saved, so he leaves the names file, but as he was not deleted
        // his record keeps its name.
        QTest::newRow("edit, save without Enter")
            << QStringList{"edit Bob", "save"} << namesFile({"Ann", "Cid"}) << all << QStringList{}
            << QStringList{};
        // A renamed student's scores take the new name.
        QTest::newRow("edit and rename")
            << QStringList{"edit Bob", "type Robert", "save"} << namesFile({"Ann", "Cid", "Robert"})
            << QStringList{"Ann", "Robert", "ANN", "Cid", "ann"} << QStringList{} << QStringList{};
        // Not a duplicate, since the edited entry has already left the list. The records of Ann,
        // ANN and ann all take the new spelling.
        QTest::newRow("rename in case only")
            << QStringList{"edit Ann", "type ANN", "save"} << namesFile({"ANN", "Bob", "Cid"})
            << QStringList{"ANN", "Bob", "ANN", "Cid", "ANN"} << QStringList{} << QStringList{};
        QTest::newRow("edit into a listed name: the entry leaves, unmarked")
            << QStringList{"edit Bob", "type cid", "save"} << namesFile({"Ann", "Cid"}) << all
            << QStringList{"Duplicate Name"} << QStringList{};
        // The second edit drops the first: Bob is gone from the names but his record stays as it
        // was, and only Cid's record follows the new name Cyd.
        QTest::newRow("edit one, then another")
            << QStringList{"edit Bob", "edit Cid", "type Cyd", "save"} << namesFile({"Ann", "Cyd"})
            << QStringList{"Ann", "Bob", "ANN", "Cyd", "ann"} << QStringList{} << QStringList{};
        // The names file keeps its unsorted starting order, which shows that cancelling does not
        // rewrite it at all.
        QTest::newRow("delete then cancel")
            << QStringList{"delete Ann", "type Dan", "cancel"} << namesFile({"Cid", "Ann", "Bob"})
            << all << QStringList{} << QStringList{};
        // The second blank after "type" belongs to the argument, so the editor gets " bob ", which
        // counts as the listed Bob.
        QTest::newRow("duplicate refused")
            << QStringList{"type  bob ", "save"} << namesFile({"Ann", "Bob", "Cid"}) << all
            << QStringList{"Duplicate Name"} << QStringList{};
        QTest::newRow("long name refused")
            << QStringList{"type " + QString(31, 'x'), "save"} << namesFile({"Ann", "Bob", "Cid"})
            << all << QStringList{"Name Not Accepted"} << QStringList{};
        // "Bob" and 28 more letters make 31 characters, one too many. As with an edit left without
        // Enter, Bob is missing from the saved names and his record is unchanged.
        QTest::newRow("long edit refused, text kept")
            << QStringList{"edit Bob", "type Bob" + QString(28, 'b'), "save"}
            << namesFile({"Ann", "Cid"}) << all << QStringList{"Name Not Accepted"}
            << QStringList{};
    }
    void namesEditor() {
        QFETCH(QStringList, steps);
        QFETCH(QByteArray, names);
        QFETCH(QStringList, recordNames);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, alsoListed);
        QVERIFY(put(namesPath(), namesFile(QStringList{"Cid", "Ann", "Bob"} + alsoListed)));
        const QByteArray scores = scoresFile({"Ann", "Bob", "ANN", "Cid", "ann"});
        QVERIFY(put(scoresPath(), scores));
        OpenNamesEditor(*ctx);
        // A QPointer turns null when the window is deleted, which lets the test tell an editor
        // that is still open from one that has closed.
        QPointer<NamesEditorWindow> editor = openEditor(shell.get());
        QVERIFY(editor);
        QVERIFY(!editor->isModal());
        QCOMPARE(editor->windowTitle(), QString("Add or Edit User Names"));
        // With Ann and ann both listed, only the number of entries is checked, as their order
        // relative to each other is left open.
        if (alsoListed.isEmpty())
            QCOMPARE(listTexts(editor), (QStringList{"Ann", "Bob", "Cid"}));
        else
            QCOMPARE(listTexts(editor).size(), 3 + alsoListed.size());
        QVERIFY(!named<QLineEdit>(editor, "txtAdd")->isHidden());
        for (const QString& step : steps) {
            QVERIFY(editor);
            const QString verb = step.section(' ', 0, 0);
            // Takes everything after the first blank, so names may contain or begin with blanks.
            const QString arg = step.section(' ', 1);
            if (verb == "delete" || verb == "edit") {
                QVERIFY(selectName(editor, arg));
                QVERIFY(clickNamed(editor, verb == "delete" ? "cmdDelete" : "cmdEdit"));
                if (verb == "edit")
                    QCOMPARE(named<QLineEdit>(editor, "txtAdd")->text(), arg);
            } else if (verb == "type") {
                // The Add button is clicked even when an edit is pending, as in "edit Bob", "type
                // Robert"; the name typed must still count as a rename of Bob.
                QVERIFY(clickNamed(editor, "cmdAdd"));
                typeName(editor, arg);
            } else {
                // In this editor cmdQuit saves and closes, while cmdExit closes without saving.
                QVERIFY(clickNamed(editor, verb == "save" ? "cmdQuit" : "cmdExit"));
            }
        }
        flushDeletes();
        QVERIFY(!editor);
        QStringList gotTitles;
        for (const auto& m : platform->messages)
            gotTitles.append(m.title);
        QCOMPARE(gotTitles, titles);
        QCOMPARE(slurp(namesPath()), names);
        QCOMPARE(namesOfRecords(slurp(scoresPath())), recordNames);
        // Files are written by way of temporary ones, and none may be left behind whether the
        // visit was saved or cancelled.
        QCOMPARE(QDir(dir->path()).entryList({"*.tmp"}, QDir::Files), QStringList());
        QVERIFY(!platform->busy);
    }

    void namesEditorButtonsNeedASelection() {
        QVERIFY(put(namesPath(), namesFile({"Ann"})));
        OpenNamesEditor(*ctx);
        NamesEditorWindow* editor = openEditor(shell.get());
        QVERIFY(editor);
        QVERIFY(clickNamed(editor, "cmdEdit"));
        QVERIFY(clickNamed(editor, "cmdDelete"));
        QCOMPARE(listTexts(editor), QStringList{"Ann"});
        // Neither button may record a change when no name is selected, or a later save would alter
        // scores for nobody.
        QVERIFY(editor->changes().isEmpty());
        QCOMPARE(named<QLineEdit>(editor, "txtAdd")->text(), QString());
        // A second command brings the open editor forward.
        OpenNamesEditor(*ctx);
        QCOMPARE(shell->findChildren<NamesEditorWindow*>().size(), 1);
        QVERIFY(clickNamed(editor, "cmdExit"));
    }

    // The header is written on opening already, before anything is added or saved.
    void namesEditorCreatesMissingFileWithHeader() {
        OpenNamesEditor(*ctx);
        NamesEditorWindow* editor = openEditor(shell.get());
        QVERIFY(editor);
        QVERIFY(listTexts(editor).isEmpty());
        QCOMPARE(slurp(namesPath()), QByteArray("NAMES.VBT"));
        QVERIFY(clickNamed(editor, "cmdExit"));
    }

    void namesEditorKeepsChangesWhenSaveFails() {
        QVERIFY(put(namesPath(), namesFile({"Ann", "Bob"})));
        QVERIFY(put(scoresPath(), scoresFile({"Ann"})));
        RealFileSystem real;
        FaultFileSystem failing(real);
        failing.failCalls = {"create "};
        platform->fileSystem = &failing;
        // The names file exists, so opening needs no new file, and the first creation to fail is
        // one made by the save.
        OpenNamesEditor(*ctx);
        QPointer<NamesEditorWindow> editor = openEditor(shell.get());
        QVERIFY(editor);
        QVERIFY(selectName(editor, "Ann"));
        QVERIFY(clickNamed(editor, "cmdDelete"));
        QVERIFY(clickNamed(editor, "cmdQuit"));
        flushDeletes();
        // Checked after pending deletions have run, so the editor has really stayed open and was
        // not just waiting to be deleted.
        QVERIFY(editor);
        QVERIFY(editor->isVisible());
        // The list keeps the deletion so that the user can try the save again, while both files
        // still hold their old contents.
        QCOMPARE(listTexts(editor), QStringList{"Bob"});
        QCOMPARE(platform->messages.size(), 1);
        // Ann has scores, so the save first writes its intent (CHANGES.JNL):
        // that is the first file the failure stops.
        QVERIFY2(
            platform->messages[0].text.startsWith(
                "Could not write " +
                QDir::toNativeSeparators(QFileInfo(namesPath()).dir().filePath("CHANGES.JNL")) +
                ": "),
            qPrintable(platform->messages[0].text));
        QCOMPARE(slurp(namesPath()), namesFile({"Ann", "Bob"}));
        QCOMPARE(slurp(scoresPath()), scoresFile({"Ann"}));
        QVERIFY(clickNamed(editor, "cmdExit"));
        platform->fileSystem = nullptr;
    }

    // --- the top ten ---

    void topTenShown() {
        QVERIFY(put(namesPath(), namesFile({"Ann", "Bob", "Cid"})));
        QByteArray scores("SCORES.VBT");
        // The ratings are 12, 30 and 0 - 2 * 2 = -4, by the same rule as in the scores window. The
        // order in the file differs from the ranking, so the command has to sort.
        scores += record("Ann", 12, 0) + record("Bob", 30, 0) + record("Cid", 0, 2);
        QVERIFY(put(scoresPath(), scores));
        QStringList lines;
        QString caption;
        platform->dialogScripts.append([&](QDialog& d) {
            lines = listTexts(&d);
            caption = d.windowTitle();
            clickNamed(&d, "Command1");
            return d.result();
        });
        ShowTopTen(*ctx);
        QCOMPARE(platform->modalDialogs, QStringList{"frmTopTen"});
        QCOMPARE(caption, QString("Top Ten Students"));
        // The first entry is a blank line, and the ranks follow from the highest rating down. A
        // negative rating is listed like the others.
        QCOMPARE(lines, (QStringList{"   ", "  1. Bob                30",
                                     "  2. Ann                12", "  3. Cid                -4"}));
        QCOMPARE(slurp(scoresPath()), scores);
        QVERIFY(!platform->busy);
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(StudentWindowsTest)
#include "StudentWindowsTest.moc"
