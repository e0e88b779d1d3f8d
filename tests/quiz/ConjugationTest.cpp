/*
 * Drives the conjugation quiz window through its named widgets and checks what the user sees after
 * six verb forms are judged at once. The tests give a fixture its verbs, open the window on a
 * session, fill the boxes and press OK, then Next or Quit. Colours, labels and counts are read
 * from the window and its session, messages from the fixture. The last test goes the longer way,
 * from the menu command through the name dialog to the score and history files. Replies to dialogs
 * must be queued before the click that raises them.
 */
#include "quiz/ConjugationTestWindow.h"
#include "quiz/TestCommands.h"
#include "students/NamesFile.h"
#include "students/ScoresFile.h"

#include "LibraryBytes.h"
#include "QuizFixture.h"
#include "ReviewsHistory.h"

#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

using namespace vb;
using namespace vb::test;

namespace {

const QStringList Hablar{"hablo", "hablas", "habla", "hablamos", "habláis", "hablan"};
const QStringList Comer{"como", "comes", "come", "comemos", "coméis", "comen"};

// Puts hablar first and comer second; the headings, the index order in randomOrder and the total
// of 12 forms rely on these two verbs and their order.
void setVerbs(QuizFixture& f) {
    f.setVerbs({Verb(QStringLiteral("hablar"), Hablar), Verb(QStringLiteral("comer"), Comer)});
    f.title = QStringLiteral("Verb Conjugation Quiz");
}

QLineEdit* box(QWidget* form, int k) {
    return named<QLineEdit>(form, QStringLiteral("Text%1").arg(k));
}

// QStringList::value gives an empty string past the end, so a short list blanks the remaining
// boxes and an empty one blanks all six. setText sends no key events, so the focus doesn't move as
// it does with ENTER.
void typeForms(QWidget* form, const QStringList& forms) {
    for (int k = 1; k <= 6; ++k)
        box(form, k)->setText(forms.value(k - 1));
}

// Reads the palette's Text role, in which a verdict shows: blue for right, red for wrong, and
// black before judging.
QColor textColour(QLineEdit* b) {
    return b->palette().color(QPalette::Text);
}

// isHidden() looks at the widget's own flag and not at its parents, so the result doesn't depend
// on the window being on screen. A name that finds no widget counts as not shown.
bool shown(QWidget* form, const QString& name) {
    auto* w = named<QWidget>(form, name);
    return w && !w->isHidden();
}

} // namespace

