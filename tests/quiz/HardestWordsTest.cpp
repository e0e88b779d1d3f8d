/*
 * Checks the list of words a class finds hardest, from the answers kept in REVIEWS.VBT to the
 * window, the saved practice library and the printed page. Some tests call the list's functions on
 * rows made by hand; the others start a Program in its own folder, trigger a menu item and read
 * the widgets that result. The scripted platform takes the user's side: a reply for an input box
 * is queued before the action, and boxes, messages, print jobs and help requests are compared
 * after it. For the window, the library must be opened first, which enables the menu item, and the
 * history file must be in place before the item is triggered.
 */
#include "quiz/HardestWords.h"
#include "app/MainWindow.h"
#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/Startup.h"
#include "history/KeepHistories.h"
#include "history/ReviewsFile.h"
#include "library/LibraryFile.h"
#include "quiz/HardestWordsWindow.h"

#include "LibraryBytes.h"
#include "ProgramFixture.h"
#include "ReviewsHistory.h"
#include "ScriptedPlatform.h"
#include "TestFiles.h"
#include "WidgetTest.h"

#include <QAction>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

// The program after start-up in a folder of its own; SPANISH.DAT holds four
// nouns and a verb to conjugate.
struct Program : ProgramFixture {
    // The path used to write and read the file; messages are compared with shownReviews() instead,
    // because they give the path with the platform's own separators, such as backslashes on
    // Windows.
    QString reviews() const { return ReviewsFilePath(folder()); }
    QString shownReviews() const { return QDir::toNativeSeparators(reviews()); }

    // The tests of the window call this before they trigger the item. Checking that it is enabled
    // matters because triggering a disabled QAction does nothing, and a test would then fail later
    // with a less telling reason.
    void openLibrary() {
        openSpanishLibrary();
        QVERIFY(item("mnuHardestWords")->isEnabled());
    }

    // Null while no such window exists under the main window, so the tests use it both to reach
    // the window and to prove that none was opened or that it is gone.
    HardestWordsWindow* hardestWords() const { return window->findChild<HardestWordsWindow*>(); }
};

// The infinitive takes the place of the foreign word in the key, so all answers on one verb's
// forms count together. Days are counted from FirstDay, which keeps the gaps between answers fixed
// whatever day the test runs.
ReviewRecord conjugation(const QString& student, const QString& infinitive, int day, Grade grade) {
    const WordKey key{QStringLiteral("Spanish"), Category::Conjugations,
                      Direction::ForeignToEnglish, infinitive};
    return MakeReviewRecord(student, QStringLiteral("SPANISH"), key, ConjugationMode, grade, 0,
                            QDateTime(FirstDay.addDays(day), QTime(10, 0)));
}

// Uses the category and direction that the Spanish nouns of classHistory() are listed under, so
// "el gato" here is told from the library's own word by its language alone.
ReviewRecord french(const QString& student, const QString& foreign, int day, Grade grade) {
    const WordKey key{QStringLiteral("French"), Category::Nouns, Direction::EnglishToForeign,
                      foreign};
    return MakeReviewRecord(student, QStringLiteral("FRENCH"), key, FillInTheBlankMode, grade, 0,
                            QDateTime(FirstDay.addDays(day), QTime(10, 0)));
}

// A class's answers: words of SPANISH.DAT, a word it no longer holds, a
// French word of the same spelling as one of its own, a deleted student's.
QByteArray classHistory() {
    // The lapse rates expected later follow from these answers when each student's first answer to
    // a word is left out. "la casa" has five answers from two students, so three later ones, of
    // which one is Again: 33%. "el perro" has one later answer, Good: 0%. "hablar" has one, Again:
    // 100%. The first "el  perro " has stray blanks on purpose and must count as the same word.
    // The words that must stay off the list are answered Again twice, so one let through by
    // mistake would show up as an additional row.
    return historyFile({
        answer("Ana", "la casa", 0, Grade::Good),
        answer("Ana", "la casa", 3, Grade::Again),
        answer("Ana", "la casa", 10, Grade::Good),
        answer("Bruno", "la casa", 0, Grade::Good),
        answer("Bruno", "la casa", 5, Grade::Good),
        answer("Ana", "el  perro ", 0, Grade::Good),
        answer("Ana", "el perro", 4, Grade::Good),
        answer("Ana", "la mesa", 0, Grade::Again),
        answer("Ana", "la mesa", 1, Grade::Again),
        french("Ana", "el gato", 0, Grade::Again),
        french("Ana", "el gato", 1, Grade::Again),
        answer(ReviewDeletionMark, "el libro", 0, Grade::Again),
        answer(ReviewDeletionMark, "el libro", 1, Grade::Again),
        conjugation("Ana", "hablar", 0, Grade::Again),
        conjugation("Ana", "hablar", 2, Grade::Again),
    });
}

