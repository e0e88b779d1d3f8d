/*
 * Tests the path from a quiz library to a printed test sheet, and the saving of missed words as a
 * new library. The test slots set up a QuizFixture with entry counts or a library file, then work
 * either the dialog itself or the command PrintATestSheet. For the command, a script queued in
 * f.platform plays the user, and print jobs and messages are recorded there to be compared. So a
 * script, an input answer or a print outcome has to be in place before the call that uses it. Page
 * fitting is tested apart from the dialog, by printing to a real PDF file.
 */
#include "quiz/TestSheetWindow.h"

#include "LibraryBytes.h"
#include "QuizFixture.h"
#include "app/PagePrinter.h"
#include "library/NewLibraryName.h"
#include "quiz/QuizResultsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>

using namespace vb;
using namespace vb::test;

namespace {

// The answer line of a written question. Filtering a page for this text counts the written
// questions, because the runs of underscores in the Name and Date line are shorter than 20 and do
// not match.
const QString Blank = QString(20, QLatin1Char('_'));

// Sets the counts in the order of the rows of cboCategory, so counts[3] belongs to row 3. Just the
// header changes and no entries are stored, which is enough for a dialog that is built but not
// printed from.
void setCounts(AppState& s, std::array<int, 5> counts) {
    LibraryHeader& h = s.Library.Header;
    h.NounCount = counts[0];
    h.VerbCount = counts[1];
    h.ConjCount = counts[2];
    h.MiscCount = counts[3];
    h.PhraseCount = counts[4];
}

// QComboBox cannot tell whether a row is enabled, so the item of its standard model is asked. With
// another kind of model the cast gives null and the answer is false for every row.
bool itemEnabled(QComboBox* box, int row) {
    auto* model = qobject_cast<QStandardItemModel*>(box->model());
    return model && model->item(row)->isEnabled();
}

// The pages of a PDF file, counted by their page objects.
int pdfPages(const QString& path) {
    const QByteArray pdf = slurp(path);
    int pages = 0;
    // The character after "/Type /Page" is part of the match so that the page tree's "/Type
    // /Pages" is not counted as a page.
    for (const char* end : {"\n", "\r", " ", ">"})
        pages += static_cast<int>(pdf.count(QByteArray("/Type /Page") + end));
    return pages;
}

} // namespace

class TestSheetWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dialog() {
        QuizFixture f;
        // The counts cover the cases the dialog tells apart: 0 disables a row, 3 is too few for
        // multiple choice, 12 is below the default of 20 questions and 30 is above it.
        setCounts(f.state, {12, 0, 7, 3, 30});
        f.state.Settings.ForeignToEnglish = false;
        f.state.Settings.MultipleChoice = true;
        TestSheetWindow d(f.state, f.shell.get());
        QCOMPARE(d.objectName(), QString("frmTestSheet"));
        QCOMPARE(d.windowTitle(), QString("Print a Test Sheet"));
        for (const char* name : {"lblCategory", "lblQuestions"})
            QVERIFY2(named<QLabel>(&d, name), name);
        auto* category = named<QComboBox>(&d, "cboCategory");
        auto* toEnglish = named<QRadioButton>(&d, "optForeignToEnglish");
        auto* fromEnglish = named<QRadioButton>(&d, "optEnglishToForeign");
        auto* writtenKind = named<QRadioButton>(&d, "optWritten");
        auto* choiceKind = named<QRadioButton>(&d, "optMultipleChoice");
        auto* count = named<QSpinBox>(&d, "txtQuestions");
        auto* random = named<QCheckBox>(&d, "chkRandom");
        auto* direction = named<QGroupBox>(&d, "fraDirection");
        // A failed QVERIFY returns from the test, so a widget that is missing or renamed ends it
        // here and not in a null pointer further down.
        QVERIFY(category && toEnglish && fromEnglish && writtenKind && choiceKind && count &&
                random && direction && named<QGroupBox>(&d, "fraKind"));
        QVERIFY(named<QPushButton>(&d, "cmdOK") && named<QPushButton>(&d, "cmdCancel"));