// Qt Test runs the private slots as tests; one ending in _data fills the table for its namesake,
// which then runs once per row. A test builds its own fixture, so counts and messages don't carry
// over.
class ConjugationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstVerb() {
        QuizFixture f;
        setVerbs(f);
        ConjugationTestWindow* form = ConjugationTestWindow::open(*f.ctx, f.session());
        QCOMPARE(form->windowTitle(), QStringLiteral("Verb Conjugation"));
        QCOMPARE(f.labelText(form, "lblHead"), QStringLiteral("Present Tense:  ( 1 of  2)"));
        QCOMPARE(f.labelText(form, "lblInfinitive"), QStringLiteral("hablar"));
        // Label1 to Label6 name the persons and Label7 to Label12 hold the stored forms beside the
        // boxes, hence k + 6. The person labels are indexed from 0.
        for (int k = 1; k <= 6; ++k) {
            QCOMPARE(f.labelText(form, QStringLiteral("Label%1").arg(k)),
                     f.state.Library.PersonLabels[static_cast<size_t>(k - 1)]);
            QVERIFY(!shown(form, QStringLiteral("Label%1").arg(k + 6)));
        }
        QCOMPARE(f.labelText(form, "Label1"), QStringLiteral("yo"));
        QVERIFY(!shown(form, "Frame1"));
        QVERIFY(shown(form, "cmdOK"));
        QVERIFY(!shown(form, "cmdNext"));
        QCOMPARE(named<QPushButton>(form, "SKey4")->text(), QStringLiteral("ñ"));
        QCOMPARE(QApplication::focusWidget(), box(form, 1));
        QCOMPARE(form->currentBox(), 1);
    }

    void judging_data() {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QList<bool>>("right");
        // Right count, wrong count, right percentage and wrong percentage, with the numbers padded
        // to three places. Percentages are rounded: 5 of 6 is 83.33 and shows 83%, 1 of 6 is 16.67
        // and shows 17%.
        QTest::addColumn<QStringList>("labels"); // Label15 to Label18
        // The empty list leaves six blank boxes, and a blank box counts as a wrong form, not as a
        // skipped one.
        QTest::newRow("six empty boxes")
            << QStringList{} << QList<bool>{false, false, false, false, false, false}
            << QStringList{"  0", "  6", "  0%", "100%"};
        QStringList trailing = Hablar;
        // Blanks aren't trimmed: the one after habla is enough to make box 3 wrong.
        trailing[2] = "habla ";
        QTest::newRow("a trailing blank")
            << trailing << QList<bool>{true, true, false, true, true, true}
            << QStringList{"  5", "  1", " 83%", " 17%"};
        // Without options the comparison is exact, so the capital in box 1, the missing accent in
        // box 5 and the leading blank in box 6 cost three forms, which leaves 3 of 6.
        QStringList cased = Hablar;
        cased[0] = "Hablo";
        cased[4] = "hablais";
        cased[5] = " hablan";
        QTest::newRow("case, accent and a leading blank")
            << cased << QList<bool>{false, true, true, true, false, false}
            << QStringList{"  3", "  3", " 50%", " 50%"};
        QTest::newRow("1 of 6 right") << QStringList{"hablo", "x", "x", "x", "x", "x"}
                                      << QList<bool>{true, false, false, false, false, false}
                                      << QStringList{"  1", "  5", " 17%", " 83%"};
    }
    void judging() {
        QFETCH(QStringList, typed);
        QFETCH(QList<bool>, right);
        QFETCH(QStringList, labels);
        QuizFixture f;
        setVerbs(f);
        ConjugationTestWindow* form = ConjugationTestWindow::open(*f.ctx, f.session());
        typeForms(form, typed);
        QVERIFY(clickNamed(form, "cmdOK"));
        for (int k = 1; k <= 6; ++k) {
            const bool ok = right[k - 1];
            QCOMPARE(textColour(box(form, k)), ok ? QColor(0, 0, 255) : QColor(255, 0, 0));
            // The stored form becomes visible beside a wrong box and stays hidden beside a right
            // one, but its text is set either way, so the next check holds for hidden labels too.
            QCOMPARE(shown(form, QStringLiteral("Label%1").arg(k + 6)), !ok);
            QCOMPARE(f.labelText(form, QStringLiteral("Label%1").arg(k + 6)), Hablar[k - 1]);
        }
        QCOMPARE(f.labelText(form, "Label15"), labels[0]);
        QCOMPARE(f.labelText(form, "Label16"), labels[1]);
        QCOMPARE(f.labelText(form, "Label17"), labels[2]);
        QCOMPARE(f.labelText(form, "Label18"), labels[3]);
        QVERIFY(shown(form, "Frame1"));
        QVERIFY(!shown(form, "cmdOK"));
        QVERIFY(shown(form, "cmdNext"));
        QCOMPARE(QApplication::focusWidget(), named<QWidget>(form, "cmdNext"));
        // No beep and no message per verb.
        QCOMPARE(f.platform.beeps, 0);
        QVERIFY(f.platform.messages.isEmpty());
    }

    // A form right only thanks to an option turns blue; lblExactly names the
    // stored forms that differed until Next.
    void optionsForgiveForms() {
        QuizFixture f;
        setVerbs(f);
        f.state.Options.IgnoreAccents = true;
        f.state.Options.IgnoreCapitals = true;
        // QPointer turns null when the window is destroyed, which lets the end of the test check
        // that the quiz has closed it.
        QPointer<ConjugationTestWindow> form = ConjugationTestWindow::open(*f.ctx, f.session());
        QVERIFY(!shown(form, "lblExactly"));
        QStringList typed = Hablar;
        typed[0] = "Hablo";
        // A different letter is neither an accent nor a capital, so box 3 stays wrong while boxes
        // 1 and 5 are forgiven.
        typed[2] = "hable";
        typed[4] = "hablais";
        typeForms(form, typed);
        QVERIFY(clickNamed(form, "cmdOK"));
        for (int k : {1, 5})
            QCOMPARE(textColour(box(form, k)), QColor(0, 0, 255));
        QCOMPARE(textColour(box(form, 3)), QColor(255, 0, 0));
        QVERIFY(!shown(form, "Label7"));
        QVERIFY(shown(form, "Label9"));
        QVERIFY(!shown(form, "Label11"));
        QVERIFY(shown(form, "lblExactly"));
        // The forgiven forms are listed in box order. The wrong one is left out, because its
        // stored form already stands beside the box in Label9.
        QCOMPARE(f.labelText(form, "lblExactly"), QStringLiteral("Exactly: hablo, habláis"));
        QCOMPARE(f.labelText(form, "Label15"), QStringLiteral("  5"));
        QCOMPARE(f.labelText(form, "Label16"), QStringLiteral("  1"));
        QVERIFY(shown(form, "cmdCountRight"));
        QVERIFY(clickNamed(form, "cmdNext"));
        QVERIFY(!shown(form, "lblExactly"));
        QVERIFY(!shown(form, "cmdCountRight"));
        // The second verb typed exactly shows nothing.
        typeForms(form, Comer);
        QVERIFY(clickNamed(form, "cmdOK"));
        QVERIFY(!shown(form, "lblExactly"));
        QVERIFY(!shown(form, "cmdCountRight"));
        QVERIFY(clickNamed(form, "cmdNext"));
        f.settle();
        QVERIFY(form.isNull());
        // 5 right in the first verb and 6 in the second make 11 of 12. That is 91.67, and the
        // message drops the fraction, whereas the window's labels round.
        QCOMPARE(f.messageTexts().value(0),
                 QStringLiteral("You scored  11 out of  12  which is  91%.\r\n"
                                "(capitals and accents ignored)"));
    }

    // Count Last as Right after OK: the verb's wrong forms count as right and
    // turn blue, once; the score message says how many forms were overruled.
    void countLastAsRight_data() {
        QTest::addColumn<bool>("pressNext");
        QTest::newRow("then Next") << true;
        QTest::newRow("then Quit") << false;
    }
    void countLastAsRight() {
        QFETCH(bool, pressNext);
        QuizFixture f;
        setVerbs(f);
        // Keeps hablar alone, so the total is 6 and Next ends the quiz just as Quit does.
        f.verbs = f.verbs.mid(0, 1);
        QPointer<ConjugationTestWindow> form = ConjugationTestWindow::open(*f.ctx, f.session());
        QStringList typed = Hablar;
        typed[1] = "habals";
        typed[5] = "hablen";
        typeForms(form, typed);
        QVERIFY(clickNamed(form, "cmdOK"));
        auto* button = named<QPushButton>(form, "cmdCountRight");
        QVERIFY(shown(form, "cmdCountRight"));
        QCOMPARE(button->text(), QStringLiteral("Count Last as &Right"));
        QVERIFY(clickNamed(form, "cmdCountRight"));
        for (int k = 1; k <= 6; ++k)
            QCOMPARE(textColour(box(form, k)), QColor(0, 0, 255));
        // The stored forms stay beside the overruled boxes.
        QVERIFY(shown(form, "Label8"));
        QVERIFY(shown(form, "Label12"));
        // Both wrong forms move at once: 4 right and 2 wrong become 6 and 0.
        QCOMPARE(f.labelText(form, "Label15"), QStringLiteral("  6"));
        QCOMPARE(f.labelText(form, "Label16"), QStringLiteral("  0"));
        QCOMPARE(f.labelText(form, "Label17"), QStringLiteral("100%"));
        QCOMPARE(f.labelText(form, "Label18"), QStringLiteral("  0%"));
        QVERIFY(!shown(form, "cmdCountRight"));
        QCOMPARE(QApplication::focusWidget(), named<QWidget>(form, "cmdNext"));
        // The button is hidden by now and is pressed again. Counting the two forms twice would
        // give 8 right and -2 wrong, so the totals must stay at 6 and 0.
        QVERIFY(clickNamed(form, "cmdCountRight"));
        QCOMPARE(form->session().rightCount(), 6);
        QCOMPARE(form->session().wrongCount(), 0);
        QVERIFY(clickNamed(form, pressNext ? "cmdNext" : "cmdQuit"));
        f.settle();
        QVERIFY(form.isNull());
        QCOMPARE(f.messageTexts(), (QStringList{"You scored  6 out of  6  which is  100%.\r\n"
                                                "(2 forms counted right by you)",
                                                SaveScoreQuestion}));
    }

    // Goes from a verb with six right forms to one left blank, to see that Next resets boxes,
    // colours and buttons but keeps the counters.
    void nextVerb() {
        QuizFixture f;
        setVerbs(f);
        ConjugationTestWindow* form = ConjugationTestWindow::open(*f.ctx, f.session());
        typeForms(form, Hablar);
        QVERIFY(clickNamed(form, "cmdOK"));
        QVERIFY(clickNamed(form, "cmdNext"));
        QCOMPARE(f.labelText(form, "lblHead"), QStringLiteral("Present Tense:  ( 2 of  2)"));
        QCOMPARE(f.labelText(form, "lblInfinitive"), QStringLiteral("comer"));
        for (int k = 1; k <= 6; ++k) {
            QCOMPARE(box(form, k)->text(), QString());
            QCOMPARE(textColour(box(form, k)), QColor(Qt::black));
            // The labels get comer's forms as soon as the verb appears; judging later decides
            // which of them become visible.
            QCOMPARE(f.labelText(form, QStringLiteral("Label%1").arg(k + 6)), Comer[k - 1]);
        }
        QVERIFY(!shown(form, "Frame1"));
        QVERIFY(shown(form, "cmdOK"));
        QVERIFY(!shown(form, "cmdNext"));
        QCOMPARE(QApplication::focusWidget(), box(form, 1));
        // The counters go on across verbs: 6 of 12 forms.
        typeForms(form, {});
        QVERIFY(clickNamed(form, "cmdOK"));
        QCOMPARE(f.labelText(form, "Label17"), QStringLiteral(" 50%"));
        QCOMPARE(f.labelText(form, "Label16"), QStringLiteral("  6"));
    }

    void randomOrder() {
        QuizFixture f;
        setVerbs(f);
        f.state.Settings.NormalOrder = false;
        // The fixture supplies the order instead of chance: index 1 comes first, so the quiz
        // begins with comer. It must be set before the window opens, because the first verb is
        // then on screen at once.
        f.randomOrder = {1, 0};
        ConjugationTestWindow* form = ConjugationTestWindow::open(*f.ctx, f.session());
        QCOMPARE(f.labelText(form, "lblInfinitive"), QStringLiteral("comer"));
    }

    // ENTER moves from box to box and from the last box to OK without
    // judging; ENTER on OK judges.
    void enterThroughTheBoxes() {
        QuizFixture f;
        setVerbs(f);
        ConjugationTestWindow* form = ConjugationTestWindow::open(*f.ctx, f.session());
        for (int k = 1; k <= 6; ++k) {
            QCOMPARE(QApplication::focusWidget(), box(form, k));
            box(form, k)->setText(Hablar[k - 1]); // keyClicks types ASCII only
            QTest::keyClick(box(form, k), Qt::Key_Return);
            QCOMPARE(box(form, k)->text(), Hablar[k - 1]);
        }
        QCOMPARE(QApplication::focusWidget(), named<QWidget>(form, "cmdOK"));
        // Six filled boxes alone must not change the counts; right plus wrong stays 0 until OK is
        // pressed.
        QCOMPARE(form->session().rightCount() + form->session().wrongCount(), 0);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(form->session().rightCount(), 6);
        QCOMPARE(QApplication::focusWidget(), named<QWidget>(form, "cmdNext"));
        // Once judged, ENTER in the last box goes to Next, which stands in
        // OK's place.
        box(form, 6)->setFocus();
        QTest::keyClick(box(form, 6), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), named<QWidget>(form, "cmdNext"));
        // Still 6 and not 12: this ENTER moved the focus and didn't judge the verb a second time.
        QCOMPARE(form->session().rightCount(), 6);
    }

    void specialKeys_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // The starting text is hablamos. The caret stands after hab, so the é goes in before
        // lamos.
        QTest::newRow("at the caret") << "Spanish" << 3 << 0 << "SKey2"
                                      << "habélamos";
        // The four letters from position 4, amos, are selected, and the é takes their place.
        QTest::newRow("over the selection") << "Spanish" << 4 << 4 << "SKey2"
                                            << "hablé";
        // SKey8 has no caption in German, so an empty text replaces the selected amos and habl is
        // left.
        QTest::newRow("empty caption removes the selection") << "German" << 4 << 4 << "SKey8"
                                                             << "habl";
    }
    void specialKeys() {
        QFETCH(QString, language);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QuizFixture f(language);
        setVerbs(f);
        ConjugationTestWindow* form = ConjugationTestWindow::open(*f.ctx, f.session());
        QLineEdit* third = box(form, 4);
        third->setFocus();
        third->setText(QStringLiteral("hablamos"));
        if (length > 0)
            third->setSelection(start, length);
        else
            third->setCursorPosition(start);
        // A mouse click can take the focus from the box, so the window has to remember which box
        // was in use and where its caret or selection stood, then give the focus back.
        QTest::mouseClick(named<QWidget>(form, key), Qt::LeftButton);
        QCOMPARE(form->currentBox(), 4);
        QCOMPARE(third->text(), expected);
        QCOMPARE(QApplication::focusWidget(), third);
        // One character goes in at start, so the caret belongs at start + 1. The cap serves the
        // empty key, where 4 + 1 would lie past the end of habl.
        QCOMPARE(third->cursorPosition(), std::min<int>(start + 1, expected.size()));
        QCOMPARE(box(form, 1)->text(), QString());
    }

    void quit_data() {
        QTest::addColumn<int>("verbsJudged");
        QTest::addColumn<bool>("pressNext");
        QTest::addColumn<QString>("message");
        QTest::newRow("before the first OK") << 0 << false << "";
        // 1 of 6 is 16.67: the message cuts it to 16%, while the label in judging shows 17% for
        // the same count.
        QTest::newRow("after OK on the first verb")
            << 1 << false << "You scored  1 out of  6  which is  16%.";
        QTest::newRow("after OK on the last verb, before Next")
            << 2 << false << "You scored  2 out of  12  which is  16%.";
        QTest::newRow("Next after the last verb")
            << 2 << true << "You scored  2 out of  12  which is  16%.";
    }
    void quit() {
        QFETCH(int, verbsJudged);
        QFETCH(bool, pressNext);
        QFETCH(QString, message);
        QuizFixture f;
        setVerbs(f);
        f.state.Settings.ForeignToEnglish = true;
        QPointer<ConjugationTestWindow> form = ConjugationTestWindow::open(*f.ctx, f.session());
        // The direction setting does not apply: the forms are typed from
        // English.
        QCOMPARE(TestCode(form->session().info()), QStringLiteral("CFES"));
        for (int v = 0; v < verbsJudged; ++v) {
            typeForms(form, {v == 0 ? "hablo" : "como"});
            QVERIFY(clickNamed(form, "cmdOK"));
            // Next is pressed between verbs but not after the last one. That final press is left
            // to the step below the loop, where the row decides between Next and Quit.
            if (v + 1 < verbsJudged)
                QVERIFY(clickNamed(form, "cmdNext"));
        }
        QVERIFY(clickNamed(form, pressNext ? "cmdNext" : "cmdQuit"));
        f.settle();
        QVERIFY(form.isNull());
        QVERIFY(f.shell->allMenusEnabled());
        if (message.isEmpty()) {
            QVERIFY(f.platform.messages.isEmpty());
            return;
        }
        QCOMPARE(f.messageTexts(), (QStringList{message, SaveScoreQuestion}));
        QCOMPARE(f.platform.messages[0].title, QStringLiteral("Quiz Results"));
        QCOMPARE(f.platform.messages[0].icon, MsgIcon::Information);
        QCOMPARE(f.platform.messages[1].title, QStringLiteral("Save Test Score"));
        QCOMPARE(f.platform.messages[1].icon, MsgIcon::Question);
    }

    // Launched from the Test menu and saved for a student: the record's code
    // is C, F, E and the language's initial in either direction.
    void savedCode_data() {
        QTest::addColumn<bool>("foreignToEnglish");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("history"); // the folder keeps word histories
        QTest::newRow("foreign to English") << true << "Spanish"
                                            << "CFES" << false;
        QTest::newRow("English to foreign") << false << "Spanish"
                                            << "CFES" << false;
        QTest::newRow("French") << true << "French"
                                << "CFEF" << false;
        QTest::newRow("French, word histories kept") << true << "French"
                                                     << "CFEF" << true;
    }
    void savedCode() {
        QFETCH(bool, foreignToEnglish);
        QFETCH(QString, language);
        QFETCH(QString, code);
        QFETCH(bool, history);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QuizFixture f(language);
        f.state.Program.DataFolder = dir.path();
        f.state.Library.LibraryName = QStringLiteral("LIB");
        f.state.Settings.ForeignToEnglish = foreignToEnglish;
        f.state.Settings.MultipleChoice = true;
        // The verb goes into a library file here instead of through setVerbs. As it is the only
        // one, the first Next ends the quiz.
        QVERIFY(WriteLibraryFixture(f.state, dir.filePath(QStringLiteral("LIB.DAT")), {{"a", "b"}},
                                    {Verb(QStringLiteral("hablar"), Hablar)}));
        const Result<QByteArray> names = StudentNamesBytes({QStringLiteral("Ana Lopez")});
        QVERIFY(names);
        QVERIFY(put(NamesFilePath(dir.path()), *names));
        // A history file that exists, even without records, makes the program keep histories. If
        // there is none, saving the test must not create one.
        if (history)
            QVERIFY(put(ReviewsFilePath(dir.path()), historyFile({})));

        RunTestCommand(*f.ctx, CategoryCommand::Conjugation);
        QVERIFY(f.shell->allMenusDisabled());
        auto* form = f.shell->findChild<ConjugationTestWindow*>("frmForm6");
        QVERIFY(form);
        typeForms(form, Hablar);
        QVERIFY(clickNamed(form, "cmdOK"));
        // Ok answers the score message and Yes the save question, in the order in which the click
        // on Next raises them.
        f.platform.answers = {MsgAnswer::Ok, MsgAnswer::Yes};
        // Runs on the name dialog: it selects the one student, presses the select button and hands
        // back the dialog's result. If the list is missing or doesn't hold exactly one name, it
        // returns 0 and presses nothing.
        f.platform.dialogScripts.append([](QDialog& d) {
            auto* list = d.findChild<QListWidget*>(QStringLiteral("List1"));
            if (!list || list->count() != 1)
                return 0;
            list->setCurrentRow(0);
            list->item(0)->setSelected(true);
            d.findChild<QPushButton*>(QStringLiteral("cmdSelect"))->click();
            return d.result();
        });
        QVERIFY(clickNamed(form, "cmdNext"));
        f.settle();
        QCOMPARE(f.platform.modalDialogs, QStringList{"frmGetName"});
        const Result<ScoresFile> scores = ReadScoreRecords(f.platform.files(), dir.path(), false);
        QVERIFY(scores);
        const QList<ScoreRecord>& records = scores->records;
        QCOMPARE(records.size(), 1);
        QCOMPARE(records[0].RecordName.trimmed(), QStringLiteral("Ana Lopez"));
        QCOMPARE(records[0].RecordCode, code);
        // The score counts forms, 6 for this verb, whereas the history gets a single record for
        // the verb as a whole.
        QCOMPARE(records[0].RecordCorrect, 6);
        QCOMPARE(records[0].RecordWrong, 0);
        QVERIFY(f.shell->allMenusEnabled());
        // The verb's six forms right: one Good answer in its history.
        const QByteArray kept = slurp(ReviewsFilePath(dir.path()));
        if (!history) {
            QVERIFY(!QFile::exists(ReviewsFilePath(dir.path())));
            return;
        }
        // The size proves that exactly one record follows the header, so parsing can start right
        // behind the header.
        QCOMPARE(kept.size(), ReviewsHeaderSize + ReviewRecordSize);
        const std::optional<ReviewRecord> r =
            ParseReviewRecord(kept.constData() + ReviewsHeaderSize);
        QVERIFY(r);
        QCOMPARE(r->Student, QStringLiteral("Ana Lopez"));
        QCOMPARE(r->Library, QStringLiteral("LIB"));
        QCOMPARE(r->Language, language);
        QCOMPARE(r->category, Category::Conjugations);
        QCOMPARE(r->Mode, ConjugationMode);
        QCOMPARE(r->grade, Grade::Good);
        QCOMPARE(r->Word, QStringLiteral("hablar"));
    }
};

// Supplies main() with the QApplication that widgets need. The moc output is included afterwards
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ConjugationTest)
#include "ConjugationTest.moc"