// Each cell of the row must hold an item, even a blank one such as the English of a conjugation,
// since item() gives null for a cell never set.
QStringList rowTexts(QTableWidget* grid, int row) {
    QStringList texts;
    for (int c = 0; c < grid->columnCount(); ++c)
        texts.append(grid->item(row, c)->text());
    return texts;
}

// Reads from top to bottom as the rows stand now, so the result follows the latest sort; callers
// that need matching values must read them after the last click on a heading.
QStringList column(QTableWidget* grid, int c) {
    QStringList texts;
    for (int r = 0; r < grid->rowCount(); ++r)
        texts.append(grid->item(r, c)->text());
    return texts;
}

// A test table's mark for a file that is not there.
const QByteArray NoFile = "<no file>";

// A real click on the header's viewport, so the window's own sorting is tested and not a direct
// call to sort. It aims at the middle of the section because the edges are grips for resizing, and
// it uses the viewport position so that a scrolled header is still hit in the right place.
void clickHeading(QTableWidget* grid, int c) {
    QHeaderView* header = grid->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(c) + header->sectionSize(c) / 2,
                             header->height() / 2));
}

// Rows are added through the selection model so that each one joins those already selected. An
// empty list leaves nothing selected, which is the case where saving falls back to the top words.
void selectRows(QTableWidget* grid, const QList<int>& rows) {
    grid->clearSelection();
    for (const int r : rows)
        grid->selectionModel()->select(grid->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

} // namespace

// A function whose name ends in _data fills the table for the test of the same name, which Qt Test
// then runs once for each row. The tests that need the program build a new Program each time, so
// no file, message or queued answer passes from one row to the next.
class HardestWordsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The library's words as the word histories know them: the first of two
    // entries with the same foreign text stands for both, whatever blanks
    // it has; conjugations only when asked for.
    void heldWords() {
        LibraryEntries entries;
        // The second entry differs from the first by blanks alone, so both give one key and three
        // nouns make two held words. The English shows which was kept: "the house" from the first,
        // not "the home".
        entries[0] = {{"the house", "la casa"}, {"the home", " la  casa"}, {"the dog", "el perro"}};
        // The list at index 3 is the one looked up below as Category::Conjugations; its entry has
        // no English, just the infinitive.
        entries[3] = {{QString(), "hablar"}};
        const HeldWords words = HeldWordsOf(entries, false);
        QCOMPARE(words.size(), 2);
        QCOMPARE(words.value(HeldWordKeyOf(Category::Nouns, ForeignHash("la casa"))).English,
                 QString("the house"));
        QVERIFY(!words.contains(HeldWordKeyOf(Category::Conjugations, ForeignHash("hablar"))));
        QVERIFY(HeldWordsOf(entries, true)
                    .contains(HeldWordKeyOf(Category::Conjugations, ForeignHash("hablar"))));
    }

    // What Save as Library takes from the list: the rows chosen in the order
    // shown, or the top rows of one category; one category only, no
    // conjugations, a word asked both ways once.
    void wordsToSave_data() {
        QTest::addColumn<QList<int>>("order"); // rows as shown
        QTest::addColumn<QList<int>>("chosen");
        // One column serves both outcomes: the test compares it with the error when the words are
        // refused, and with the joined category and words when they are accepted.
        QTest::addColumn<QString>("saved"); // category: foreign words, or the refusal
        // Maps a place on the screen to an index in words.rows. Here the two agree; the last two
        // cases shuffle them to show that places are translated.
        const QList<int> asListed{0, 1, 2, 3, 4};
        QTest::newRow("words of two categories")
            << asListed << QList<int>{0, 1}
            << "A practice library made here holds the words of one category.\r\n\r\nNo "
               "library file was created. Choose words of one category only, or none to save "
               "the top 20.";
        QTest::newRow("a conjugation among words")
            << asListed << QList<int>{0, 4}
            << "A practice library made here holds words, not conjugations.\r\n\r\nNo library "
               "file was created. Choose words of another category, or none to save the top 20.";
        // Rows 2 and 3 are "el perro" asked in each direction. The second is dropped even though
        // "la casa" comes between them, and the words keep the order of the chosen list, not that
        // of the rows.
        QTest::newRow("a word asked both ways")
            << asListed << QList<int>{2, 0, 3} << "Nouns: el perro, la casa";
        // Row 4, the conjugation, is shown first and passed over, so row 1, a verb, sets the
        // category. The nouns that follow are left out, and "comer" alone remains.
        QTest::newRow("none chosen: the first word row's category")
            << QList<int>{4, 1, 0, 2, 3} << QList<int>{} << "Verbs: comer";
        // Place 0 holds row 3, "el perro", and place 2 holds row 0, "la casa". Were the places
        // taken as row indexes, the result would be "la casa, el perro".
        QTest::newRow("chosen by their place as shown")
            << QList<int>{3, 1, 0, 2, 4} << QList<int>{0, 2} << "Nouns: el perro, la casa";
    }
    void wordsToSave() {
        QFETCH(QList<int>, order);
        QFETCH(QList<int>, chosen);
        QFETCH(QString, saved);
        const auto row = [](Category category, Direction direction, const QString& foreign,
                            const QString& english) {
            HardestWordRow r;
            r.word.category = category;
            r.word.direction = direction;
            r.word.Word = foreign;
            r.foreign = foreign;
            r.english = english;
            return r;
        };
        HardestWords words;
        words.library = "SPANISH";
        words.language = "Spanish";
        words.rows = {
            row(Category::Nouns, Direction::EnglishToForeign, "la casa", "the house"),
            row(Category::Verbs, Direction::EnglishToForeign, "comer", "to eat"),
            row(Category::Nouns, Direction::EnglishToForeign, "el perro", "the dog"),
            row(Category::Nouns, Direction::ForeignToEnglish, "el perro", "the dog"),
            row(Category::Conjugations, Direction::ForeignToEnglish, "hablar", QString())};
        const Result<MissedWords> missed = HardestWordsToSave(words, order, chosen);
        // A refusal ends the test here, since there are no words to look at once the text of the
        // error matches.
        if (!missed) {
            QCOMPARE(missed.error(), saved);
            return;
        }
        QStringList foreign;
        for (const WordPair& w : missed->entries)
            foreign << w.Foreign;
        QCOMPARE(missed->category + ": " + foreign.join(", "), saved);
        QCOMPARE(missed->language, QString("Spanish"));
    }

    // Keep Word Histories makes REVIEWS.VBT, or changes its retention, from
    // the input box; every other answer leaves the folder as it was.
    void keepHistories_data() {
        QTest::addColumn<QByteArray>("before"); // REVIEWS.VBT; empty: none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("offered"); // the box's text; empty: no box
        QTest::addColumn<QString>("message"); // %1: the file; empty: none
        QTest::addColumn<int>("icon");
        QTest::addColumn<QByteArray>("after"); // empty: no file
        // NoFile stands for a missing file so that empty bytes can mean a file that exists with
        // nothing in it. The two get different treatment: a missing file is made, an empty one is
        // refused and left as it is.
        const QByteArray none = NoFile;
        const int info = int(MsgIcon::Information);
        const int warn = int(MsgIcon::Exclamation);
        const QByteArray history = historyFile({answer("Ana", "la casa", 0, Grade::Good)});
        // Holds the same answer as history and differs in the retention alone. Comparing the whole
        // file with it proves that a change of retention leaves the recorded answers as they were.
        QByteArray history85 = historyFile({answer("Ana", "la casa", 0, Grade::Good)}, 85);
        QTest::newRow("made at 90%")
            << none << "90"
            << "90"
            << "This folder now keeps word histories, in %1, with a desired retention of 90%."
            << info << ReviewsHeaderBytes(90);
        // Blanks around the number and a percent sign are accepted, and the file made is the same
        // as for a plain 85.
        QTest::newRow("made at 85 %")
            << none << " 85 % "
            << "90"
            << "This folder now keeps word histories, in %1, with a desired retention of 85%."
            << info << ReviewsHeaderBytes(85);
        // An empty answer counts as a cancel: no message and no file. The icon is 0 here because
        // it is not compared when there is no message.
        QTest::newRow("cancelled") << none << ""
                                   << "90"
                                   << "" << 0 << none;
        // 79 and 96 lie just outside the limits of 80 and 95, so these two cases pin both ends of
        // the range.
        QTest::newRow("79") << none << "79"
                            << "90"
                            << "\"79\" is not a desired retention: type a whole number from 80 "
                               "to 95.\r\n\r\nWord histories are not kept."
                            << warn << none;
        QTest::newRow("96") << none << "96"
                            << "90"
                            << "\"96\" is not a desired retention: type a whole number from 80 "
                               "to 95.\r\n\r\nWord histories are not kept."
                            << warn << none;
        QTest::newRow("87.5") << none << "87.5"
                              << "90"
                              << "\"87.5\" is not a desired retention: type a whole number from "
                                 "80 to 95.\r\n\r\nWord histories are not kept."
                              << warn << none;
        QTest::newRow("changed to 85%")
            << history << "85"
            << "90"
            << "The desired retention of the word histories in %1 is now 85%." << info << history85;
        // The box offers the retention the file already has, not the 90 offered for a new one;
        // accepting it gives the usual message and the same bytes.
        QTest::newRow("offered its own") << history85 << "85"
                                         << "85"
                                         << "The desired retention of the word histories in %1 "
                                            "is now 85%."
                                         << info << history85;
        // The refusal ends differently when a file exists: it says that the retention was not
        // changed, where the cases without a file say that histories are not kept.
        QTest::newRow("not a number") << history << "ninety"
                                      << "90"
                                      << "\"ninety\" is not a desired retention: type a whole "
                                         "number from 80 to 95.\r\n\r\nThe desired retention "
                                         "was not changed."
                                      << warn << history;
        // The file is refused before the box is shown, so the queued 85 is never asked for and the
        // foreign bytes must stay untouched.
        QTest::newRow("another file") << QByteArray("This is not a word history.") << "85"
                                      << ""
                                      << "%1 is not a word history file." << warn
                                      << QByteArray("This is not a word history.");
        QTest::newRow("empty file") << QByteArray("") << "85"
                                    << ""
                                    << "%1 is empty: it holds no header of a word history. Keep "
                                       "Word Histories makes it again once it is removed."
                                    << warn << QByteArray("");
    }
    void keepHistories() {
        QFETCH(QByteArray, before);
        QFETCH(QString, typed);
        QFETCH(QString, offered);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QByteArray, after);
        Program p;
        // Also decides the opening words expected in the prompt below, which tell the user whether
        // the folder keeps histories already.
        const bool existed = before != NoFile;
        if (existed)
            QVERIFY(put(p.reviews(), before));
        // Queued before the trigger because the box is answered while the menu action runs.
        p.platform.inputAnswers.append(typed);
        QVERIFY(p.item("mnuKeepHistories")->isEnabled());
        p.item("mnuKeepHistories")->trigger();
        if (offered.isEmpty()) {
            QVERIFY(p.platform.inputs.isEmpty());
        } else {
            QCOMPARE(p.platform.inputs.size(), 1);
            QCOMPARE(p.platform.inputs.first().title, QString("Keep Word Histories"));
            QCOMPARE(p.platform.inputs.first().defaultText, offered);
            // F1 in the box opens the manual's section on word histories.
            QCOMPARE(p.platform.inputs.first().helpTopic, WordHistoriesHelpTopic);
            QVERIFY(p.platform.inputs.first().prompt.contains("(80 to 95)"));
            QCOMPARE(p.platform.inputs.first().prompt.startsWith("This folder keeps word "
                                                                 "histories."),
                     existed);
        }
        if (message.isEmpty()) {
            QVERIFY(p.platform.messages.isEmpty());
        } else {
            QCOMPARE(p.platform.messages.size(), 1);
            // The path is put in just where the text has a place for it, since QString::arg warns
            // when there is no marker to replace.
            QCOMPARE(p.platform.lastMessage(),
                     message.contains("%1") ? message.arg(p.shownReviews()) : message);
            QCOMPARE(p.platform.messages.first().title, QString("Keep Word Histories"));
            QCOMPARE(int(p.platform.messages.first().icon), icon);
        }
        QCOMPARE(QFile::exists(p.reviews()), after != NoFile);
        if (after != NoFile)
            QCOMPARE(slurp(p.reviews()), after);
        // Nothing else is made in the folder.
        QStringList files = QDir(p.folder()).entryList(QDir::Files | QDir::Hidden);
        // These names may be in the folder, though the test does not need each to be there. Hidden
        // files are listed too, so a temporary file left behind after writing would be noticed.
        for (const char* f : {"NAMES.VBT", "SCORES.VBT", "REVIEWS.VBT", "SPANISH.DAT"})
            files.removeAll(f);
        QCOMPARE(files, QStringList());
    }

    // Without REVIEWS.VBT the item says so and opens nothing; without a
    // library it is not offered.
    void hardestWordsNeedHistories() {
        Program p;
        // Checked before openLibrary(), which then proves that opening a library enables the item.
        QVERIFY(!p.item("mnuHardestWords")->isEnabled());
        p.openLibrary();
        p.item("mnuHardestWords")->trigger();
        QCOMPARE(p.platform.messages.size(), 1);
        QCOMPARE(p.platform.lastMessage(),
                 QString("This folder keeps no word histories, so there is nothing to tell "
                         "which words the class finds hardest.\r\n\r\nTo keep them from now on, "
                         "choose File > Keep Word Histories... (%1 is made for them).")
                     .arg(p.shownReviews()));
        QCOMPARE(p.platform.messages.first().title, QString("Hardest Words in SPANISH"));
        QCOMPARE(p.platform.messages.first().icon, MsgIcon::Information);
        QVERIFY(!p.hardestWords());
        // Asking for the list must not create the file: keeping histories begins with the user's
        // own choice of Keep Word Histories.
        QVERIFY(!QFile::exists(p.reviews()));
    }

    // A damaged file is named with the reason; no window opens.
    void hardestWordsOfADamagedFile() {
        Program p;
        p.openLibrary();
        QByteArray file = classHistory();
        // This one byte is changed after the header was built, so the check byte beside it no
        // longer agrees, and that is the reason the message has to give.
        file[14] = char(50); // a retention no file holds
        QVERIFY(put(p.reviews(), file));
        p.item("mnuHardestWords")->trigger();
        QCOMPARE(p.platform.messages.size(), 1);
        QCOMPARE(p.platform.lastMessage(),
                 QString("%1 is damaged: its header does not match its check byte.")
                     .arg(p.shownReviews()));
        QCOMPARE(p.platform.messages.first().icon, MsgIcon::Exclamation);
        QVERIFY(!p.hardestWords());
    }

    // No answers yet: the window says so, and offers nothing to save or print.
    void noAnswersYet() {
        Program p;
        p.openLibrary();
        // The file is valid and holds an answer, but a French one. The window must therefore open
        // with its notice instead of a message, as histories are kept and just this language has
        // none.
        QVERIFY(put(p.reviews(), historyFile({french("Ana", "el gato", 0, Grade::Again)})));
        p.item("mnuHardestWords")->trigger();
        HardestWordsWindow* w = p.hardestWords();
        QVERIFY(w);
        QVERIFY(p.platform.messages.isEmpty());
        QCOMPARE(w->windowTitle(), QString("Hardest Words in SPANISH"));
        // The notice stands in for the rows, and the grid stays there with none. Both buttons are
        // disabled because the list has nothing to pass on.
        auto* none = named<QLabel>(w, "lblNone");
        QVERIFY(none->isVisible());
        QCOMPARE(none->text(), QString("No student has answered a word of SPANISH since this "
                                       "folder began to keep word histories."));
        QCOMPARE(named<QTableWidget>(w, "grdWords")->rowCount(), 0);
        QVERIFY(!named<QPushButton>(w, "cmdSaveLibrary")->isEnabled());
        QVERIFY(!named<QPushButton>(w, "cmdPrint")->isEnabled());
        QVERIFY(clickNamed(w, "cmdClose"));
    }

    // The library's words the class answered, by lapse rate: not a word
    // the library no longer holds, nor another language's, nor a deleted
    // student's; sorted again by a click on a heading.
    void listedAndSorted() {
        Program p;
        p.openLibrary();
        QVERIFY(put(p.reviews(), classHistory()));
        p.item("mnuHardestWords")->trigger();
        HardestWordsWindow* w = p.hardestWords();
        QVERIFY(w);
        // The window must leave the rest of the program usable while it is open, so it may not be
        // modal.
        QVERIFY(!w->isModal());
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->objectName(), QString("frmHardestWords"));
        QCOMPARE(w->windowTitle(), QString("Hardest Words in SPANISH"));
        QVERIFY(!named<QLabel>(w, "lblNone")->isVisible());
        auto* grid = named<QTableWidget>(w, "grdWords");
        QStringList headings;
        for (int c = 0; c < grid->columnCount(); ++c)
            headings.append(grid->horizontalHeaderItem(c)->text());
        QCOMPARE(headings, (QStringList{"Word", "English", "Category", "Asked", "Students",
                                        "Answers", "Lapses", "Recall"}));
        QCOMPARE(grid->rowCount(), 3);
        // The first seven columns are written out; Recall is left out because it depends on the
        // day and is compared below. Rows start with the highest lapse rate, so "hablar" at 100%
        // leads.
        QCOMPARE(rowTexts(grid, 0).mid(0, 7),
                 (QStringList{"hablar", "", "Conjugations", "all forms", "1", "2", "100%"}));
        QCOMPARE(rowTexts(grid, 1).mid(0, 7), (QStringList{"la casa", "the house", "Nouns",
                                                           "English to Spanish", "2", "5", "33%"}));
        QCOMPARE(rowTexts(grid, 2).mid(0, 7), (QStringList{"el perro", "the dog", "Nouns",
                                                           "English to Spanish", "1", "2", "0%"}));
        // The mean recall today, as the histories give it.
        const FileResult<QList<HardWord>> read =
            ReadHardestWords(p.platform.files(), p.folder(),
                             static_cast<int>(p.platform.date.toJulianDay()), {"Spanish", ""});
        QVERIFY(read);
        for (const HardWord& h : *read) {
            const int row = column(grid, 0).indexOf(h.Word);
            // The histories also hold words the library lacks, such as "la mesa"; these have no
            // row and are passed over.
            if (row >= 0)
                QCOMPARE(grid->item(row, 7)->text(), PercentText(h.MeanRecall));
        }

        // The first click on a heading sorts upwards and a second on the same one turns the order
        // round. Moving to another heading starts upwards again.
        clickHeading(grid, 0);
        QCOMPARE(column(grid, 0), (QStringList{"el perro", "hablar", "la casa"}));
        clickHeading(grid, 0);
        QCOMPARE(column(grid, 0), (QStringList{"la casa", "hablar", "el perro"}));
        // Numbers sort as numbers.
        clickHeading(grid, 5);
        QCOMPARE(column(grid, 5), (QStringList{"2", "2", "5"}));
        // This column tells the two ways of sorting apart: compared as text, "100%" would come
        // before "33%".
        clickHeading(grid, 6);
        QCOMPARE(column(grid, 6), (QStringList{"0%", "33%", "100%"}));

        // F1 opens the window's own section of the manual.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::keyClick(grid, Qt::Key_F1);
        QCOMPARE(p.platform.helpRequests.size(), 1);
        QCOMPARE(p.platform.helpRequests.first().second, HardestWordsHelpTopic);
        // Ties the topic to its place in the manual, so that a renamed anchor is caught here.
        QCOMPARE(NamedHelpAnchorOf(HardestWordsHelpTopic), "hardest-words");
        QVERIFY(clickNamed(w, "cmdClose"));
        // Waits instead of checking at once, because a closed window may be deleted later, when
        // the event loop runs.
        QTRY_VERIFY(!p.hardestWords());
    }

    // Save as Library: the chosen words, or with none chosen the top words
    // of the first category shown; the input box and messages of Quiz
    // Results' button.
    void saveAsLibrary_data() {
        QTest::addColumn<QList<int>>("chosen"); // rows as first shown
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("saved"); // English|foreign
        // The list opens as "hablar", "la casa", "el perro". With none chosen the conjugation on
        // top is passed over, the nouns are taken, and they are saved in the order shown.
        QTest::newRow("none chosen")
            << QList<int>{} << "WEEK1"
            << "WEEK1.DAT holds the 2 words to study. Load it from File > Load a Library."
            << QStringList{"the house|la casa", "the dog|el perro"};
        // Row 2 is "el perro", the last one shown. The typed name keeps its small letters in the
        // file name, and the message says "1 word".
        QTest::newRow("one chosen")
            << QList<int>{2} << "week2"
            << "week2.DAT holds the 1 word to study. Load it from File > Load a Library."
            << QStringList{"the dog|el perro"};
        // Row 0 is "hablar". This is refused before a file name is asked for, unlike the two cases
        // below, where the box comes first.
        QTest::newRow("a conjugation chosen")
            << QList<int>{0, 1} << "WEEK3"
            << "A practice library made here holds words, not conjugations.\r\n\r\nNo library "
               "file was created. Choose words of another category, or none to save the top 20."
            << QStringList{};
        QTest::newRow("cancelled") << QList<int>{} << ""
                                   << "No library file was created!" << QStringList{};
        QTest::newRow("an existing library")
            << QList<int>{} << "SPANISH"
            << "SPANISH.DAT is already a library.\r\n\r\nNo library file was created. Click "
               "Save as Library... again and type another name."
            << QStringList{};
    }
    void saveAsLibrary() {
        QFETCH(QList<int>, chosen);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QStringList, saved);
        Program p;
        p.openLibrary();
        QVERIFY(put(p.reviews(), classHistory()));
        p.item("mnuHardestWords")->trigger();
        HardestWordsWindow* w = p.hardestWords();
        QVERIFY(w);
        selectRows(named<QTableWidget>(w, "grdWords"), chosen);
        p.platform.inputAnswers.append(typed);
        // Taken after REVIEWS.VBT was written, so a refused or cancelled save has to leave exactly
        // the same list of names.
        const QStringList before = QDir(p.dir.path()).entryList(QDir::Files);
        QVERIFY(clickNamed(w, "cmdSaveLibrary"));
        QCOMPARE(p.platform.lastMessage(), message);
        QCOMPARE(p.platform.messages.size(), 1);
        // The refusals of the choice itself begin with these words and come without a box; every
        // other case of the table shows it once.
        const bool asked = !message.startsWith("A practice library");
        QCOMPARE(p.platform.inputs.size(), asked ? 1 : 0);
        if (asked)
            QCOMPARE(p.platform.inputs.first().title, QString("Enter Library File Name"));
        if (saved.isEmpty()) {
            QCOMPARE(QDir(p.dir.path()).entryList(QDir::Files), before);
            return;
        }
        const QString path = p.dir.filePath(typed + ".DAT");
        // The saved file is read back as an opened library would be. The path and the header have
        // to be set first, since the entries are read through this state.
        AppState library;
        library.Library.LibraryPath = path;
        const HeaderResult header = ReadLibraryHeader(p.platform.files(), path);
        QVERIFY(header);
        library.Library.Header = *header;
        QCOMPARE(header->LanguageName, QString("Spanish"));
        const Result<LibraryEntries> entries = ReadOpenLibraryEntries(library, p.platform.files());
        QVERIFY(entries);
        QStringList pairs;
        // Index 0 is the list of nouns, the category of every word saved in these cases. The order
        // is compared too, so it must match that of the window.
        for (const WordPair& w : (*entries)[0])
            pairs.append(w.English + u'|' + w.Foreign);
        QCOMPARE(pairs, saved);
    }

    // Print: the list as it is sorted, in columns of a printed page; a
    // failed job is said.
    void printed() {
        Program p;
        p.openLibrary();
        QVERIFY(put(p.reviews(), classHistory()));
        p.item("mnuHardestWords")->trigger();
        HardestWordsWindow* w = p.hardestWords();
        QVERIFY(w);
        auto* grid = named<QTableWidget>(w, "grdWords");
        clickHeading(grid, 0);
        // Read after the sort, so that place 0 is the recall of "el perro", the first line
        // printed. The values change with the day, so they are taken from the grid.
        const QStringList recall = column(grid, 7);
        QVERIFY(clickNamed(w, "cmdPrint"));
        QCOMPARE(p.platform.printJobs.size(), 1);
        QCOMPARE(p.platform.printJobs.first().first, QString("Hardest Words in SPANISH"));
        // Six characters is the width of the Recall heading, the last column of the page.
        const auto r = [&](int row) { return recall[row].rightJustified(6); };
        // The page shortens what the window spells out: "English to Spanish" becomes ES and "all
        // forms" becomes forms. The columns take 15, 15, 13, 6, 9, 8, 7 and 6 characters, which
        // makes 79, the limit checked below.
        const QList<QStringList> pages{
            {"Hardest Words in SPANISH", "",
             "Word           English        Category     Asked Students Answers Lapses Recall", "",
             "el perro       the dog        Nouns        ES           1       2     0% " + r(0),
             "hablar                        Conjugations forms        1       2   100% " + r(1),
             "la casa        the house      Nouns        ES           2       5    33% " + r(2)}};
        QCOMPARE(p.platform.printJobs.first().second, pages);
        QVERIFY(p.platform.messages.isEmpty());
        for (const QString& line : pages.first())
            QVERIFY(line.size() <= 79);

        // The same list is sent again, now with a failure. The job before it left no message, so
        // the one compared here comes from this attempt.
        p.platform.printOutcome = {PrintOutcome::Failed, QStringLiteral("The printer is off.")};
        QVERIFY(clickNamed(w, "cmdPrint"));
        QCOMPARE(p.platform.lastMessage(),
                 QString("The list of hardest words could not be printed.\n\nThe printer is off."));
    }

    // 55 words a page, each page headed again.
    void pagesOfManyWords() {
        HardestWords words;
        words.library = "SPANISH";
        words.language = "Spanish";
        QList<int> order;
        // 56 is one more than a page holds, the smallest number that needs a second page.
        for (int i = 0; i < 56; ++i) {
            HardestWordRow row;
            row.foreign = QStringLiteral("una palabra muy larga número %1").arg(i);
            row.english = QStringLiteral("a very long word number %1").arg(i);
            words.rows.append(row);
            order.append(i);
        }
        const QList<QStringList> pages = HardestWordsPages(words, order);
        QCOMPARE(pages.size(), 2);
        // The four lines are the title, a blank, the column headings and another blank. The second
        // page repeats them above its single word, which makes five lines.
        QCOMPARE(pages[0].size(), 4 + 55);
        QCOMPARE(pages[1].size(), 4 + 1);
        QCOMPARE(pages[1].first(), QString("Hardest Words in SPANISH"));
        // Words too long for their column are cut to 14 characters with a blank after them: "una
        // palabra mu", a blank and "a very long wo" make the 29 compared.
        QCOMPARE(pages[1].last().left(29), QString("una palabra mu a very long wo"));
    }
};

// Makes the main function with a QApplication, which the widgets need. The moc file is included
// after it because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(HardestWordsTest)
#include "HardestWordsTest.moc"
