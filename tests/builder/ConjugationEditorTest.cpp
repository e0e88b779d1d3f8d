/*
 * Drives the conjugation editor through its boxes and buttons and checks three places: what the
 * window shows, what its draft holds and what a save leaves in the file. Most tests write a small
 * library to a temporary path, open the editor through the word editor, act on it by control name,
 * and read the file back through the loaders. Boxes, draft and file are compared separately
 * because text passes from one to the next at set moments: on Enter, on loss of focus, on a button
 * click or at save. The fixture records message boxes and answers them from a queue, so answers
 * must be set before the click that asks.
 */
#include "BuilderFixture.h"
#include "base/HelpTopics.h"
#include "base/Startup.h"
#include "builder/BuilderRules.h"
#include "library/LibraryFile.h"
#include "library/Loaders.h"

#include <QFocusEvent>
#include <QLabel>

using namespace vb;
using namespace vb::test;

namespace {

// The order matches ConjugationEntry::text(): index 0 is the infinitive and 1 to 6 are the forms.
// The helpers and the Enter test rely on that.
const char* const BoxNames[] = {"Infinitive", "Text1", "Text2", "Text3", "Text4", "Text5", "Text6"};

// Each box gets a text of its own, for example "verb2" with "verb21" to "verb26", so a form in the
// wrong box or from the wrong verb is noticed.
ConjugationEntry Verb(const QString& infinitive) {
    ConjugationEntry e;
    e.Infinitive = infinitive;
    for (int i = 1; i <= 6; ++i)
        e.text(i) = infinitive + QString::number(i);
    return e;
}

// The names count from 1 like the caption, so the entry at index 0 is "verb1".
QList<ConjugationEntry> Verbs(int count) {
    QList<ConjugationEntry> list;
    for (int i = 1; i <= count; ++i)
        list << Verb(QString("verb%1").arg(i));
    return list;
}

// The conjugation editor opened through the word editor on a library at
// LIB.DAT holding these conjugations (read in Edit mode; New mode starts
// with none).
ConjugationEditorWindow* OpenConjugationEditor(BuilderFixture& f, BuilderModeKind mode,
                                               const QList<ConjugationEntry>& conjugations,
                                               const QByteArray& language = "SPANISH") {
    LibraryBytes lib;
    lib.languageField = language;
    // One noun stands beside the conjugations, so a save has another section to keep, and the
    // total count is one more than the number of verbs.
    lib.nouns = {{"house", "casa"}};
    lib.conjugations = conjugations;
    const QString path = f.path("LIB.DAT");
    if (!put(path, lib.bytes()))
        return nullptr;
    f.state.Library.LibraryPath = path;
    f.state.Builder.BuilderMode = mode;
    // Read from the file just written, so that the counts and section starts agree with its bytes.
    // This has to happen before the window opens and loads the entries by them.
    f.state.Library.Header = ReadLibraryHeader(f.platform.files(), path).value();
    WordEditorWindow* w = WordEditorWindow::open(f.ctx, EditLibraryHelpTopic);
    w->showCategoryChoice();
    if (!clickNamed(w, "Option8"))
        return nullptr;
    return f.form8();
}

QString Caption(ConjugationEditorWindow* w) {
    return named<QLabel>(w, "Label7")->text();
}

// Reads the boxes and not the draft, so a test can tell what the user sees from what is stored.
ConjugationEntry Shown(ConjugationEditorWindow* w) {
    ConjugationEntry e;
    for (int i = 0; i < 7; ++i)
        e.text(i) = Box(w, BoxNames[i])->text();
    return e;
}

// The conjugations stored in the file, read back through the loader.
QList<ConjugationEntry> Stored(BuilderFixture& f) {
    const QString& path = f.state.Library.LibraryPath;
    // The header is read afresh instead of taken from the state, because a save may have changed
    // the number of conjugations and where they start.
    const LibraryHeader h = ReadLibraryHeader(f.platform.files(), path).value();
    const auto read = LoadConjugationEntriesForEdit(
        path, {h.ConjCount, static_cast<std::int16_t>(h.ConjStart)}, f.platform.files());
    // A failed load gives one telltale entry. An empty list would pass for a library without
    // conjugations, which some tests expect.
    if (!read)
        return {Verb("unreadable")};
    return QList<ConjugationEntry>(read->begin(), read->end());
}

// The state after the editor closes: Test and Learn have to stay disabled while the other three
// menus come back.
bool MenusAfterBuilder(const FakeShell& shell) {
    return shell.isMenuEnabled(MainMenu::File) && shell.isMenuEnabled(MainMenu::Settings) &&
           shell.isMenuEnabled(MainMenu::Build) && !shell.isMenuEnabled(MainMenu::Test) &&
           !shell.isMenuEnabled(MainMenu::Learn);
}

} // namespace

class ConjugationEditorTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aNewLibraryStartsOnOneBlankEntryAndSavesEmpty() {
        BuilderFixture f;
        ConjugationEditorWindow* w = OpenConjugationEditor(f, BuilderModeKind::New, {});
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QString("Library Builder"));
        // The draft is never shown without an entry at the start: an empty table gets one blank
        // entry, hence "1 of 1".
        QCOMPARE(Caption(w), QString("Verb Conjugation (1 of 1)"));
        QCOMPARE(Shown(w), ConjugationEntry{});
        QVERIFY(Box(w, "Infinitive")->hasFocus());
        QCOMPARE(w->parentWidget()->pos(), QPoint(0, 0));
        QCOMPARE(w->property(HelpTopicProperty).toInt(), 41004);
        const QStringList labels{"yo",
                                 "tú",
                                 "Ud./él/ella",
                                 "nosotros/nosotras",
                                 "vosotros/vosotras",
                                 "Uds./ellos/ellas"};
        for (int i = 0; i < 6; ++i)
            QCOMPARE(named<QLabel>(w, QString("Label%1").arg(i + 1))->text(), labels[i]);
        QCOMPARE(named<QPushButton>(w, "Command8")->text(), QString("¡"));
        QVERIFY(f.shell.allMenusDisabled());

        QVERIFY(clickNamed(w, "cmdSave"));
        QVERIFY(f.platform.messages.isEmpty());
        QVERIFY(!f.form8());
        QVERIFY(MenusAfterBuilder(f.shell));
        // The blank entry shown at the start has no infinitive, so it is left out of the file and
        // no message appears.
        QCOMPARE(Stored(f), QList<ConjugationEntry>{});
    }

    void germanShowsNoSeventhAndEighthKey() {
        BuilderFixture f;
        ConjugationEditorWindow* w =
            OpenConjugationEditor(f, BuilderModeKind::Edit, Verbs(1), "GERMAN");
        QCOMPARE(named<QLabel>(w, "Label6")->text(), QString("sie"));
        QCOMPARE(named<QPushButton>(w, "Command6")->text(), QString("ß"));
        // German has fewer special characters than there are keys, so the remaining keys carry an
        // empty caption.
        QCOMPARE(named<QPushButton>(w, "Command7")->text(), QString());
        QCOMPARE(named<QPushButton>(w, "Command8")->text(), QString());
    }

    void theEnterChainAddsAnEntryAfterTheLast() {
        BuilderFixture f;
        ConjugationEditorWindow* w = OpenConjugationEditor(f, BuilderModeKind::New, {});
        const ConjugationEntry typed{"hablar",
                                     {"hablo", "hablas", "habla", "hablamos", "habláis", "hablan"}};
        // Checking the focus before each box shows that Enter moved it on. The seventh Enter, in
        // the last form, stores the entry and appends a blank one, which gives "2 of 2".
        for (int i = 0; i < 7; ++i) {
            QVERIFY(Box(w, BoxNames[i])->hasFocus());
            TypeAndEnter(w, BoxNames[i], typed.text(i));
        }
        QCOMPARE(w->draft().conjugations[0], typed);
        QCOMPARE(Caption(w), QString("Verb Conjugation (2 of 2)"));
        QCOMPARE(Shown(w), ConjugationEntry{});
        QVERIFY(Box(w, "Infinitive")->hasFocus());

        QVERIFY(clickNamed(w, "cmdSave"));
        // Only the typed verb is stored; the blank second entry is dropped at save.
        QCOMPARE(Stored(f), QList<ConjugationEntry>{typed});
    }

    void enterInTheLastFormMovesToTheNextEntry() {
        BuilderFixture f;
        ConjugationEditorWindow* w = OpenConjugationEditor(f, BuilderModeKind::Edit, Verbs(3));
        QCOMPARE(Caption(w), QString("Verb Conjugation (1 of 3)"));
        // Enter in the last form adds an entry only after the last one. Here two more follow, so
        // it just moves on and the count stays at 3.
        TypeAndEnter(w, "Text6", "changed");
        QCOMPARE(w->draft().conjugations[0].Forms[5], QString("changed"));
        QCOMPARE(Caption(w), QString("Verb Conjugation (2 of 3)"));
        QCOMPARE(Shown(w), Verb("verb2"));
        QVERIFY(Box(w, "Infinitive")->hasFocus());
    }

    // Prior, First, Next and Last, without wrap-around.
    void navigation_data() {
        // start and shown count from 0, while verb names and caption count from 1: shown = 2 means
        // "verb3" and "3 of 4".
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("shown");
        QTest::newRow("Prior on the first") << 0 << "cmdPrior" << 0;
        QTest::newRow("Prior") << 2 << "cmdPrior" << 1;
        QTest::newRow("Next on the last") << 3 << "cmdNext" << 3;
        QTest::newRow("Next") << 1 << "cmdNext" << 2;
        QTest::newRow("First") << 2 << "cmdFirst" << 0;
        QTest::newRow("Last") << 0 << "cmdLast" << 3;
    }
    void navigation() {
        QFETCH(int, start);
        QFETCH(QString, button);
        QFETCH(int, shown);
        BuilderFixture f;
        ConjugationEditorWindow* w = OpenConjugationEditor(f, BuilderModeKind::Edit, Verbs(4));
        // The editor opens on the first entry, so the starting place is reached by clicking Next
        // that many times.
        for (int i = 0; i < start; ++i)
            QVERIFY(clickNamed(w, "cmdNext"));
        // Moves the focus away from the infinitive, so that the last check proves the button put
        // it back, even where the entry did not change.
        Box(w, "Text3")->setFocus();
        QVERIFY(clickNamed(w, button));
        QCOMPARE(w->draft().shown, shown);
        QCOMPARE(Shown(w), Verb(QString("verb%1").arg(shown + 1)));
        QCOMPARE(Caption(w), QString("Verb Conjugation (%1 of 4)").arg(shown + 1));
        QVERIFY(Box(w, "Infinitive")->hasFocus());
    }

    void aChangeIsKeptWhenTheButtonTakesTheFocus() {
        BuilderFixture f;
        ConjugationEditorWindow* w = OpenConjugationEditor(f, BuilderModeKind::Edit, Verbs(2));
        QLineEdit* t2 = Box(w, "Text2");
        t2->setFocus();
        t2->setText("typed"); // a program change: stored when the box loses the focus
        // The focus moves to the button before the click, as it would with a mouse, and this is
        // the moment the changed text goes into the draft.
        named<QPushButton>(w, "cmdNext")->setFocus();
        QVERIFY(clickNamed(w, "cmdNext"));
        // Going to the second entry and back refills the boxes from the draft, so the text can
        // only reappear if it was stored.
        QVERIFY(clickNamed(w, "cmdPrior"));
        QCOMPARE(Box(w, "Text2")->text(), QString("typed"));
        QCOMPARE(w->draft().conjugations[0].Forms[1], QString("typed"));
    }

    // Deleting the shown entry: what shows next.
    void deleteEntry_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("position"); // 1-based, as the caption shows it
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shownVerb");
        QTest::newRow("2 of 5") << 5 << 2 << "Verb Conjugation (2 of 4)"
                                << "verb3";
        QTest::newRow("5 of 5") << 5 << 5 << "Verb Conjugation (4 of 4)"
                                << "verb4";
        // With nothing left the caption reads "1 of 0", and the boxes keep showing the verb just
        // deleted. The draft's count is 0, so that text does not reach the file.
        QTest::newRow("the only one") << 1 << 1 << "Verb Conjugation (1 of 0)"
                                      << "verb1";
    }
    void deleteEntry() {
        QFETCH(int, count);
        QFETCH(int, position);
        QFETCH(QString, caption);
        QFETCH(QString, shownVerb);
        BuilderFixture f;
        ConjugationEditorWindow* w = OpenConjugationEditor(f, BuilderModeKind::Edit, Verbs(count));
        // The position counts from 1, so one click fewer is needed to get there.
        for (int i = 1; i < position; ++i)
            QVERIFY(clickNamed(w, "cmdNext"));
        QVERIFY(clickNamed(w, "cmdDelete"));
        QCOMPARE(Caption(w), caption);
        QCOMPARE(Shown(w), Verb(shownVerb));
        QCOMPARE(w->draft().verbCount, count - 1);
        QVERIFY(f.platform.messages.isEmpty());

        // The expected list is built without the editor's help: removing index position - 1 from
        // the original verbs must give what the file holds.
        QList<ConjugationEntry> expected = Verbs(count);
        expected.removeAt(position - 1);
        QVERIFY(clickNamed(w, "cmdSave"));
        QCOMPARE(Stored(f), expected);
    }

    void deleteOnAnEmptyTableDoesNothingAndAddStartsAgain() {
        BuilderFixture f;
        ConjugationEditorWindow* w = OpenConjugationEditor(f, BuilderModeKind::Edit, Verbs(1));
        QVERIFY(clickNamed(w, "cmdDelete"));
        // The second click meets an empty table: the count must stay at 0 and not drop to -1.
        QVERIFY(clickNamed(w, "cmdDelete"));
        QCOMPARE(w->draft().verbCount, 0);
        QCOMPARE(Caption(w), QString("Verb Conjugation (1 of 0)"));
        // Last would work out index -1 from a count of 0, so shown has to be held at 0.
        QVERIFY(clickNamed(w, "cmdLast"));
        QCOMPARE(w->draft().shown, 0);
        QVERIFY(clickNamed(w, "cmdAdd"));
        QCOMPARE(Caption(w), QString("Verb Conjugation (1 of 1)"));
        // The deleted verb was still in the boxes; the added entry has to start blank all the
        // same.
        QCOMPARE(Shown(w), ConjugationEntry{});
    }

    void theTableHoldsAtMost102() {
        BuilderFixture f;
        // Starting from 100 leaves room for exactly two more, so both the last accepted add and
        // the first refused one are seen.
        ConjugationEditorWindow* w = OpenConjugationEditor(f, BuilderModeKind::Edit, Verbs(100));
        QVERIFY(clickNamed(w, "cmdAdd"));
        QCOMPARE(Caption(w), QString("Verb Conjugation (101 of 101)"));
        QVERIFY(clickNamed(w, "cmdAdd"));
        QCOMPARE(Caption(w), QString("Verb Conjugation (102 of 102)"));
        QVERIFY(f.platform.messages.isEmpty());

        QVERIFY(clickNamed(w, "cmdAdd"));
        QCOMPARE(f.platform.messages.size(), 1);
        QCOMPARE(f.platform.messages[0].text,
                 QString("This library file already has the maximum number of conjugated verbs "
                         "(102).  If you wish to add more, you need to create a new library file "
                         "or delete some of the conjugated verbs in this library."));
        QCOMPARE(f.platform.messages[0].title, QString("Library Full"));
        QCOMPARE(f.platform.messages[0].icon, MsgIcon::Exclamation);
        // The refused add leaves the count as it was.
        QCOMPARE(w->draft().verbCount, 102);

        // Enter in the last form of the last entry says the same and stays.
        TypeAndEnter(w, "Infinitive", "ver");
        TypeAndEnter(w, "Text6", "ven");
        QCOMPARE(f.platform.messages.size(), 2);
        QCOMPARE(f.platform.messages[1].title, QString("Library Full"));
        QCOMPARE(Caption(w), QString("Verb Conjugation (102 of 102)"));
        // The typed text is stored before the table is found to be full, so the message costs the
        // user nothing.
        QCOMPARE(w->draft().conjugations[101].Infinitive, QString("ver"));
        QCOMPARE(w->draft().conjugations[101].Forms[5], QString("ven"));
    }

    void specialKeysWriteIntoTheBoxLastFocused() {
        BuilderFixture f;
        ConjugationEditorWindow* w =
            OpenConjugationEditor(f, BuilderModeKind::Edit, {Verb("tener"), Verb("poner")});
        QLineEdit* t4 = Box(w, "Text4");
        t4->setFocus();
        // With the caret after "te" in "tener4", the key gives "te" + "ñ" + "ner4", and the caret
        // moves to 3, behind the new letter.
        t4->setCursorPosition(2);
        named<QPushButton>(w, "Command4")->setFocus(); // the click takes the focus
        QVERIFY(clickNamed(w, "Command4"));            // ñ
        QCOMPARE(t4->text(), QString("teñner4"));
        QVERIFY(t4->hasFocus());
        QCOMPARE(t4->cursorPosition(), 3);
        // The inserted letter must be in the draft at once, without waiting for Enter or another
        // loss of focus.
        QCOMPARE(w->draft().conjugations[0].Forms[3], QString("teñner4"));

        QVERIFY(clickNamed(w, "cmdNext"));
        // After Next the infinitive is the box last focused, so the next key writes there and no
        // longer into the fourth form. The change has to land in the second entry.
        QLineEdit* inf = Box(w, "Infinitive");
        inf->setCursorPosition(0);
        named<QPushButton>(w, "Command7")->setFocus();
        QVERIFY(clickNamed(w, "Command7")); // ¿
        QCOMPARE(inf->text(), QString("¿poner"));
        QCOMPARE(w->draft().conjugations[1].Infinitive, QString("¿poner"));
    }

    void anEmptiedInfinitiveIsDroppedAtSave() {
        BuilderFixture f;
        ConjugationEditorWindow* w = OpenConjugationEditor(f, BuilderModeKind::Edit, Verbs(3));
        QVERIFY(clickNamed(w, "cmdNext"));
        // Blanks alone count as no infinitive. The forms of the second verb are still filled, yet
        // the whole entry is dropped at save.
        TypeAndEnter(w, "Infinitive", "   ");
        QVERIFY(clickNamed(w, "cmdSave"));
        QCOMPARE(Stored(f), (QList<ConjugationEntry>{Verb("verb1"), Verb("verb3")}));
        const HeaderResult h = ReadLibraryHeader(f.platform.files(), f.state.Library.LibraryPath);
        QCOMPARE(h->ConjCount, 2);
        // Two verbs and the one noun from the test library.
        QCOMPARE(h->TotalCount, 3);
    }

    // While Save asks whether to replace another teacher's version, the
    // question takes the focus from the box being typed in: that box's text
    // stays with the verb it shows; the other verbs are saved as they are.
    void theQuestionTakingTheFocusChangesNoOtherVerb() {
        BuilderFixture f;
        ConjugationEditorWindow* w = OpenConjugationEditor(f, BuilderModeKind::Edit, Verbs(3));
        QVERIFY(w);
        // Comes before the other version is written, so that the save below meets a file that
        // differs from the one noted.
        NoteOpenedLibrary(f.state, f.platform.files());
        // Another teacher's save meanwhile, every section where it was.
        LibraryBytes theirs;
        theirs.languageField = "SPANISH";
        // "cosa" is as long as "casa", so the contents differ while the sections keep their
        // places.
        theirs.nouns = {{"house", "cosa"}};
        theirs.conjugations = Verbs(3);
        QVERIFY(put(f.state.Library.LibraryPath, theirs.bytes()));

        QLineEdit* infinitive = Box(w, "Infinitive");
        QVERIFY(infinitive->hasFocus());
        QTest::keyClicks(infinitive, "x");
        // Runs whenever a message is recorded, which puts the loss of focus in the middle of the
        // save. It stays in place for the second save too.
        f.platform.onMessage = [&](const RecordedMessage&) {
            // As a message box does when it opens.
            QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QApplication::sendEvent(infinitive, &out);
        };
        QList<ConjugationEntry> expected = Verbs(3);
        // Only the first verb was typed into. If the late loss of focus wrote its box into another
        // entry, the comparison would show it.
        expected[0].Infinitive = "verb1x";

        f.platform.answers = {MsgAnswer::No};
        QVERIFY(clickNamed(w, "cmdSave"));
        QCOMPARE(f.platform.messages.size(), 1);
        QCOMPARE(f.platform.messages[0].buttons, MsgButtons::YesNo);
        QVERIFY(f.form8());
        // The draft's table has room for more entries than are in use, so only the first three are
        // compared.
        QCOMPARE(QList<ConjugationEntry>(w->draft().conjugations.begin(),
                                         w->draft().conjugations.begin() + 3),
                 expected);
        QCOMPARE(Caption(w), QString("Verb Conjugation (1 of 3)"));

        // This time the save is let through, and the file has to hold the same three verbs that
        // the refused save left in the draft.
        f.platform.answers = {MsgAnswer::Yes};
        QVERIFY(clickNamed(w, "cmdSave"));
        Settle();
        QVERIFY(!f.form8());
        QCOMPARE(Stored(f), expected);
    }

    void cancelAsksFirst() {
        BuilderFixture f;
        ConjugationEditorWindow* w = OpenConjugationEditor(f, BuilderModeKind::Edit, Verbs(2));
        TypeAndEnter(w, "Infinitive", "changed");
        // The bytes are kept after the edit was entered, so the comparison at the end also shows
        // that typing alone does not touch the file.
        const QByteArray before = slurp(f.state.Library.LibraryPath);
        f.platform.answers = {MsgAnswer::No};
        QVERIFY(clickNamed(w, "cmdCancel"));
        QCOMPARE(f.platform.messages.size(), 1);
        QCOMPARE(f.platform.messages[0].text,
                 QString("Are you sure you want to quit without saving your changes to disk?"));
        QCOMPARE(f.platform.messages[0].title, QString("Quit Without Saving Changes"));
        QCOMPARE(f.platform.messages[0].icon, MsgIcon::Information);
        QCOMPARE(f.platform.messages[0].buttons, MsgButtons::YesNo);
        // Answering No must lead back to the open editor with the focus in the infinitive, ready
        // for more typing.
        QVERIFY(f.form8());
        QVERIFY(Box(w, "Infinitive")->hasFocus());

        f.platform.answers = {MsgAnswer::Yes};
        QVERIFY(clickNamed(w, "cmdCancel"));
        QVERIFY(!f.form8());
        QVERIFY(MenusAfterBuilder(f.shell));
        QCOMPARE(slurp(f.state.Library.LibraryPath), before);
    }

    // Whatever step of the save fails, the file stays as it was and the
    // entries stay in the editor until a save succeeds.
    void aFailedSaveLosesNothing() {
        BuilderFixture f;
        ConjugationEditorWindow* w = OpenConjugationEditor(f, BuilderModeKind::Edit, Verbs(2));
        QVERIFY(clickNamed(w, "cmdAdd"));
        TypeAndEnter(w, "Infinitive", "nuevo");
        // The check passed in describes the editor while saves fail: still open, with three
        // entries and the added one shown.
        SaveFailingEachStep(f, w, "cmdSave", [&] {
            QVERIFY(f.form8());
            QCOMPARE(w->draft().verbCount, 3);
            QCOMPARE(Caption(w), QString("Verb Conjugation (3 of 3)"));
        });
        // A failed check inside the helper or the lambda returns only from there. Without this
        // test the code would go on with a window that may be gone.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!f.form8());
        // The two verbs from the file plus the added one, which has an infinitive and no forms and
        // is still stored.
        QCOMPARE(Stored(f).size(), 3);
        QCOMPARE(Stored(f).last().Infinitive, QString("nuevo"));
    }

    void aCharacterALibraryCannotHoldIsRefusedAtEnter() {
        BuilderFixture f;
        ConjugationEditorWindow* w = OpenConjugationEditor(f, BuilderModeKind::New, {});
        TypeAndEnter(w, "Infinitive", "essen");
        // The library's character set has no place for these letters. Enter reports that and keeps
        // the focus in the box, so the text can be corrected there.
        TypeAndEnter(w, "Text1", "食べる");
        QCOMPARE(f.platform.messages.size(), 1);
        QVERIFY(f.platform.messages[0].text.contains("cannot store"));
        QCOMPARE(f.platform.messages[0].title, QString("Library Builder"));
        QVERIFY(Box(w, "Text1")->hasFocus());
        // Save refuses it as well and shows the entry.
        QVERIFY(clickNamed(w, "cmdAdd"));
        QVERIFY(clickNamed(w, "cmdSave"));
        QCOMPARE(f.platform.messages.size(), 2);
        QVERIFY(f.form8());
        // Save goes back from the second entry to the one it refuses, with the typed text still in
        // its box, and the editor stays open.
        QCOMPARE(Caption(w), QString("Verb Conjugation (1 of 2)"));
        QCOMPARE(Box(w, "Text1")->text(), QString("食べる"));
    }
};

// Starts a full QApplication, which the windows, the focus checks and the simulated key presses
// need.
QTEST_MAIN(ConjugationEditorTest)
#include "ConjugationEditorTest.moc"
