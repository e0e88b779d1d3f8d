#pragma once

#include "base/HelpTopics.h"
#include "base/MainMenu.h"

#include <QString>

class QMdiArea;
class QWidget;

namespace vb {

// What the windows of the program need from the main window. MainWindow
// implements it; tests of single windows may use a small stand-in.
class Shell {
public:
    virtual ~Shell() = default;
    // The multiple-document area that test, review, score and builder windows
    // open in.
    virtual QMdiArea* workspace() = 0;
    // The main window itself, parent of the program's dialogs.
    virtual QWidget* mainWindow() = 0;
    virtual void setMenuEnabled(MainMenu menu, bool enabled) = 0;
    virtual bool isMenuEnabled(MainMenu menu) const = 0;
    // Makes the profile of AppState::LanguageName current: person labels,
    // special keys and the captions of the two direction settings.
    virtual void applyLanguageProfile() = 0;
    // The main window's caption: "Verbanto <language> for Windows 95".
    virtual void setLanguageCaption(const QString& languageName) = 0;
};

// Enables File, Test, Build, Settings and Learn: the end of a test, review or
// score window.
void EnableMainMenus(Shell& shell);
// Disables the five main menus while a window of its own is open.
void DisableMainMenus(Shell& shell);
// The state after the builder closes: File, Settings and Build enabled, Test
// and Learn disabled.
void SetMenusAfterBuilder(Shell& shell);

} // namespace vb
