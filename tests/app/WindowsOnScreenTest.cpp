#include "LibraryBytes.h"
#include "ProgramFixture.h"
#include "ReviewsHistory.h"
#include "ScriptedPlatform.h"
#include "WidgetTest.h"
#include "app/HelpWindow.h"
#include "app/MainWindow.h"
#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/Startup.h"
#include "builder/ConjugationEditorWindow.h"
#include "builder/WordEditorWindow.h"
#include "builder/WordListEditorWindow.h"
#include "dialogs/About.h"
#include "dialogs/FileChooserDialog.h"
#include "quiz/FillInTheBlankWindow.h"
#include "quiz/HardestWordsWindow.h"
#include "quiz/HistoryCommands.h"
#include "quiz/MultipleChoiceWindow.h"
#include "quiz/QuizResultsWindow.h"
#include "quiz/ReviewDueWindow.h"
#include "quiz/TestSheetWindow.h"
#include "students/NamesEditorWindow.h"
#include "students/NamesFile.h"
#include "students/ProgressChartWindow.h"
#include "students/ScoreProgress.h"
#include "students/ScoreReport.h"
#include "students/ScoresFile.h"
#include "students/ScoresWindow.h"
#include "students/StudentCommands.h"
#include "students/StudentNameDialog.h"
#include "students/TopTenWindow.h"
#include "widgets/Widgets.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace vb;
using namespace vb::test;

// Every window of the program opened as the program opens it, in a main
// window at its start-up size, on a screen of the size given in
// VERBANTO_TEST_SCREEN (such as "1024x768"): every control it names and shows
// lies inside the workspace (a child window) or the screen's free area.

namespace {

// The running test (the one a Test command opened) after `answered`
// answers, every second one wrong when `alternate`, else all wrong.
SessionResult AnsweredTest(QWidget* window, int answered, bool alternate) {
    Session session;
    if (auto* mc = window->findChild<MultipleChoiceWindow*>())
        session = mc->session();
    else if (auto* fb = window->findChild<FillInTheBlankWindow*>())
        session = fb->session();
    for (int i = 0; i < answered; ++i)
        session.answer({alternate && i % 2 == 0, {}});
    return session.result(QDate(2026, 12, 16));
}

QSize TestScreen() {
    const QList<QByteArray> parts = qgetenv("VERBANTO_TEST_SCREEN").split('x');
    if (parts.size() != 2)
        return {1024, 768};
    return {parts[0].toInt(), parts[1].toInt()};
}

// Under a real X server the window manager frames a window after it is
// exposed: its place is read once the frame is there (or a second passed).
bool UnderWindowManager() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

void Settle(QWidget* window) {
    if (!UnderWindowManager())
        return;
    // A window manager that draws no frame leaves the two equal: no failure.
    const bool framed = QTest::qWaitFor(
        [window] {
            // While the window manager frames the window, the frame read
            // back may for a moment be a 1x1 box that does not even hold
            // the window: not yet a frame.
            const QRect frame = window->frameGeometry();
            return frame != window->geometry() && frame.contains(window->geometry());
        },
        3000);
    Q_UNUSED(framed);
    // On a busy machine the window manager may move the window again a while
    // after framing it: it has settled once its place holds for 150 ms (at
    // most three seconds are waited).
    QRect last = window->frameGeometry();
    for (int waited = 0, still = 0; still < 3 && waited < 3000; waited += 50) {
        QTest::qWait(50);
        const QRect now = window->frameGeometry();
        still = now == last ? still + 1 : 0;
        last = now;
    }
}

// The window with its frame. Where the frame read back does not hold the
// window (a frame the window manager has not finished), the window alone.
QRect Framed(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    return frame.contains(window->geometry()) ? frame : window->geometry();
}

// How far a centred window may lie from the centre: under a window manager
// the window is placed before its frame is known, by as much as the frame
// adds; where the frame is not known, by as much as a title bar and borders
// may add.
int CentreSlack(const QWidget* window) {
    if (!UnderWindowManager())
        return 2;
    if (!window->frameGeometry().contains(window->geometry()))
        return 2 + 64;
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    return 2 + frame.width() + frame.height();
}

// The program after start-up with a Spanish library of long words loaded.
struct Program : ProgramFixture {
    Program() {
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        Settle(window.get());
        QList<WordPair> nouns;
        for (int i = 0; i < 12; ++i)
            nouns.append({QStringLiteral("the extraordinarily long word %1").arg(i),
                          QStringLiteral("la palabra extraordinariamente larga %1").arg(i)});
        QList<ConjugationEntry> verbs;
        for (int i = 0; i < 6; ++i)
            verbs.append(Verb(QStringLiteral("comprender%1").arg(i),
                              {"comprendo", "comprendes", "comprende", "comprendemos",
                               "comprendéis", "comprenden"}));
        state.Library.Header.LanguageName = QStringLiteral("Spanish");
        const QString path = dir.filePath(QStringLiteral("SPANISH.DAT"));
        QVERIFY(WriteLibraryFixture(state, path, nouns, verbs));
        window->openChosenLibrary(path, QStringLiteral("SPANISH.DAT"));
        QVERIFY(window->isMenuEnabled(MainMenu::Test));
    }

