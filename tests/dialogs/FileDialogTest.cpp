/*
 * Works the file dialog with simulated mouse clicks and keys and checks what ChooseFile returns. A
 * test first queues a script on a ScriptedPlatform, then calls `choose`, which hands the dialog to
 * that script. The script stores what it sees in local variables of the test, and these are
 * compared after `choose` has returned. `init` makes a fresh folder with known files the current
 * directory before each test, because the dialog opens there, and `cleanup` restores the old one.
 */
#include "ScriptedPlatform.h"
#include "WidgetTest.h"
#include "dialogs/FileChoice.h"
#include "dialogs/FileChooserDialog.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace vb;
using namespace vb::test;

namespace {

// Gives the names in the order shown, so comparisons check the sorting as well as the contents.
QStringList listed(QDialog& dialog) {
    QStringList names;
    auto* files = named<QListWidget>(&dialog, "filFiles");
    for (int i = 0; i < files->count(); ++i)
        names.append(files->item(i)->text());
    return names;
}

// The box is cleared first, so `text` replaces a name put there by an earlier click or attempt. An
// empty `text` leaves the box empty.
void typeName(QDialog& dialog, const QString& text) {
    auto* box = named<QLineEdit>(&dialog, "txtFileName");
    box->clear();
    QTest::keyClicks(box, text);
}

// Returns false when `name` is not in the list. The click goes to the viewport, as that is the
// widget of an item view that takes mouse events, and `visualItemRect` is given in its
// coordinates.
bool clickFile(QDialog& dialog, const QString& name) {
    auto* files = named<QListWidget>(&dialog, "filFiles");
    const auto found = files->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    const QRect rect = files->visualItemRect(found.first());
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, rect.center());
    return true;
}

// `folder_` is kept with forward slashes, while the dialog shows and returns paths with the
// separators of the platform.
QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A double-click as the mouse makes it: a click, then the second press.
void doubleClick(QWidget* viewport, const QPoint& at) {
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

} // namespace

class FileDialogTest : public QObject {
    Q_OBJECT
    QString startDir_;
    // One test object serves all the tests, so the folder is made in `init` and deleted in
    // `cleanup` to give each test, and each data row, its own.
    QTemporaryDir* dir_ = nullptr;
    QString folder_;