        QStringList captions;
        for (int i = 0; i < category->count(); ++i)
            captions.append(category->itemText(i));
        QCOMPARE(captions, (QStringList{"Nouns (12)", "Verbs (0)", "Verb Conjugation (7)",
                                        "Misc. Vocabulary (3)", "Phrases (30)"}));
        QVERIFY(!itemEnabled(category, 1));
        // These two rows also prove that itemEnabled() reached the model; the check of row 1 alone
        // would pass on a failed cast too.
        QVERIFY(itemEnabled(category, 0) && itemEnabled(category, 4));
        QCOMPARE(toEnglish->text(), QString("Spanish to English"));
        QCOMPARE(fromEnglish->text(), QString("English to Spanish"));
        QCOMPARE(writtenKind->text(), QString("&Write the answer"));
        QCOMPARE(choiceKind->text(), QString("&Multiple choice"));
        QCOMPARE(random->text(), QString("&Random order"));

        // The defaults: the first category, the Settings menu's direction
        // and kind, min(20, count) questions, random order.
        QCOMPARE(category->currentIndex(), 0);
        QVERIFY(fromEnglish->isChecked() && choiceKind->isChecked() && random->isChecked());
        QCOMPARE(count->minimum(), 1);
        QCOMPARE(count->maximum(), 12);
        // min(20, 12) = 12, so here the default equals the maximum.
        QCOMPARE(count->value(), 12);
        TestSheetChoice c = d.choice();
        QVERIFY(c.category == CategoryCommand::Nouns && !c.foreignToEnglish && c.multipleChoice &&
                c.questions == 12 && c.randomOrder);