    void trigger(const char* name) {
        QAction* item = window->findChild<QAction*>(QLatin1String(name));
        QVERIFY2(item, name);
        item->trigger();
    }

    QWidget* activeChild() const {
        QMdiSubWindow* sub = window->workspace()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }

    QList<ScoreRecord> scores() const {
        QList<ScoreRecord> records;
        for (int i = 0; i < 5; ++i)
            records.append(MakeScoreRecord(QStringLiteral("Ana"), QDate(2026, 3, 1 + i),
                                           QStringLiteral("SPANISH"), QStringLiteral("NMF"), 7 + i,
                                           3));
        return records;
    }
};

// The controls `window` names and shows, itself first.
QList<QWidget*> NamedControls(QWidget* window) {
    QList<QWidget*> named{window};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_")) &&
            w->isVisible() && w->window() == window->window())
            named.append(w);
    }
    return named;
}

QString Describe(const QWidget* w, const QRect& r) {
    return QStringLiteral("%1 at %2,%3 %4x%5")
        .arg(w->objectName())
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height());
}

// Every named control of `form` that lies outside `area` (in `areaWidget`'s
// coordinates).
QStringList OutsideOf(QWidget* form, QWidget* areaWidget, const QRect& area) {
    QStringList outside;
    for (QWidget* w : NamedControls(form)) {
        const QRect r(w->mapTo(areaWidget, QPoint(0, 0)), w->size());
        if (!area.contains(r))
            outside.append(Describe(w, r));
    }
    return outside;
}

QStringList OutsideOfScreen(QWidget* window) {
    const QRect free = window->screen()->availableGeometry();
    QStringList outside;
    if (!free.contains(Framed(window)))
        outside.append(QStringLiteral("frame ") + Describe(window, Framed(window)));
    for (QWidget* w : NamedControls(window)) {
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!free.contains(r) || !window->geometry().contains(r))
            outside.append(Describe(w, r));
    }
    return outside;
}

} // namespace

class WindowsOnScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theScreenIsTheOneAskedFor() {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), TestScreen());
    }

    // Three quarters of the screen, at least 800 by 600, centred.
    void mainWindowUsesTheScreen() {
        Program p;
        const QSize screen = TestScreen();
        const QSize expected =
            QSize(screen.width() * 3 / 4, screen.height() * 3 / 4).expandedTo(QSize(800, 600));
        QVERIFY(QTest::qWaitForWindowExposed(p.window.get()));
        Settle(p.window.get());
        QCOMPARE(p.window->size(), expected);
        const QRect free = p.window->screen()->availableGeometry();
        QVERIFY2(free.contains(Framed(p.window.get())),
                 qPrintable(Describe(p.window.get(), Framed(p.window.get()))));
        QVERIFY2((Framed(p.window.get()).center() - free.center()).manhattanLength() <=
                     CentreSlack(p.window.get()),
                 qPrintable(Describe(p.window.get(), Framed(p.window.get())) +
                            QStringLiteral(" on ") + Describe(p.window.get(), free)));
    }

    void childWindows_data() {
        QTest::addColumn<QStringList>("commands"); // menu items, or a window to open
        QTest::addColumn<QString>("form");
        QTest::newRow("fill in the blank")
            << QStringList{"mnuFillBlank", "mnuNoun"} << QStringLiteral("frmForm1");
        QTest::newRow("fill in the blank, English to Spanish")
            << QStringList{"mnuFillBlank", "mnuEnglish", "mnuNoun"} << QStringLiteral("frmForm1");
        QTest::newRow("multiple choice")
            << QStringList{"mnuMultiple", "mnuNoun"} << QStringLiteral("frmForm2");
        QTest::newRow("conjugation") << QStringList{"mnuVerbConj"} << QStringLiteral("frmForm6");
        QTest::newRow("word cards") << QStringList{"mnuFNouns"} << QStringLiteral("frmForm3");
        QTest::newRow("conjugation cards") << QStringList{"mnuFConj"} << QStringLiteral("frmForm7");
        QTest::newRow("word editor") << QStringList{"frmForm5"} << QStringLiteral("frmForm5");
        // Editing the nouns with the boxes at the largest font size.
        QTest::newRow("word editor, entering words")
            << QStringList{"frmForm5", "categories", "click:Option5", "click:Command17"}
            << QStringLiteral("frmForm5");
        QTest::newRow("conjugation editor")
            << QStringList{"frmForm8"} << QStringLiteral("frmForm8");
        QTest::newRow("test scores") << QStringList{"frmForm4"} << QStringLiteral("frmForm4");
        // The longest words of the library, due for a long name.
        QTest::newRow("review due words")
            << QStringList{"mnuEnglish", "frmReviewDue"} << QStringLiteral("frmReviewDue");
    }
    void childWindows() {
        QFETCH(QStringList, commands);
        QFETCH(QString, form);
        Program p;
        for (const QString& command : commands) {
            if (command == QLatin1String("frmForm5")) {
                WordEditorWindow::open(*p.ctx, EditLibraryHelpTopic);
            } else if (command == QLatin1String("categories")) {
                p.state.Builder.BuilderMode = BuilderModeKind::Edit;
                qobject_cast<WordEditorWindow*>(p.activeChild())->showCategoryChoice();
            } else if (command.startsWith(QLatin1String("click:"))) {
                QVERIFY2(clickNamed(p.activeChild(), command.mid(6)), qPrintable(command));
            } else if (command == QLatin1String("frmForm8")) {
                ConjugationEditorWindow::open(*p.ctx, EditLibraryHelpTopic, LibraryDraft{});
            } else if (command == QLatin1String("frmReviewDue")) {
                const QString student = QStringLiteral("Student with a long name");
                QVERIFY(
                    WriteStudentNames(p.platform.files(), p.state.Program.DataFolder, {student}));
                QList<ReviewRecord> answers;
                for (int i = 0; i < 12; ++i)
                    answers.append(answer(
                        student, QStringLiteral("la palabra extraordinariamente larga %1").arg(i),
                        0, Grade::Again));
                QVERIFY(put(ReviewsFilePath(p.state.Program.DataFolder), historyFile(answers)));
                p.platform.dialogScripts.append([](QDialog& dialog) {
                    named<QListWidget>(&dialog, "List1")->setCurrentRow(0);
                    clickNamed(&dialog, QStringLiteral("cmdSelect"));
                    return dialog.result();
                });
                ReviewDueWords(*p.ctx);
                QVERIFY(p.window->findChild<ReviewDueWindow*>());
            } else if (command == QLatin1String("frmForm4")) {
                OpenChildWindow(
                    *p.window,
                    new ScoresWindow(*p.ctx, QStringLiteral("Ana"),
                                     BuildScoreListing(p.scores(), QStringLiteral("Ana"))));
            } else {
                p.trigger(command.toLatin1().constData());
            }
        }
        QApplication::processEvents();
        QWidget* child = p.activeChild();
        QVERIFY(child);
        QCOMPARE(child->objectName(), form);
        QWidget* viewport = p.window->workspace()->viewport();
        const QStringList outside = OutsideOf(child, viewport, viewport->rect());
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
    }

    void dialogs_data() {
        QTest::addColumn<QString>("window");
        for (const char* name : {"frmGetFile", "frmGetName", "frmAddName", "frmTopTen", "About",
                                 "frmTestSheet", "frmProgress", "frmResults", "frmDisLib",
                                 "frmDisLib editing", "HelpWindow", "frmHardestWords"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void dialogs() {
        QFETCH(QString, window);
        // The list editor's entries, lent to it as the word editor lends its own.
        LibraryDraft draft;
        Program p;
        QVERIFY(WriteStudentNames(p.platform.files(), p.state.Program.DataFolder,
                                  {QStringLiteral("Ana"), QStringLiteral("Bruno")}));
        std::unique_ptr<QWidget> owned;
        QWidget* shown = nullptr;
        if (window == QLatin1String("frmGetFile")) {
            owned = std::make_unique<FileChooserDialog>(p.platform, p.window.get());
        } else if (window == QLatin1String("frmGetName")) {
            auto dialog = std::make_unique<StudentNameDialog>(*p.ctx, p.window.get());
            QVERIFY(dialog->load());
            owned = std::move(dialog);
        } else if (window == QLatin1String("frmAddName")) {
            auto dialog = std::make_unique<NamesEditorWindow>(*p.ctx, p.window.get());
            QVERIFY(dialog->load());
            owned = std::move(dialog);
        } else if (window == QLatin1String("frmTopTen")) {
            QStringList lines;
            for (int i = 0; i < 10; ++i)
                lines.append(QStringLiteral("%1  Student with a long name %1   97%").arg(i + 1));
            owned = std::make_unique<TopTenWindow>(lines, p.window.get());
        } else if (window == QLatin1String("About")) {
            owned = std::make_unique<About>(p.state, QIcon(), p.window.get());
        } else if (window == QLatin1String("frmTestSheet")) {
            owned = std::make_unique<TestSheetWindow>(p.state, p.window.get());
        } else if (window == QLatin1String("frmProgress")) {
            // Opened as File > Progress Chart opens it: placed before it is
            // shown.
            for (const ScoreRecord& record : p.scores())
                QVERIFY(SaveScore(p.platform.files(), p.state.Program.DataFolder, record).ok());
            p.platform.dialogScripts.append([](QDialog& dialog) {
                named<QListWidget>(&dialog, "List1")->setCurrentRow(0);
                clickNamed(&dialog, QStringLiteral("cmdSelect"));
                return dialog.result();
            });
            ShowProgress(*p.ctx);
            shown = p.window->findChild<ProgressChartWindow*>();
        } else if (window == QLatin1String("frmResults")) {
            p.trigger("mnuNoun");
            shown = QuizResultsWindow::open(*p.ctx, AnsweredTest(p.window.get(), 12, true));
        } else if (window.startsWith(QLatin1String("frmDisLib"))) {
            auto* list =
                new WordListEditorWindow(*p.ctx, draft, EditLibraryHelpTopic, p.window.get());
            QStringList entries;
            for (int i = 0; i < 12; ++i)
                entries.append(draft.words[static_cast<size_t>(i)].Foreign);
            list->setEntries(entries);
            list->showList();
            if (window.endsWith(QLatin1String("editing"))) {
                named<QListWidget>(list, "List1")->setCurrentRow(0);
                QVERIFY(clickNamed(list, "cmdEdit"));
            }
            shown = list;
        } else if (window == QLatin1String("frmHardestWords")) {
            // Opened as File > Hardest Words opens it, every long word of the
            // library answered by a long name.
            QList<ReviewRecord> answers;
            for (int i = 0; i < 12; ++i)
                for (int day = 0; day < 3; ++day)
                    answers.append(
                        answer(QStringLiteral("Student with a long name %1").arg(i % 3),
                               QStringLiteral("la palabra extraordinariamente larga %1").arg(i),
                               day, (i + day) % 2 ? Grade::Again : Grade::Good));
            QVERIFY(put(ReviewsFilePath(p.state.Program.DataFolder), historyFile(answers)));
            ShowHardestWords(*p.ctx);
            shown = p.window->findChild<HardestWordsWindow*>();
        } else if (window == QLatin1String("HelpWindow")) {
            shown = new HelpWindow(p.window.get());
        }
        if (owned)
            shown = owned.get();
        QVERIFY(shown);
        // A dialog is shown as it is shown modally: placed first.
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        Settle(shown);
        const QStringList outside = OutsideOfScreen(shown);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
    }

    // The word editor's boxes show a whole entry from the first keystroke,
    // at the window's font sizes, and keep their width while an entry
    // is typed, the special keys come and go and the boxes are emptied.
    void builderBoxesKeepTheirWidth_data() {
        QTest::addColumn<QString>("fontSize"); // the font size button
        QTest::newRow("18 points, as it opens") << QString();
        QTest::newRow("24 points") << QStringLiteral("Command17");
    }
    void builderBoxesKeepTheirWidth() {
        QFETCH(QString, fontSize);
        Program p;
        WordEditorWindow::open(*p.ctx, EditLibraryHelpTopic);
        p.state.Builder.BuilderMode = BuilderModeKind::Edit;
        auto* form = qobject_cast<WordEditorWindow*>(p.activeChild());
        QVERIFY(form);
        form->showCategoryChoice();
        QVERIFY(clickNamed(form, "Option5"));
        if (!fontSize.isEmpty())
            QVERIFY(clickNamed(form, fontSize));
        auto* english = named<QLineEdit>(form, "Text1");
        auto* foreign = named<QLineEdit>(form, "Text2");
        QVERIFY(english && foreign);
        english->setFocus();
        QApplication::processEvents();
        const auto widths = [&] {
            QApplication::processEvents();
            return QStringLiteral("%1 %2").arg(english->width()).arg(foreign->width());
        };
        const QString first = widths();

        // A whole entry: sixteen characters of the boxes' font.
        const int entry = QFontMetrics(english->font()).horizontalAdvance(QLatin1Char('x')) * 16;
        QVERIFY2(english->width() >= entry && foreign->width() >= entry,
                 qPrintable(first + QStringLiteral(" for ") + QString::number(entry)));
        QTest::keyClicks(english, QStringLiteral("t"));
        QCOMPARE(widths(), first);
        QTest::keyClicks(english, QStringLiteral("he pen"));
        QTest::keyClick(english, Qt::Key_Return);
        QVERIFY(named<QWidget>(form, "Frame3")->isVisible());
        QCOMPARE(widths(), first);
        QTest::keyClicks(foreign, QStringLiteral("la pluma"));
        QTest::keyClick(foreign, Qt::Key_Return);
        QVERIFY(english->text().isEmpty() && foreign->text().isEmpty());
        QVERIFY(!named<QWidget>(form, "Frame3")->isVisible());
        QCOMPARE(widths(), first);
        // Nothing of the window left the workspace meanwhile.
        QWidget* viewport = p.window->workspace()->viewport();
        const QStringList outside = OutsideOf(form, viewport, viewport->rect());
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(QStringLiteral("; "))));
    }

    // The results are a dialog of the main window, not modal, centred over it.
    void resultsAreADialogOfTheMainWindow() {
        Program p;
        p.trigger("mnuNoun");
        auto* results = QuizResultsWindow::open(*p.ctx, AnsweredTest(p.window.get(), 1, false));
        QVERIFY(QTest::qWaitForWindowExposed(results));
        Settle(results);
        Settle(p.window.get());
        QCOMPARE(results->parentWidget(), p.window.get());
        QVERIFY(results->isWindow());
        QVERIFY(!results->isModal());
        QCOMPARE(results->windowType(), Qt::Dialog);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(results);
        QVERIFY(a);
        QCOMPARE(a->role(), QAccessible::Dialog);
        const QPoint offset = Framed(results).center() - Framed(p.window.get()).center();
        QVERIFY2(offset.manhattanLength() <= CentreSlack(results),
                 qPrintable(QStringLiteral("%1,%2").arg(offset.x()).arg(offset.y())));
        results->close();
    }
};

// The offscreen platform is given a screen of the test's size before the
// application starts. Started on an X server (QT_QPA_PLATFORM=xcb, by
// check-placement.sh), the test runs there, under its window manager, on the
// server's screen.
int main(int argc, char* argv[]) {
    if (qgetenv("QT_QPA_PLATFORM") == "xcb") {
        QApplication app(argc, argv);
        WindowsOnScreenTest test;
        return QTest::qExec(&test, argc, argv);
    }
    const QSize screen = TestScreen();
    QTemporaryDir config;
    const QString file = config.filePath(QStringLiteral("screen.json"));
    {
        QFile json(file);
        if (!json.open(QIODevice::WriteOnly))
            return 2;
        json.write(QStringLiteral(R"({"screens": [{"name": "classroom", "x": 0, "y": 0, )"
                                  R"("width": %1, "height": %2, "logicalDpi": 96}]})")
                       .arg(screen.width())
                       .arg(screen.height())
                       .toUtf8());
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file));
    QApplication app(argc, argv);
    WindowsOnScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowsOnScreenTest.moc"