    // Needs its script queued beforehand. The dialog gets no start folder here, so a test picks
    // one by changing the current directory.
    FileChoice choose(ScriptedPlatform& platform) {
        return ChooseFile(platform, nullptr, "Select a library file", "DAT files (*.DAT)");
    }
    // Adds a script that shows the dialog, runs `work` on it and finishes it
    // with Cancel when `work` left it open.
    void script(ScriptedPlatform& platform, std::function<void(QDialog&)> work) {
        // `work` is copied into the script, but the lambdas passed in capture the test's variables
        // by reference, so those must live until `choose` returns.
        platform.dialogScripts.append([work](QDialog& dialog) {
            dialog.show();
            // Clicks are aimed at item positions, which are only dependable once the window is on
            // screen and laid out.
            if (!QTest::qWaitForWindowExposed(&dialog))
                return -1;
            work(dialog);
            // A dialog that `work` has closed by OK or a double-click is left alone, so its own
            // result is passed on.
            if (dialog.isVisible())
                clickNamed(&dialog, "cmdCancel");
            return dialog.result();
        });
    }

private Q_SLOTS:
    void init() {
        startDir_ = QDir::currentPath();
        dir_ = new QTemporaryDir;
        // Symbolic links are resolved because `folder_` is later compared with the current
        // directory, which the system may report in resolved form.
        folder_ = QDir(dir_->path()).canonicalPath();
        for (const char* name : {"SPANISH.DAT", "FRENCH.DAT", "notes.txt", "more/ITALIAN.DAT"}) {
            // For more/ITALIAN.DAT this makes the folder `more`. For the plain names the path is
            // `folder_` itself, which exists, and nothing changes.
            QDir(folder_).mkpath(QFileInfo(folder_ + "/" + name).path());
            QFile f(folder_ + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        QDir::setCurrent(folder_);
    }
    void cleanup() {
        // The temporary folder is left before it is deleted, since Windows does not remove a
        // folder that is a current directory.
        QDir::setCurrent(startDir_);
        delete dir_;
    }

    void opensAtTheCurrentFolderWithTheLibraries() {
        ScriptedPlatform platform;
        QString caption, dirName, fileTypes, pattern;
        QStringList files;
        QStringList labels;
        bool boldFont = false;
        qreal size = 0;
        script(platform, [&](QDialog& dialog) {
            caption = dialog.windowTitle();
            dirName = named<QLabel>(&dialog, "lblDirName")->text();
            files = listed(dialog);
            auto* types = named<QComboBox>(&dialog, "cboFileType");
            // Packs three checks into one string: `DAT files (*.DAT)|1|0` means that the first
            // entry has this text, that it is the only one, and that it is selected.
            fileTypes = types->itemText(0) + "|" + QString::number(types->count()) + "|" +
                        QString::number(types->currentIndex());
            for (const char* name : {"lblFileName", "lblDirectories", "lblDrive", "lblFileType"})
                labels.append(named<QLabel>(&dialog, name)->text());
            labels.append(named<QPushButton>(&dialog, "cmdOK")->text());
            labels.append(named<QPushButton>(&dialog, "cmdCancel")->text());
            QVERIFY(named<QPushButton>(&dialog, "cmdOK")->isDefault());
            QVERIFY(named<QTreeWidget>(&dialog, "dirDirectory"));
            QVERIFY(!types->isEditable());
            boldFont = dialog.font().bold();
            size = dialog.font().pointSizeF();
            // The cast is unchecked and relies on ChooseFile showing a FileChooserDialog.
            pattern = static_cast<FileChooserDialog&>(dialog).pattern();
        });
        const FileChoice choice = choose(platform);
        QCOMPARE(platform.modalDialogs, QStringList{"frmGetFile"});
        QCOMPARE(caption, QString("Select a library file"));
        QCOMPARE(dirName, native(folder_));
        // notes.txt is in the folder too but does not fit `*.DAT`.
        QCOMPARE(files, QStringList({"FRENCH.DAT", "SPANISH.DAT"}));
        QCOMPARE(fileTypes, QString("DAT files (*.DAT)|1|0"));
        QCOMPARE(pattern, QString("*.DAT"));
        QCOMPARE(labels, QStringList({"File Name:", "Directories:", "Drive:", "File Type:", "OK",
                                      "Cancel"}));
        QVERIFY(boldFont);
        QCOMPARE(size, 8.25);
        // The script left the dialog open, so the helper pressed Cancel, and a cancelled choice
        // has an empty path.
        QCOMPARE(choice.path, QString());
    }

    void clickedFileThenOK() {
        ScriptedPlatform platform;
        // Starts one level down, so that the test has a parent folder to go up to.
        QDir::setCurrent(folder_ + "/more");
        QString current;
        script(platform, [&](QDialog& dialog) {
            auto* tree = named<QTreeWidget>(&dialog, "dirDirectory");
            // Up one level, by double-clicking the parent folder.
            const auto up = tree->findItems(QFileInfo(folder_).fileName(),
                                            Qt::MatchExactly | Qt::MatchRecursive);
            QVERIFY(!up.isEmpty());
            const QRect rect = tree->visualItemRect(up.first());
            doubleClick(tree->viewport(), rect.center());
            QCOMPARE(named<QLabel>(&dialog, "lblDirName")->text(), native(folder_));
            QVERIFY(clickFile(dialog, "SPANISH.DAT"));
            // Clicking a file makes the shown folder the current directory.
            current = QDir::currentPath();
            clickNamed(&dialog, "cmdOK");
        });
        const FileChoice choice = choose(platform);
        QCOMPARE(choice.path, native(folder_ + "/SPANISH.DAT"));
        QCOMPARE(choice.fileName, QString("SPANISH.DAT"));
        QCOMPARE(current, folder_);
        // The current directory stays at the folder of the chosen file and does not go back to
        // `more`, where the dialog opened.
        QCOMPARE(QDir::currentPath(), folder_);
        QVERIFY(platform.messages.isEmpty());
    }

    void doubleClickActsAsOK() {
        ScriptedPlatform platform;
        script(platform, [&](QDialog& dialog) {
            auto* files = named<QListWidget>(&dialog, "filFiles");
            // The list is sorted, so item 0 is FRENCH.DAT. The script never presses OK: the
            // double-click alone has to finish the dialog.
            const QRect rect = files->visualItemRect(files->item(0));
            doubleClick(files->viewport(), rect.center());
        });
        const FileChoice choice = choose(platform);
        QCOMPARE(choice.path, native(folder_ + "/FRENCH.DAT"));
        QCOMPARE(choice.fileName, QString("FRENCH.DAT"));
    }

    void enterInTheFileListPressesOK() {
        ScriptedPlatform platform;
        script(platform, [&](QDialog& dialog) {
            QVERIFY(clickFile(dialog, "SPANISH.DAT"));
            QTest::keyClick(named<QListWidget>(&dialog, "filFiles"), Qt::Key_Return);
        });
        const FileChoice choice = choose(platform);
        QCOMPARE(choice.path, native(folder_ + "/SPANISH.DAT"));
    }

    void folderListOpensSubFolder() {
        ScriptedPlatform platform;
        QStringList files;
        script(platform, [&](QDialog& dialog) {
            auto* tree = named<QTreeWidget>(&dialog, "dirDirectory");
            const auto more = tree->findItems("more", Qt::MatchExactly | Qt::MatchRecursive);
            QCOMPARE(more.size(), 1);
            // Making the item current does not stand for opening it: the Return key below does
            // that.
            tree->setCurrentItem(more.first());
            tree->setFocus();
            QTest::keyClick(tree, Qt::Key_Return);
            QCOMPARE(named<QLabel>(&dialog, "lblDirName")->text(), native(folder_ + "/more"));
            // OK is the default button, and a Return that the folder list did not use up would
            // reach the dialog and press it. The dialog must still be open here.
            QVERIFY(dialog.isVisible());
            files = listed(dialog);
            typeName(dialog, "ITALIAN.DAT");
            QTest::keyClick(named<QPushButton>(&dialog, "cmdOK"), Qt::Key_Space);
        });
        const FileChoice choice = choose(platform);
        QCOMPARE(files, QStringList{"ITALIAN.DAT"});
        QCOMPARE(choice.path, native(folder_ + "/more/ITALIAN.DAT"));
    }

    void typedNameInLowerCase() {
        ScriptedPlatform platform;
        script(platform, [&](QDialog& dialog) {
            typeName(dialog, "spanish.dat");
            clickNamed(&dialog, "cmdOK");
        });
        const FileChoice choice = choose(platform);
        QVERIFY(platform.messages.isEmpty());
        // The name comes back as typed, unlike the path.
        QCOMPARE(choice.fileName, QString("spanish.dat"));
        // The path names the file as stored, so that it opens where letter
        // case matters.
        QCOMPARE(choice.path, native(folder_ + "/SPANISH.DAT"));
    }

    void wildcardPatternListsFilesButIsNoFile() {
        ScriptedPlatform platform;
        QStringList files;
        bool openAfterEnter = false;
        script(platform, [&](QDialog& dialog) {
            typeName(dialog, "*.*");
            // Enter on a wildcard applies it as the new pattern and keeps the dialog open, so
            // notes.txt joins the list.
            QTest::keyClick(named<QLineEdit>(&dialog, "txtFileName"), Qt::Key_Return);
            openAfterEnter = dialog.isVisible();
            files = listed(dialog);
            // OK takes the same text as a file name, finds no such file and reports it. The dialog
            // stays open until the helper cancels it, hence the empty path at the end.
            clickNamed(&dialog, "cmdOK");
        });
        const FileChoice choice = choose(platform);
        QVERIFY(openAfterEnter);
        QCOMPARE(files, QStringList({"FRENCH.DAT", "notes.txt", "SPANISH.DAT"}));
        QCOMPARE(platform.messages.size(), 1);
        QCOMPARE(platform.messages[0].text, QString("File not found!"));
        QCOMPARE(platform.messages[0].title, QString("Error"));
        QCOMPARE(platform.messages[0].icon, MsgIcon::Exclamation);
        QCOMPARE(platform.messages[0].buttons, MsgButtons::Ok);
        QCOMPARE(choice.path, QString());
    }

    void refusedNamesKeepTheDialogOpen_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty name") << ""
                                    << "No file is selected!";
        QTest::newRow("missing file") << "GERMAN.DAT"
                                      << "File not found!";
        // The file exists below the shown folder, yet a name with a folder part is refused like a
        // missing one.
        QTest::newRow("folder part") << "more/ITALIAN.DAT"
                                     << "File not found!";
        QTest::newRow("folder") << "more"
                                << "File not found!";
    }
    // Each row makes two attempts in one dialog: the refused name, then a good one. Exactly one
    // message in total shows that the second attempt raised none, and the path shows that the
    // refusal did no lasting harm.
    void refusedNamesKeepTheDialogOpen() {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        ScriptedPlatform platform;
        bool stayedOpen = false;
        script(platform, [&](QDialog& dialog) {
            typeName(dialog, typed);
            clickNamed(&dialog, "cmdOK");
            stayedOpen = dialog.isVisible();
            // The user puts it right and tries again.
            typeName(dialog, "FRENCH.DAT");
            clickNamed(&dialog, "cmdOK");
        });
        const FileChoice choice = choose(platform);
        QVERIFY(stayedOpen);
        QCOMPARE(platform.messages.size(), 1);
        QCOMPARE(platform.messages[0].text, message);
        QCOMPARE(platform.messages[0].title, QString("Error"));
        QCOMPARE(platform.messages[0].icon, MsgIcon::Exclamation);
        QCOMPARE(choice.path, native(folder_ + "/FRENCH.DAT"));
    }

    void cancelledChoices_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Esc") << "escape";
        QTest::newRow("close box") << "close";
    }
    void cancelledChoices() {
        QFETCH(QString, how);
        ScriptedPlatform platform;
        // Does without the `script` helper, which would press Cancel on an open dialog and so hide
        // an Esc or close box that did nothing. Here a dialog still visible gives -1 instead. Keys
        // are sent straight to the box and no positions are used, so there is no wait for the
        // window.
        platform.dialogScripts.append([how](QDialog& dialog) {
            dialog.show();
            typeName(dialog, "SPANISH.DAT");
            if (how == "cancel")
                clickNamed(&dialog, "cmdCancel");
            else if (how == "escape")
                QTest::keyClick(named<QLineEdit>(&dialog, "txtFileName"), Qt::Key_Escape);
            else
                dialog.close();
            return dialog.isVisible() ? -1 : dialog.result();
        });
        const FileChoice choice = choose(platform);
        QCOMPARE(choice.path, QString());
        // The typed name is returned even after cancelling, so only the empty path tells a caller
        // that nothing was chosen.
        QCOMPARE(choice.fileName, QString("SPANISH.DAT"));
        QVERIFY(platform.messages.isEmpty());
    }

