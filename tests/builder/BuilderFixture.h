#pragma once

#include "FakeShell.h"
#include "FaultFileSystem.h"
#include "ScriptedPlatform.h"
#include "TestFiles.h"
#include "WidgetTest.h"
#include "base/AppContext.h"
#include "base/AppState.h"
#include "builder/ConjugationEditorWindow.h"
#include "builder/WordEditorWindow.h"
#include "builder/WordListEditorWindow.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace vb::test {

// A library file built byte for byte: header, a German language block and
// the five sections, each entry's texts in Latin-1 (the fixtures use ASCII).
struct LibraryBytes {
    QByteArray languageField = "GERMAN";
    QByteArray signature = "Verbanto Language Teacher";
    QList<WordPair> nouns, verbs, misc, phrases;
    QList<ConjugationEntry> conjugations;

    static QByteArray number(int n, int width) {
        return QByteArray::number(n).rightJustified(width, ' ');
    }
    static QByteArray words(const QList<WordPair>& list) {
        QByteArray s;
        for (const WordPair& w : list)
            s += w.English.toLatin1() + '\x02' + w.Foreign.toLatin1() + '\x02';
        return s + QByteArray("\x00\x02", 2);
    }
    static QByteArray verbsSection(const QList<ConjugationEntry>& list) {
        QByteArray s;
        for (const ConjugationEntry& c : list) {
            s += c.Infinitive.toLatin1() + '\x01';
            for (int i = 1; i <= 6; ++i)
                s += c.text(i).toLatin1() + '\x02';
        }
        return s + QByteArray("\x01\x02\x03");
    }

    QByteArray bytes() const {
        QByteArray head = signature + "\r\nLibrary File.\n\r\x1a" + languageField.leftJustified(84);
        const int counts[5] = {int(nouns.size()), int(verbs.size()), int(misc.size()),
                               int(conjugations.size()), int(phrases.size())};
        head += number(counts[0] + counts[1] + counts[2] + counts[3] + counts[4], 3) + '\x02';
        for (int i = 0; i < 5; ++i)
            head += number(counts[i], 3) + (i < 4 ? QByteArray("\x02") : QByteArray(1, '\0'));
        head += "20261216";
        head += '\x01';
        static const char language[] = "ich\1du\1er\1wir\1ihr\1sie\1\3\1\2presente\2\3\2\0\xe0";
        const QByteArray block(language, sizeof language - 1);
        const QByteArray sections[5] = {words(nouns), words(verbs), words(misc),
                                        verbsSection(conjugations), words(phrases)};
        int start = 196 + int(block.size());
        for (int i = 0; i < 5; ++i) {
            head += number(start, 6) + '\x03';
            start += int(sections[i].size());
        }
        head += '\x01';
        QByteArray all = head + block;
        for (const QByteArray& s : sections)
            all += s;
        return all;
    }
};

// Deletes the windows that closed themselves.
inline void Settle() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A builder session: a throw-away folder made current, the state as after
// start-up, the scripted platform and a stand-in main window, shown and active
// so that focus moves as it does for the user.
struct BuilderFixture {
    QTemporaryDir dir;
    QString previousFolder = QDir::currentPath();
    AppState state;
    ScriptedPlatform platform;
    FakeShell shell{state};
    AppContext ctx{state, platform, shell};
    bool active = false;

    BuilderFixture() {
        QDir::setCurrent(dir.path());
        PrepareStartupTexts(state);
        shell.show();
        shell.activateWindow();
        active = QTest::qWaitFor([this] { return QApplication::activeWindow() == &shell; });
    }
    ~BuilderFixture() {
        shell.close();
        QDir::setCurrent(previousFolder);
    }
    BuilderFixture(const BuilderFixture&) = delete;
    BuilderFixture& operator=(const BuilderFixture&) = delete;

    QString path(const QString& name) const { return dir.filePath(name); }

    WordEditorWindow* form5() {
        Settle();
        return shell.findChild<WordEditorWindow*>(QStringLiteral("frmForm5"));
    }
    WordListEditorWindow* disLib() {
        Settle();
        return shell.findChild<WordListEditorWindow*>(QStringLiteral("frmDisLib"));
    }
    ConjugationEditorWindow* form8() {
        Settle();
        return shell.findChild<ConjugationEditorWindow*>(QStringLiteral("frmForm8"));
    }

    // Queues the file dialog's answer: the name typed, then OK.
    void chooseFile(const QString& fileName) {
        platform.dialogScripts.append([fileName](QDialog& dialog) {
            named<QLineEdit>(&dialog, QStringLiteral("txtFileName"))->setText(fileName);
            clickNamed(&dialog, QStringLiteral("cmdOK"));
            return dialog.result();
        });
    }
};

// Types text into a box and presses Enter there.
inline void TypeAndEnter(QWidget* root, const char* box, const QString& text) {
    auto* edit = named<QLineEdit>(root, QString::fromLatin1(box));
    QVERIFY(edit);
    edit->setFocus();
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else // one key event carrying the whole text, accents included
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, text, Qt::NoModifier);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Presses an editor's save button with each step of the save failing in
// turn, then once more with none failing. After every failure the library
// file must be as it was, the one message new "Library Save Error", and
// `stillEditing` (the editor's own checks) must hold. At least one step must
// have failed.
inline void SaveFailingEachStep(BuilderFixture& f, QWidget* editor, const char* saveButton,
                                const std::function<void()>& stillEditing) {
    const QByteArray before = slurp(f.state.Library.LibraryPath);
    RealFileSystem real;
    int failures = 0;
    for (int n = 1; n < 50 && !QTest::currentTestFailed(); ++n) {
        FaultFileSystem faulty(real);
        faulty.failAt = n;
        f.platform.fileSystem = &faulty;
        const bool clicked = clickNamed(editor, QString::fromLatin1(saveButton));
        f.platform.fileSystem = nullptr;
        if (!clicked) {
            QTest::qFail("the save button is missing", __FILE__, __LINE__);
            break;
        }
        if (!faulty.failed)
            break;
        // Pushing the folder to disk comes after the rename: a failure there
        // leaves the save whole and is not reported.
        if (faulty.calls.value(n - 1).startsWith(QLatin1String("sync "))) {
            QCOMPARE(f.platform.messages.size(), failures);
            break;
        }
        ++failures;
        QCOMPARE(f.platform.messages.size(), failures);
        QCOMPARE(f.platform.messages.last().title, QString("Library Save Error"));
        QCOMPARE(slurp(f.state.Library.LibraryPath), before);
        stillEditing();
    }
    QVERIFY(failures > 0);
}

inline QLineEdit* Box(QWidget* root, const char* name) {
    return named<QLineEdit>(root, QString::fromLatin1(name));
}

} // namespace vb::test
