#include "base/Shell.h"

namespace vb {

void EnableMainMenus(Shell& shell) {
    for (auto m :
         {MainMenu::File, MainMenu::Test, MainMenu::Build, MainMenu::Settings, MainMenu::Learn})
        shell.setMenuEnabled(m, true);
}

void DisableMainMenus(Shell& shell) {
    for (auto m :
         {MainMenu::File, MainMenu::Test, MainMenu::Build, MainMenu::Settings, MainMenu::Learn})
        shell.setMenuEnabled(m, false);
}

void SetMenusAfterBuilder(Shell& shell) {
    shell.setMenuEnabled(MainMenu::File, true);
    shell.setMenuEnabled(MainMenu::Settings, true);
    shell.setMenuEnabled(MainMenu::Build, true);
    shell.setMenuEnabled(MainMenu::Test, false);
    shell.setMenuEnabled(MainMenu::Learn, false);
}

} // namespace vb
