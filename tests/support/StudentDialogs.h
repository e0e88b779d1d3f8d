#pragma once

// The name dialogs as a test works them: the list of names, the box where a
// name is typed, the open Add/Edit Names window.

#include "FakeShell.h"
#include "ScriptedPlatform.h"
#include "WidgetTest.h"
#include "base/AppContext.h"
#include "base/AppState.h"
#include "students/NamesEditorWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace vb::test {

// The texts of the dialog's list of names (List1), in order.
inline QStringList listTexts(QWidget* dialog) {
    QStringList texts;
    auto* list = named<QListWidget>(dialog, "List1");
    for (int i = 0; list && i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Selects the name in the dialog's list; false when the list does not hold it.
inline bool selectName(QWidget* dialog, const QString& name) {
    auto* list = named<QListWidget>(dialog, "List1");
    const auto items = list ? list->findItems(name, Qt::MatchExactly) : QList<QListWidgetItem*>();
    if (items.isEmpty())
        return false;
    list->setCurrentItem(items.first());
    return true;
}

// Types the text into the dialog's name box (txtAdd) and presses Enter.
inline void typeName(QWidget* dialog, const QString& text) {
    auto* box = named<QLineEdit>(dialog, "txtAdd");
    QVERIFY(box);
    box->setText(text);
    QTest::keyClick(box, Qt::Key_Return);
}

// The Add/Edit Names window that the main window shows, or null.
inline NamesEditorWindow* openEditor(QWidget* main) {
    for (auto* d : main->findChildren<NamesEditorWindow*>())
        if (d->isVisible())
            return d;
    return nullptr;
}

// Deletes the windows that were closed and left for deletion.
inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The program around the student windows, on a working folder of its own:
// made afresh for each test function (setUp, from init) and taken down
// (tearDown, from cleanup) windows first, then what they use.
struct StudentWindowsFixture {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<AppState> state;
    std::unique_ptr<ScriptedPlatform> platform;
    std::unique_ptr<FakeShell> shell;
    std::unique_ptr<AppContext> ctx;

    QString folder() const { return dir->path(); }

    void setUp() {
        dir = std::make_unique<QTemporaryDir>();
        state = std::make_unique<AppState>();
        state->Program.DataFolder = dir->path();
        platform = std::make_unique<ScriptedPlatform>();
        shell = std::make_unique<FakeShell>(*state);
        ctx = std::make_unique<AppContext>(AppContext{*state, *platform, *shell});
    }
    void tearDown() {
        ctx.reset();
        shell.reset();
        flushDeletes();
        platform.reset();
        state.reset();
        dir.reset();
    }
};

} // namespace vb::test
