/*
 * Stands in for the main window in tests: it hosts child windows in a QMdiArea and keeps profile
 * applications, captions and menu states where a test can compare them.
 */
#include "FakeShell.h"

#include "base/AppState.h"
#include "base/LanguageProfile.h"

#include <QMdiArea>

namespace vb::test {

FakeShell::FakeShell(AppState& state) : state_(state), area_(new QMdiArea(this)) {
    setCentralWidget(area_);
    resize(1024, 768);
}

void FakeShell::applyLanguageProfile() {
    ++profileApplications;
    // A null profile leaves both captions as they were, though the call is already counted.
    if (const LanguageProfile* p = ApplyLanguageProfile(state_)) {
        directionToEnglish = p->DirectionToEnglish;
        directionFromEnglish = p->DirectionFromEnglish;
    }
}

void FakeShell::setLanguageCaption(const QString& languageName) {
    setWindowTitle(QStringLiteral("Verbanto ") + languageName + QStringLiteral(" for Windows 95"));
}

// A menu never set reads as enabled, so a new shell gives true.
bool FakeShell::allMenusEnabled() const {
    for (auto m :
         {MainMenu::File, MainMenu::Test, MainMenu::Build, MainMenu::Settings, MainMenu::Learn})
        if (!isMenuEnabled(m))
            return false;
    return true;
}

bool FakeShell::allMenusDisabled() const {
    for (auto m :
         {MainMenu::File, MainMenu::Test, MainMenu::Build, MainMenu::Settings, MainMenu::Learn})
        if (isMenuEnabled(m))
            return false;
    return true;
}

} // namespace vb::test
