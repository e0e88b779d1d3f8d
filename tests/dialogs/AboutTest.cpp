/*
 * Checks the About dialog's texts, colours, buttons and window flags. ShowAbout runs the dialog
 * through the scripted platform, which hands it to a lambda queued beforehand in dialogScripts;
 * the lambda presses buttons and copies what it sees into locals of the test. The comparisons
 * follow once ShowAbout has returned. One test builds the dialog directly because it needs only
 * its window properties.
 */
#include "dialogs/About.h"
#include "FakeShell.h"
#include "ScriptedPlatform.h"
#include "WidgetTest.h"
#include "base/AppContext.h"
#include "base/AppState.h"
#include "dialogs/AboutCommand.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace vb;
using namespace vb::test;

namespace {

// Members are built in the order declared, and that order is needed: shell takes state, and ctx
// takes all three before it.
struct Fixture {
    AppState state;
    ScriptedPlatform platform;
    FakeShell shell{state};
    AppContext ctx{state, platform, shell};
    Fixture() {
        PrepareStartupTexts(state);
        // A real picture is needed because an empty QIcon yields null pixmaps, and the test of the
        // icon labels looks for pixmaps that are not null.
        QPixmap icon(32, 32);
        icon.fill(Qt::darkCyan);
        shell.setWindowIcon(QIcon(icon));
    }
};

QString panel(QDialog& dialog) {
    return named<QPlainTextEdit>(&dialog, "Text1")->toPlainText();
}

// The text expected in the program panel, built before main starts. It uses plain "\n", as
// toPlainText returns line breaks in that form.
const QString ProgramPanel =
    QStringLiteral("The Verbanto Language Tutor is a vocabulary learning system currently "
                   "available for Spanish, French, German and Italian.\n\n") +
    PublisherNotice();

} // namespace

class AboutTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsNameVersionAndProgramText() {
        Fixture f;
        // These locals outlive the dialog; the lambda fills them by reference, so no widget is
        // touched after ShowAbout returns.
        QString caption, title, text;
        int titleSize = 0;
        bool bold = false;
        QStringList buttons;
        bool iconsShown = false;
        QColor base, textColour;
        bool hasFrames = false;
        f.platform.dialogScripts.append([&](QDialog& dialog) {
            caption = dialog.windowTitle();
            auto* label = named<QLabel>(&dialog, "label1(0)");
            title = label->text();
            titleSize = label->font().pointSize();
            bold = label->font().bold();
            text = panel(dialog);
            for (int i = 0; i < 4; ++i)
                buttons.append(named<QPushButton>(&dialog, QString("Command2(%1)").arg(i))->text());
            iconsShown = !named<QLabel>(&dialog, "AboutIcon(0)")->pixmap().isNull() &&
                         !named<QLabel>(&dialog, "AboutIcon(1)")->pixmap().isNull();
            auto* edit = named<QPlainTextEdit>(&dialog, "Text1");
            base = edit->palette().color(QPalette::Base);
            textColour = edit->palette().color(QPalette::Text);
            hasFrames = named<QGroupBox>(&dialog, "Frame1") && named<QGroupBox>(&dialog, "Frame2");
            return 0;
        });
        ShowAbout(f.ctx);
        QCOMPARE(f.platform.modalDialogs, QStringList{"About"});
        QCOMPARE(caption, QString("About Verbanto Language Tutor for Windows 95"));
        QCOMPARE(title, QString("Verbanto Language Tutor 4.3"));
        // The name is longer than 20 characters: it shows at 8 points.
        QCOMPARE(titleSize, 8);
        QVERIFY(bold);
        QCOMPARE(text, ProgramPanel);
        QCOMPARE(buttons, QStringList({"&Program", "&Company", "&Internet", "&OK"}));
        QVERIFY(iconsShown);
        QCOMPARE(base, QColor(0, 128, 128));
        QCOMPARE(textColour, QColor(Qt::white));
        QVERIFY(hasFrames);
    }

    void buttonsSwitchThePanel() {
        Fixture f;
        QStringList panels;
        bool closed = false;
        bool openWhileSwitching = false;
        f.platform.dialogScripts.append([&](QDialog& dialog) {
            dialog.show();
            // Starts with the company panel, since the program text is what the dialog opens with.
            // Going back to 0 and then to 2 again shows that panels can be revisited, which is why
            // panels[3] must equal panels[1].
            for (int i : {1, 2, 0, 2}) {
                clickNamed(&dialog, QString("Command2(%1)").arg(i));
                panels.append(panel(dialog));
            }
            openWhileSwitching = dialog.isVisible();
            clickNamed(&dialog, "Command2(3)");
            closed = !dialog.isVisible();
            return dialog.result();
        });
        ShowAbout(f.ctx);
        QCOMPARE(panels.size(), 4);
        // The source texts contain "\r\n" while the text box gives back "\n", so they are
        // converted before comparing.
        QCOMPARE(panels[0], CompanyText().replace("\r\n", "\n"));
        QCOMPARE(panels[1], InternetText().replace("\r\n", "\n"));
        QCOMPARE(panels[2], ProgramPanel);
        QCOMPARE(panels[3], panels[1]);
        // Guards the comparisons above: identical texts would let them pass without any switching.
        QVERIFY(panels[0] != panels[1] && panels[0] != panels[2]);
        QVERIFY(openWhileSwitching);
        QVERIFY(closed);
    }

    void enterPressesOK() {
        Fixture f;
        // -1 is neither Rejected (0) nor Accepted (1), so a dialog that stays open cannot be taken
        // for one that was closed.
        int result = -1;
        bool okIsDefault = false;
        f.platform.dialogScripts.append([&](QDialog& dialog) {
            dialog.show();
            okIsDefault = named<QPushButton>(&dialog, "Command2(3)")->isDefault();
            // The key goes to the dialog itself, and QDialog passes Enter on to its default
            // button.
            QTest::keyClick(&dialog, Qt::Key_Return);
            result = dialog.isVisible() ? -1 : dialog.result();
            return result;
        });
        ShowAbout(f.ctx);
        QVERIFY(okIsDefault);
        QCOMPARE(result, int(QDialog::Accepted));
    }

    void hasNoControlBoxNorSizeButtons() {
        AppState state;
        PrepareStartupTexts(state);
        About about(state, QIcon());
        const Qt::WindowFlags flags = about.windowFlags();
        QVERIFY(!(flags & Qt::WindowCloseButtonHint));
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        QCOMPARE(about.minimumSize(), about.maximumSize());
    }
};

QTEST_MAIN(AboutTest)
#include "AboutTest.moc"
