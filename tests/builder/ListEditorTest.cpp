/*
 * Drives the builder's list editor through its real widgets, found by object name, and checks what
 * it does to the entries. Each test builds its own BuilderFixture and calls OpenListEditor, which
 * types the entries into the word editor and opens the list from there. The tests then select a
 * row, click Edit or Delete, and compare the visible list with the draft kept by the word editor,
 * because a change must reach both. The word count is the exception and follows at Done. Messages
 * and help requests are read back from the scripted platform.
 */
#include "BuilderFixture.h"
#include "base/HelpTopics.h"
#include "base/Startup.h"
#include "builder/BuilderRules.h"
#include "widgets/HelpKey.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

using namespace vb;
using namespace vb::test;

namespace {

// The word editor of a new French library on Nouns, holding these entries,
// with the list editor open.
WordListEditorWindow* OpenListEditor(BuilderFixture& f, const QList<WordPair>& entries) {
    f.state.Library.LibraryPath = f.path("LIB.DAT");
    f.state.Library.Header.LanguageName = "French";
    f.state.Builder.BuilderMode = BuilderModeKind::New;
    WordEditorWindow* w = WordEditorWindow::open(f.ctx, NewLibraryHelpTopic);
    w->showCategoryChoice();
    if (!clickNamed(w, "Option5"))
        return nullptr;
    for (const WordPair& e : entries) {
        Box(w, "Text1")->setText(e.English);
        Box(w, "Text2")->setText(e.Foreign);
        // Return in the foreign box stores the entry, so each pass adds one word to the draft.
        // With no entries the loop does nothing and the list opens empty.
        QTest::keyClick(Box(w, "Text2"), Qt::Key_Return);
    }
    if (!clickNamed(w, "Command3"))
        return nullptr;
    WordListEditorWindow* d = f.disLib();
    // A window of its own: it takes the keyboard once the desktop activates it.
    d->activateWindow();
    // Activation arrives as an event, so the wait keeps the event loop running. Focus checks fail
    // in a window that is not active; one that stays inactive therefore gives null, just like a
    // button that cannot be clicked.
    return QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }) ? d : nullptr;
}

QListWidget* List(WordListEditorWindow* d) {
    return named<QListWidget>(d, "List1");
}

QStringList Items(WordListEditorWindow* d) {
    QStringList items;
    for (int i = 0; i < List(d)->count(); ++i)
        items << List(d)->item(i)->text();
    return items;
}

} // namespace

class ListEditorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsTheForeignTexts() {
        BuilderFixture f;
        WordListEditorWindow* d = OpenListEditor(f, {{"house", "maison"}, {"tree", "arbre"}});
        QVERIFY(d);
        QVERIFY(d->isVisible());
        QCOMPARE(d->windowTitle(), QString("Library Builder"));
        QCOMPARE(Items(d), (QStringList{"maison", "arbre"}));
        QVERIFY(!named<QGroupBox>(d, "Frame1")->isVisible());
        // This topic goes with a word editor opened for a new library. Reached through Edit a
        // Library, the list is expected to answer with 41004 instead.
        QCOMPARE(d->property(HelpTopicProperty).toInt(), 41001);
        // Without a selection Edit and Delete do nothing.
        QVERIFY(clickNamed(d, "cmdEdit"));
        QVERIFY(clickNamed(d, "Command2"));
        QVERIFY(!named<QGroupBox>(d, "Frame1")->isVisible());
        QCOMPARE(Items(d), (QStringList{"maison", "arbre"}));
    }

    // The length is the total of both texts. The rows sit on either side of two limits: 24 is the
    // last length shown at 18 points, 50 the last at 12, and 51 already gets 8.25.
    void editFontSizeByLength_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<double>("points");
        QTest::newRow("24") << 24 << 18.0;
        QTest::newRow("25") << 25 << 12.0;
        QTest::newRow("50") << 50 << 12.0;
        QTest::newRow("51") << 51 << 8.25;
    }
    void editFontSizeByLength() {
        QFETCH(int, length);
        QFETCH(double, points);
        BuilderFixture f;
        // The English text takes 10 characters and the foreign text the rest: 24 gives 10 and 14,
        // 51 gives 10 and 41. A row therefore needs a length of at least 10.
        const WordPair entry{QString(10, 'e'), QString(length - 10, 'f')};
        WordListEditorWindow* d = OpenListEditor(f, {entry});
        QVERIFY(d);
        List(d)->setCurrentRow(0);
        QVERIFY(clickNamed(d, "cmdEdit"));
        QCOMPARE(Box(d, "Text1")->font().pointSizeF(), points);
        QCOMPARE(Box(d, "Text2")->font().pointSizeF(), points);
        QCOMPARE(Box(d, "Text1")->text(), entry.English);
        QCOMPARE(Box(d, "Text2")->text(), entry.Foreign);
    }

    void editOneEntry() {
        BuilderFixture f;
        WordListEditorWindow* d = OpenListEditor(f, {{"house", "maison"}, {"tree", "arbre"}});
        List(d)->setCurrentRow(1);
        QVERIFY(clickNamed(d, "cmdEdit"));
        QVERIFY(named<QGroupBox>(d, "Frame1")->isVisible());
        QVERIFY(!List(d)->isVisible());
        QCOMPARE(named<QLabel>(d, "Label2")->text(), QString("French"));
        // While an entry is open, Edit, Delete and Done are locked, so the row being edited can
        // neither be deleted nor left behind by Done.
        for (const char* b : {"cmdEdit", "Command2", "Command3"})
            QVERIFY(!named<QPushButton>(d, b)->isEnabled());
        const QStringList keys{"â", "à", "ç", "ê", "é", "è", "î", "ô"};
        // The buttons count from 1 and the list of keys from 0, so SK1 shows keys[0] and SK5 shows
        // keys[4], the é used further down.
        for (int i = 0; i < 8; ++i)
            QCOMPARE(named<QPushButton>(d, QString("SK%1").arg(i + 1))->text(), keys[i]);
        QVERIFY(Box(d, "Text1")->hasFocus());

        TypeAndEnter(d, "Text1", "the tree");
        QVERIFY(Box(d, "Text2")->hasFocus());
        // The leading space is deliberate: it must arrive unchanged in the draft and in the list,
        // which shows that the text is not trimmed.
        TypeAndEnter(d, "Text2", " l'arbre");
        QCOMPARE(f.form5()->draft().words[1], (WordPair{"the tree", " l'arbre"}));
        QCOMPARE(Items(d), (QStringList{"maison", " l'arbre"}));
        QVERIFY(!named<QGroupBox>(d, "Frame1")->isVisible());
        QVERIFY(List(d)->isVisible());
        for (const char* b : {"cmdEdit", "Command2", "Command3"})
            QVERIFY(named<QPushButton>(d, b)->isEnabled());
    }

    void enterWithBothBoxesEmptied() {
        BuilderFixture f;
        WordListEditorWindow* d = OpenListEditor(f, {{"house", "maison"}});
        List(d)->setCurrentRow(0);
        QVERIFY(clickNamed(d, "cmdEdit"));
        TypeAndEnter(d, "Text1", "");
        QVERIFY(Box(d, "Text2")->hasFocus()); // moves on even when empty
        TypeAndEnter(d, "Text2", "");
        // An emptied entry is kept as a blank row. Removing a row takes Delete.
        QCOMPARE(f.form5()->draft().words[0], (WordPair{"", ""}));
        QCOMPARE(Items(d), QStringList{""});
    }

    // Deleting moves the later entries up by one in the draft at once, so words[0] becomes "two".
    // Until Done the draft still counts 3 words while the list shows 2 rows.
    void deleteTheFirstOfThree() {
        BuilderFixture f;
        WordListEditorWindow* d =
            OpenListEditor(f, {{"one", "un"}, {"two", "deux"}, {"three", "trois"}});
        List(d)->setCurrentRow(0);
        QVERIFY(clickNamed(d, "Command2"));
        QCOMPARE(Items(d), (QStringList{"deux", "trois"}));
        QCOMPARE(f.form5()->draft().words[0], (WordPair{"two", "deux"}));
        QCOMPARE(f.form5()->draft().words[1], (WordPair{"three", "trois"}));
        // The count of the word editor changes at Done only.
        QCOMPARE(f.form5()->draft().wordCount, 3);
        QVERIFY(clickNamed(d, "Command3"));
        QCOMPARE(f.form5()->draft().wordCount, 2);
        QCOMPARE(named<QLabel>(f.form5(), "Label4")->text(), QString("Word Count=2"));
    }

    // Done must also accept an empty list and bring the count down to 0.
    void deleteTheOnlyEntry() {
        BuilderFixture f;
        WordListEditorWindow* d = OpenListEditor(f, {{"one", "un"}});
        List(d)->setCurrentRow(0);
        QVERIFY(clickNamed(d, "Command2"));
        QCOMPARE(List(d)->count(), 0);
        QVERIFY(clickNamed(d, "Command3"));
        QCOMPARE(named<QLabel>(f.form5(), "Label4")->text(), QString("Word Count=0"));
        QCOMPARE(f.form5()->draft().wordCount, 0);
    }

    // A special key replaces the selection that Text2 had when it lost the focus, or inserts at
    // its caret, then returns the focus to Text2. With "e" selected in "ete", é gives "éte" and
    // caret 1. With the caret at 2, é goes between "ét" and "e" and gives "étée".
    void specialKeysWriteIntoTheForeignBox() {
        BuilderFixture f;
        WordListEditorWindow* d = OpenListEditor(f, {{"summer", "ete"}, {"to be", "etre"}});
        List(d)->setCurrentRow(0);
        QVERIFY(clickNamed(d, "cmdEdit"));
        QLineEdit* t2 = Box(d, "Text2");
        t2->setFocus();
        t2->setCursorPosition(1);
        t2->setSelection(0, 1);
        Box(d, "Text1")->setFocus();   // Text2 remembers its selection
        QVERIFY(clickNamed(d, "SK5")); // é
        QCOMPARE(t2->text(), QString("éte"));
        QCOMPARE(Box(d, "Text1")->text(), QString("summer"));
        QVERIFY(t2->hasFocus());
        QCOMPARE(t2->cursorPosition(), 1);
        t2->setCursorPosition(2);
        Box(d, "Text1")->setFocus();
        QVERIFY(clickNamed(d, "SK5"));
        QCOMPARE(t2->text(), QString("étée"));
        QTest::keyClick(t2, Qt::Key_Return);
        QCOMPARE(f.form5()->draft().words[0].Foreign, QString("étée"));
    }

    // The remembered caret outlives the entry it was set in. Caret 8 from "abcdefghij" is beyond
    // the 2 characters of "ab", so it is cut back to 2; ç lands there and the caret ends at 3.
    void aRememberedCaretPastTheEndInsertsAtTheEnd() {
        BuilderFixture f;
        WordListEditorWindow* d = OpenListEditor(f, {{"long", "abcdefghij"}, {"short", "ab"}});
        List(d)->setCurrentRow(0);
        QVERIFY(clickNamed(d, "cmdEdit"));
        QLineEdit* t2 = Box(d, "Text2");
        t2->setFocus();
        t2->setCursorPosition(8);
        Box(d, "Text1")->setFocus(); // remembered: caret 8
        TypeAndEnter(d, "Text1", "long");
        QTest::keyClick(t2, Qt::Key_Return);
        List(d)->setCurrentRow(1);
        QVERIFY(clickNamed(d, "cmdEdit"));
        QVERIFY(clickNamed(d, "SK3")); // ç, before Text2 had the focus again
        QCOMPARE(t2->text(), QString("abç"));
        QCOMPARE(t2->cursorPosition(), 3);
    }

    // A refused text leaves the frame open and both the draft and the list as they were, so the
    // user can correct it. The second Enter, with a text the library can hold, goes through.
    void aCharacterALibraryCannotHoldIsRefusedAtEnter() {
        BuilderFixture f;
        WordListEditorWindow* d = OpenListEditor(f, {{"peace", "paix"}});
        List(d)->setCurrentRow(0);
        QVERIFY(clickNamed(d, "cmdEdit"));
        TypeAndEnter(d, "Text2", "paix ☮");
        QCOMPARE(f.platform.messages.size(), 1);
        QVERIFY(f.platform.messages[0].text.contains("cannot store"));
        QCOMPARE(f.platform.messages[0].title, QString("Library Builder"));
        QVERIFY(named<QGroupBox>(d, "Frame1")->isVisible());
        QCOMPARE(f.form5()->draft().words[0], (WordPair{"peace", "paix"}));
        QCOMPARE(Items(d), QStringList{"paix"});
        TypeAndEnter(d, "Text2", "la paix");
        QCOMPARE(Items(d), QStringList{"la paix"});
    }

    void f1OpensTheBuilderTopic() {
        BuilderFixture f;
        // The file need not exist, since the platform records the help request and the test reads
        // it from there.
        f.state.Program.HelpFile = "/prog/verblang.hlp";
        // The main window answers F1 in every window of the program.
        InstallHelpKey(f.ctx, &f.shell);
        WordListEditorWindow* d = OpenListEditor(f, {});
        QVERIFY(d);
        QTest::keyClick(d, Qt::Key_F1);
        QCOMPARE(f.platform.helpRequests.size(), 1);
        QCOMPARE(f.platform.helpRequests[0].second, 41001);
    }
};

// The Q_OBJECT class is declared in a source file, so its moc output has to be included after it,
// or the link fails.
QTEST_MAIN(ListEditorTest)
#include "ListEditorTest.moc"
