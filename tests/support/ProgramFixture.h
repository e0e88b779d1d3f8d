#pragma once

// The whole program after start-up in a throw-away folder: its state, the
// scripted platform, the main window and a context on them. The folder the
// test ran in is made current again at the end.

#include "LibraryBytes.h"
#include "ScriptedPlatform.h"
#include "app/MainWindow.h"
#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/Startup.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

namespace vb::test {

struct ProgramFixture {
    QTemporaryDir dir;
    QString previousFolder = QDir::currentPath();
    AppState state;
    ScriptedPlatform platform;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<AppContext> ctx;

    // `beforeWindow` sets the platform up (its date, say) once start-up is
    // prepared and before the main window is made.
    explicit ProgramFixture(const std::function<void(ProgramFixture&)>& beforeWindow = {}) {
        QVERIFY2(PrepareStartup(state, dir.path()), "start-up");
        if (beforeWindow)
            beforeWindow(*this);
        window = std::make_unique<MainWindow>(state, platform);
        ctx = std::make_unique<AppContext>(AppContext{state, platform, *window});
        window->start();
    }
    ~ProgramFixture() { QDir::setCurrent(previousFolder); }
    ProgramFixture(const ProgramFixture&) = delete;
    ProgramFixture& operator=(const ProgramFixture&) = delete;

    QString folder() const { return state.Program.DataFolder; }
    QAction* item(const char* name) const {
        return window->findChild<QAction*>(QLatin1String(name));
    }

    // Writes SPANISH.DAT, four nouns and a verb to conjugate, and opens it.
    void openSpanishLibrary() {
        state.Library.Header.LanguageName = QStringLiteral("Spanish");
        const QString path = dir.filePath(QStringLiteral("SPANISH.DAT"));
        QVERIFY(WriteLibraryFixture(
            state, path,
            {{"the house", "la casa"},
             {"the dog", "el perro"},
             {"the cat", "el gato"},
             {"the book", "el libro"}},
            {Verb("hablar", {"hablo", "hablas", "habla", "hablamos", "habláis", "hablan"})}));
        window->openChosenLibrary(path, QStringLiteral("SPANISH.DAT"));
    }
};

} // namespace vb::test
