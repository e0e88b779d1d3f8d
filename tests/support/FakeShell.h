#pragma once

#include "base/Shell.h"

#include <QMainWindow>
#include <QMap>

class QMdiArea;

namespace vb {
struct AppState;
}

namespace vb::test {

// A main window for testing one window at a time: a workspace to open child
// windows in, and menu states the test can read.
class FakeShell : public QMainWindow, public Shell {
public:
    explicit FakeShell(AppState& state);

    QMdiArea* workspace() override { return area_; }
    QWidget* mainWindow() override { return this; }
    void setMenuEnabled(MainMenu menu, bool enabled) override { menus_[menu] = enabled; }
    bool isMenuEnabled(MainMenu menu) const override { return menus_.value(menu, true); }
    void applyLanguageProfile() override;
    void setLanguageCaption(const QString& languageName) override;

    // Direction captions as the main window would show them.
    QString directionToEnglish = QStringLiteral("French to English");
    QString directionFromEnglish = QStringLiteral("English to French");
    int profileApplications = 0;

    // True when all five main menus are enabled.
    bool allMenusEnabled() const;
    // True when all five main menus are disabled.
    bool allMenusDisabled() const;

private:
    AppState& state_;
    QMdiArea* area_;
    QMap<MainMenu, bool> menus_;
};

} // namespace vb::test