        // Conjugations: always written, no direction.
        category->setCurrentIndex(2);
        QVERIFY(!direction->isEnabled());
        QVERIFY(!choiceKind->isEnabled() && writtenKind->isChecked());
        QCOMPARE(count->maximum(), 7);
        c = d.choice();
        QVERIFY(c.category == CategoryCommand::Conjugation && !c.multipleChoice);
        // Three entries: written only.
        category->setCurrentIndex(3);
        QVERIFY(direction->isEnabled() && !choiceKind->isEnabled());
        QCOMPARE(count->value(), 3);
        category->setCurrentIndex(4);
        QVERIFY(choiceKind->isEnabled());
        QCOMPARE(count->maximum(), 30);
        // The number is set anew with the category: min(20, 30) = 20. Had just the maximum been
        // raised, the spin box would still show the 3 of the row before.
        QCOMPARE(count->value(), 20);
        choiceKind->setChecked(true);
        toEnglish->setChecked(true);
        random->setChecked(false);
        // 25 lies between the default of 20 and the maximum of 30, so it can come neither from the
        // default nor from the spin box cutting it down.
        count->setValue(25);
        c = d.choice();
        QVERIFY(c.category == CategoryCommand::Phrases && c.foreignToEnglish && c.multipleChoice &&
                c.questions == 25 && !c.randomOrder);
    }

    // Four words are enough for a multiple-choice sheet, three are not: the
    // dialog offers it from four on, and the sheet printed then offers four
    // answers a question.
    void multipleChoiceFromFourWords_data() {
        QTest::addColumn<int>("words");
        QTest::newRow("three, written") << 3;
        QTest::newRow("four, multiple choice") << 4;
    }
    void multipleChoiceFromFourWords() {
        QFETCH(int, words);
        QTemporaryDir dir;
        QuizFixture f;
        QList<WordPair> nouns;
        for (int i = 0; i < words; ++i)
            nouns.append(
                {QStringLiteral("english %1").arg(i), QStringLiteral("foreign %1").arg(i)});
        QVERIFY(WriteLibraryFixture(f.state, dir.filePath("SPANISH.DAT"), nouns));
        f.state.Settings.MultipleChoice = true;
        const bool offered = words >= 4;
        // Starts as the opposite of what is expected, so the comparison below fails if the script
        // is not run at all.
        bool enabled = !offered;
        // Runs inside PrintATestSheet in the place of the user. The button has to be looked at
        // here, while the dialog exists; the local variable carries the finding out.
        f.platform.dialogScripts.append([&enabled](QDialog& d) {
            enabled = named<QRadioButton>(&d, "optMultipleChoice")->isEnabled();
            clickNamed(&d, "cmdOK");
            return d.result();
        });
        PrintATestSheet(*f.ctx);
        QCOMPARE(enabled, offered);
        QVERIFY(f.platform.messages.isEmpty());
        QCOMPARE(f.platform.printJobs.size(), 1);
        // The first page holds the questions. The answer key is on a page of its own and would
        // otherwise add to the lines counted below.
        const QStringList test = f.platform.printJobs[0].second.first();
        // An answer line looks like "   a) english 0". Four words give 4 questions with 4 answers,
        // so 16 lines; three words give none, and 3 blanks instead. The single \d is enough
        // because the words are numbered from 0 to 3.
        QCOMPARE(test.filter(QRegularExpression("^   [a-d]\\) english \\d$")).size(),
                 offered ? 4 * words : 0);
        QCOMPARE(test.filter(Blank).size(), offered ? 0 : words);
    }

    // A category too small for multiple choice, or conjugations, show
    // Write the answer; the next category that allows it shows the kind the
    // teacher chose (at first the Settings menu's) again.
    void kindComesBackAfterASmallCategory_data() {
        QTest::addColumn<bool>("settingsMultiple");
        QTest::addColumn<QString>("teacherChose"); // "", "written" or "multiple"
        QTest::addColumn<int>("smallCategory");
        QTest::addColumn<bool>("multipleAfter");
        // The small categories are rows 3 (three entries) and 2 (conjugations). Both show the
        // written kind, so the last column tells whether the earlier choice was kept behind it.
        QTest::newRow("settings multiple, three entries") << true << "" << 3 << true;
        QTest::newRow("settings multiple, conjugations") << true << "" << 2 << true;
        QTest::newRow("settings written") << false << "" << 3 << false;
        QTest::newRow("teacher chose written") << true << "written" << 3 << false;
        QTest::newRow("teacher chose multiple") << false << "multiple" << 2 << true;
    }
    void kindComesBackAfterASmallCategory() {
        QFETCH(bool, settingsMultiple);
        QFETCH(QString, teacherChose);
        QFETCH(int, smallCategory);
        QFETCH(bool, multipleAfter);
        QuizFixture f;
        setCounts(f.state, {12, 0, 7, 3, 30});
        f.state.Settings.MultipleChoice = settingsMultiple;
        TestSheetWindow d(f.state, f.shell.get());
        auto* category = named<QComboBox>(&d, "cboCategory");
        // click() acts as the teacher's own click and emits clicked(), which setChecked() does
        // not. It comes while the nouns are shown, whose 12 entries leave both kinds open.
        if (!teacherChose.isEmpty())
            named<QRadioButton>(&d, teacherChose == "written" ? "optWritten" : "optMultipleChoice")
                ->click();
        category->setCurrentIndex(smallCategory);
        QVERIFY(!d.choice().multipleChoice);
        QVERIFY(named<QRadioButton>(&d, "optWritten")->isChecked());
        category->setCurrentIndex(4);
        QCOMPARE(d.choice().multipleChoice, multipleAfter);
        QCOMPARE(named<QRadioButton>(&d, "optMultipleChoice")->isChecked(), multipleAfter);
        // A second change, between two categories that both allow multiple choice, must keep the
        // kind as well.
        category->setCurrentIndex(0);
        QCOMPARE(d.choice().multipleChoice, multipleAfter);
    }

    // An empty first category is skipped; a library without entries gets
    // no dialog.
    void emptyCategories() {
        QuizFixture f;
        setCounts(f.state, {0, 0, 0, 5, 0});
        {
            // The block ends this dialog before the counts are changed below.
            TestSheetWindow d(f.state, f.shell.get());
            QCOMPARE(named<QComboBox>(&d, "cboCategory")->currentIndex(), 3);
            QCOMPARE(d.choice().category, CategoryCommand::Misc);
        }
        // No script is queued, since the command has to stop with its message before a dialog is
        // opened.
        setCounts(f.state, {0, 0, 0, 0, 0});
        PrintATestSheet(*f.ctx);
        QVERIFY(f.platform.modalDialogs.isEmpty());
        QCOMPARE(f.messageTexts(), QStringList{"Sorry, but no words were found!"});
        QCOMPARE(f.platform.messages[0].title, QString("Print a Test Sheet"));
    }

    // The command: the dialog, then the sheet of the chosen entries printed;
    // Cancel prints nothing and says nothing; a failure is shown.
    void printCommand() {
        QTemporaryDir dir;
        QuizFixture f;
        QList<WordPair> nouns;
        for (int i = 0; i < 25; ++i)
            nouns.append(
                {QStringLiteral("english %1").arg(i), QStringLiteral("foreign %1").arg(i)});
        QVERIFY(WriteLibraryFixture(f.state, dir.filePath("SPANISH.DAT"), nouns));
        // A copy taken before the command runs, to compare the open library with afterwards.
        const LibraryState library = f.state.Library;

        f.platform.dialogScripts.append([](QDialog& d) {
            // File order and the written kind make the sheet predictable: 5 questions are entries
            // 0 to 4, asked in the foreign language and answered in English.
            named<QRadioButton>(&d, "optWritten")->setChecked(true);
            named<QSpinBox>(&d, "txtQuestions")->setValue(5);
            named<QCheckBox>(&d, "chkRandom")->setChecked(false);
            clickNamed(&d, "cmdOK");
            return d.result();
        });
        PrintATestSheet(*f.ctx);
        QCOMPARE(f.platform.modalDialogs, QStringList{"frmTestSheet"});
        QVERIFY(f.platform.messages.isEmpty());
        QCOMPARE(f.platform.printJobs.size(), 1);
        QCOMPARE(f.platform.printJobs[0].first, QString("Spanish Nouns Test"));
        const QList<QStringList> pages = f.platform.printJobs[0].second;
        QCOMPARE(pages.size(), 2);
        // Just the start of each page is compared; what follows it, down to the foot, is left
        // open.
        QCOMPARE(pages[0].mid(0, 7),
                 (QStringList{"Name: ________________   Date: __________", "", "Spanish Nouns Test",
                              "", "1. foreign 0  " + Blank, "", "2. foreign 1  " + Blank}));
        QCOMPARE(pages[1].mid(0, 8),
                 (QStringList{"Answer Key", "Spanish Nouns Test", "", "1. english 0",
                              "2. english 1", "3. english 2", "4. english 3", "5. english 4"}));
        // The program's own state is not touched: the open library stays open.
        QCOMPARE(f.state.Library.LibraryPath, library.LibraryPath);
        QCOMPARE(f.state.Library.Header.NounCount, library.Header.NounCount);

        f.platform.dialogScripts.append([](QDialog& d) {
            clickNamed(&d, "cmdCancel");
            return d.result();
        });
        PrintATestSheet(*f.ctx);
        // Still the one job of the first run, so Cancel has added none.
        QCOMPARE(f.platform.printJobs.size(), 1);
        QVERIFY(f.platform.messages.isEmpty());

        // Set before the command so that this print fails. No message has come up until now, which
        // makes messages[0] below the one about the failure.
        f.platform.printOutcome = {PrintOutcome::Failed, "The printer is out of paper."};
        f.platform.dialogScripts.append([](QDialog& d) {
            clickNamed(&d, "cmdOK");
            return d.result();
        });
        PrintATestSheet(*f.ctx);
        QCOMPARE(f.messageTexts(), QStringList{"The test sheet could not be printed.\n\n"
                                               "The printer is out of paper."});
        QCOMPARE(f.platform.messages[0].title, QString("Print a Test Sheet"));
        QCOMPARE(f.platform.messages[0].icon, MsgIcon::Exclamation);
    }

    // A page of the sheet fits on one printed sheet of the common paper
    // sizes, so that its number stands at its foot, inside margins of at
    // least 15 mm (wider ones the printer set up are kept); its longest line
    // fits between them.
    void pagesFitOnPaper_data() {
        QTest::addColumn<int>("size");
        // The wider of the two margins wins: 0 mm becomes 15 mm, while 22 mm stays 22 mm.
        QTest::addColumn<double>("setUpMargin"); // mm, on the left
        QTest::addColumn<double>("leftMargin");
        QTest::newRow("A4") << int(QPageSize::A4) << 0.0 << 15.0;
        QTest::newRow("Letter") << int(QPageSize::Letter) << 0.0 << 15.0;
        QTest::newRow("A4, a printer's wider margin") << int(QPageSize::A4) << 22.0 << 22.0;
    }
    void pagesFitOnPaper() {
        QFETCH(int, size);
        QFETCH(double, setUpMargin);
        QFETCH(double, leftMargin);
        TestSheet sheet;
        sheet.title = "Spanish Nouns Test";
        for (int i = 0; i < 102; ++i)
            sheet.questions.append({QString("question %1").arg(i), {"a", "b", "c", "d"}, 1, {"b"}});
        const QList<QStringList> pages = TestSheetPages(sheet);
        QTemporaryDir dir;
        const QString path = dir.filePath("sheet.pdf");
        {
            // Printing to PDF needs no printer. The block destroys the QPrinter before the file is
            // read below, so that its pages are counted in a finished file.
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            printer.setPageSize(QPageSize(QPageSize::PageSizeId(size)));
            printer.setPageMargins(QMarginsF(setUpMargin, 0, 0, 0), QPageLayout::Millimeter);
            QCOMPARE(PrintLinesOn(printer, pages).kind, PrintOutcome::Printed);
            // Read after PrintLinesOn, because that call is what widens the margins; before it,
            // three of them were 0.
            const QMarginsF margins = printer.pageLayout().margins(QPageLayout::Millimeter);
            QVERIFY2(qAbs(margins.left() - leftMargin) < 0.01,
                     qPrintable(QString::number(margins.left())));
            for (const qreal side : {margins.top(), margins.right(), margins.bottom()})
                QVERIFY2(side >= 15 - 0.01, qPrintable(QString::number(side)));
            QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            font.setPointSize(10);
            // Measured for the printer, as its width() and height() are in its own, much finer
            // pixels and metrics for the screen would not compare with them.
            const QFontMetrics metrics(font, &printer);
            // 79 characters are the longest line. In a fixed font 0.6 em wide they take 79 * 6 =
            // 474 points at size 10, about 167 mm; A4 with the 22 mm margin leaves at most 210 -
            // 22 - 15 = 173 mm.
            QVERIFY(metrics.horizontalAdvance(QString(79, QLatin1Char('m'))) <= printer.width());
            QVERIFY(SheetPageLines * metrics.lineSpacing() <= printer.height());
        }
        QCOMPARE(pdfPages(path), pages.size());
    }

    // Save as Library asks for a name as Add a New Library does and writes
    // the missed entries into the working folder; the window stays as it was.
    void saveMissedWords() {
        QTemporaryDir dir;
        QuizFixture f;
        // The new library is written to this folder, so a temporary one keeps the test's files
        // apart.
        f.state.Program.DataFolder = dir.path();
        f.finishTest(10, {8, 1, 4});
        // The QPointer turns null when the window is deleted, which the end of this test relies
        // on.
        QPointer<QuizResultsWindow> w = QuizResultsWindow::open(*f.ctx, f.result);
        auto* button = named<QPushButton>(w, "cmdSaveLibrary");
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->text(), QString("Save as &Library..."));

        // One answer for one question: the second click on the button below finds none left, and
        // that counts as cancelling.
        f.platform.inputAnswers = {"WEEK7"};
        QVERIFY(clickNamed(w, "cmdSaveLibrary"));
        QCOMPARE(f.platform.inputs.size(), 1);
        QCOMPARE(f.platform.inputs[0].prompt, LibraryNamePrompt);
        QCOMPARE(f.platform.inputs[0].title, LibraryNameTitle);
        QCOMPARE(f.messageTexts(), QStringList{"WEEK7.DAT holds the 3 words to study. Load it "
                                               "from File > Load a Library."});
        QCOMPARE(f.platform.messages[0].title, QString("Save as Library"));
        QCOMPARE(f.platform.messages[0].icon, MsgIcon::Information);
        QVERIFY(!f.platform.busy);
        // Byte 2 ends each word. The octal escape stops before the "f"; written as \x02 it would
        // take the "f" of "foreign" as a further hex digit.
        QVERIFY(slurp(dir.filePath("WEEK7.DAT")).contains("english 8\2foreign 8\2"));

        // Cancelling the name writes nothing.
        QVERIFY(clickNamed(w, "cmdSaveLibrary"));
        QCOMPARE(f.platform.lastMessage(), QString("No library file was created!"));
        // The whole folder is listed, so a file left half written would show up as well.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"WEEK7.DAT"});

        // Review still shows the missed entries.
        QVERIFY(!w.isNull() && w->isVisible());
        QCOMPARE(w->missed().entries.size(), 3);
        QVERIFY(clickNamed(w, "cmdFlash"));
        f.settle();
        QVERIFY(w.isNull());
        const auto subs = f.shell->workspace()->subWindowList();
        QCOMPARE(subs.size(), 1);
        // The missed entries were given as 8, 1, 4, yet the first card is entry 1: the review does
        // not follow the order in which they were passed.
        QCOMPARE(f.labelText(subs[0]->widget(), "Label3"), QString("foreign 1"));
    }
};

// The tests create widgets, so they need the QApplication this macro sets up. The moc file is
// included after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestSheetWindowTest)
#include "TestSheetWindowTest.moc"
