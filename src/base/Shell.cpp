/*
 * Keeps a main menu disabled for as long as an open activity holds it. The count of holds per menu
 * lives in the Shell, and each MenuHold remembers which menus it added to, so it gives back
 * exactly its own share. The enabling functions look at that count first; disabling acts at once
 * and leaves the count alone.
 */
#include "base/Shell.h"

#include <algorithm>
#include <utility>

namespace vb {

namespace {
constexpr std::initializer_list<MainMenu> AllMenus = {
    MainMenu::File, MainMenu::Test, MainMenu::Build, MainMenu::Settings, MainMenu::Learn};
} // namespace

MenuHold::MenuHold(Shell& shell, std::initializer_list<MainMenu> menus) : shell_(&shell) {
    for (MainMenu m : menus) {
        const auto i = static_cast<size_t>(m);
        // A menu listed twice is counted once, since keepOnly takes off only one per menu.
        if (held_[i])
            continue;
        held_[i] = true;
        ++shell.holds_[i];
        shell.setMenuEnabled(m, false);
    }
}

MenuHold::MenuHold(Shell& shell) : MenuHold(shell, AllMenus) {}

// The counts stay as they are: the hold changes hands, and the emptied source, with no shell,
// releases nothing.
MenuHold::MenuHold(MenuHold&& other) noexcept
    : shell_(std::exchange(other.shell_, nullptr)), held_(std::exchange(other.held_, {})) {}

MenuHold& MenuHold::operator=(MenuHold&& other) noexcept {
    if (this != &other) {
        // A hold replaced before it was given back keeps nothing held.
        release();
        shell_ = std::exchange(other.shell_, nullptr);
        held_ = std::exchange(other.held_, {});
    }
    return *this;
}

bool MenuHold::holdsAny() const {
    return std::find(held_.begin(), held_.end(), true) != held_.end();
}

void MenuHold::keepOnly(std::initializer_list<MainMenu> kept) {
    if (!shell_)
        return;
    for (MainMenu m : AllMenus) {
        const auto i = static_cast<size_t>(m);
        if (!held_[i] || std::find(kept.begin(), kept.end(), m) != kept.end())
            continue;
        held_[i] = false;
        // Lowered first, because EnableUnlessHeld reads this count: from 2 to 1 the menu stays
        // disabled, from 1 to 0 it is enabled.
        --shell_->holds_[i];
        EnableUnlessHeld(*shell_, m);
    }
}

void EnableUnlessHeld(Shell& shell, MainMenu menu) {
    if (shell.menuHolds(menu) <= 0)
        shell.setMenuEnabled(menu, true);
}

void EnableMainMenus(Shell& shell) {
    for (MainMenu m : AllMenus)
        EnableUnlessHeld(shell, m);
}

void DisableMainMenus(Shell& shell) {
    for (MainMenu m : AllMenus)
        shell.setMenuEnabled(m, false);
}

void SetMenusAfterBuilder(Shell& shell) {
    EnableUnlessHeld(shell, MainMenu::File);
    EnableUnlessHeld(shell, MainMenu::Settings);
    EnableUnlessHeld(shell, MainMenu::Build);
    shell.setMenuEnabled(MainMenu::Test, false);
    shell.setMenuEnabled(MainMenu::Learn, false);
}

} // namespace vb