    // With no script queued, the platform counts the dialog and the choice comes back as
    // cancelled.
    void unscriptedDialogIsCancelled() {
        ScriptedPlatform platform;
        const FileChoice choice = choose(platform);
        QCOMPARE(choice.path, QString());
        QCOMPARE(platform.unscriptedDialogs, 1);
    }

    void driveListHoldsTheCurrentFolder() {
        ScriptedPlatform platform;
        QStringList drives;
        QString shown;
        script(platform, [&](QDialog& dialog) {
            auto* list = named<QComboBox>(&dialog, "drvDrive");
            for (int i = 0; i < list->count(); ++i)
                drives.append(list->itemText(i));
            shown = list->currentText();
        });
        choose(platform);
        QVERIFY(drives.contains(native(QDir::rootPath())));
        // The drive shown is one that holds the current folder.
        QVERIFY(!shown.isEmpty());
        // The drive text is turned back to forward slashes to match `folder_`. A drive shown as
        // `/` passes for any absolute Unix path, and `C:\` becomes `C:/` on Windows.
        QVERIFY(folder_.startsWith(QDir::fromNativeSeparators(shown)));
    }
};

// Widgets need a full QApplication, which this macro creates.
QTEST_MAIN(FileDialogTest)
#include "FileDialogTest.moc"
