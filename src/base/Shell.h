#pragma once

#include "base/HelpTopics.h"
#include "base/MainMenu.h"

#include <QString>
#include <array>
#include <initializer_list>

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

    // How many open activities hold the menu (MenuHold): while any does, the
    // menu stays disabled.
    int menuHolds(MainMenu menu) const { return holds_[static_cast<size_t>(menu)]; }

private:
    friend class MenuHold;
    std::array<int, 5> holds_{};
};

// An open activity's hold on main menus: a test, a review, the results of a
// test. Taking it disables the menus; while any hold keeps a menu, nothing
// enables it. The window that runs the activity keeps its hold, and when it
// ends gives it on to the window that follows (the results, their review)
// or releases it. Every hold is released by its window, never on
// destruction: the main window may be gone by then.
class MenuHold {
public:
    MenuHold() = default;
    // Holds and disables the menus.
    MenuHold(Shell& shell, std::initializer_list<MainMenu> menus);
    // Holds and disables all five.
    explicit MenuHold(Shell& shell);
    MenuHold(MenuHold&& other) noexcept;
    MenuHold& operator=(MenuHold&& other) noexcept;
    MenuHold(const MenuHold&) = delete;
    MenuHold& operator=(const MenuHold&) = delete;
    ~MenuHold() = default;

    bool holds(MainMenu menu) const { return held_[static_cast<size_t>(menu)]; }
    bool holdsAny() const;
    // Gives back the menus held but not kept: each is enabled unless another
    // hold keeps it.
    void keepOnly(std::initializer_list<MainMenu> kept);
    // Gives back every menu held.
    void release() { keepOnly({}); }

private:
    Shell* shell_ = nullptr;
    std::array<bool, 5> held_{};
};

// Enables File, Test, Build, Settings and Learn, each unless an open
// activity holds it: the end of a test, review or score window.
void EnableMainMenus(Shell& shell);
// Enables the menu unless an open activity holds it.
void EnableUnlessHeld(Shell& shell, MainMenu menu);
// Disables the five main menus while a window of its own is open.
void DisableMainMenus(Shell& shell);
// The state after the builder closes: File, Settings and Build enabled
// (unless held), Test and Learn disabled.
void SetMenusAfterBuilder(Shell& shell);

} // namespace vb
