#pragma once

#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/Shell.h"

#include <QMainWindow>

class QAction;
class QIcon;
class QMenu;
class QMdiArea;

namespace vb {

struct AppState;
class Platform;

// The program's icon in all its sizes.
QIcon ProgramIcon();

// The main window: the multiple-document workspace with the menu bar from
// which every other window opens.
class MainWindow : public QMainWindow, public Shell {
    Q_OBJECT
public:
    // Created hidden; start() shows it.
    MainWindow(AppState& state, Platform& platform, QWidget* parent = nullptr);

    // The window's Load and the rest of start-up: default check marks, shown
    // and centred, help topic 41003, Test, Settings and Learn disabled.
    void start();

    // Load a Library (File > Load a Library).
    void openLibrary();
    // The part of Load a Library after the file dialog: its result and the
    // text of its file name box.
    void openChosenLibrary(const QString& path, const QString& fileNameBox);

    // The remembered options read and their menu items checked; the first
    // picture of the window does not wait for them.
    void loadOptions();

    // The help topic of the active window: the active dialog or child window
    // with a topic of its own, else the main window's.
    int activeHelpTopic() const;
    // Help > Manual and F1.
    void openManual();

    // Before the program ends (Exit Program, the close box, the end of the
    // desktop session): asks about each window with unsaved work; false
    // when the user chose to stay.
    bool mayLeave();

    // Shell
    QMdiArea* workspace() override { return area_; }
    QWidget* mainWindow() override { return this; }
    void setMenuEnabled(MainMenu menu, bool enabled) override;
    bool isMenuEnabled(MainMenu menu) const override;
    void applyLanguageProfile() override;
    void setLanguageCaption(const QString& languageName) override;

    AppContext& context() { return ctx_; }

Q_SIGNALS:
    // The main window closed: the program ends.
    void programEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QMenu* addMenu(const char* name, const QString& caption);
    QAction* addItem(QMenu* menu, const char* name, const QString& caption);
    void addSeparator(QMenu* menu, const char* name);
    QMenu* menuOf(MainMenu menu) const;

    // The Settings menu's pairs: checks `chosen`, unchecks `other` and keeps
    // AppState in step.
    void chooseSetting(QAction* chosen, QAction* other, bool& field, bool value);

    AppState& state_;
    Platform& platform_;
    AppContext ctx_;
    QMdiArea* area_;

    QMenu* mnuFile_ = nullptr;
    QMenu* mnuTest_ = nullptr;
    QMenu* mnuBuild_ = nullptr;
    QMenu* mnuSettings_ = nullptr;
    QMenu* mnuLearn_ = nullptr;
    QMenu* mnuHelp_ = nullptr;

    QAction* mnuHardestWords_ = nullptr;
    QAction* mnuPrintTest_ = nullptr;

    QAction* mnuNoun_ = nullptr;
    QAction* mnuVerb_ = nullptr;
    QAction* mnuVerbConj_ = nullptr;
    QAction* mnuMisc_ = nullptr;
    QAction* mnuPhrases_ = nullptr;
    QAction* mnuReviewDue_ = nullptr;

    QAction* mnuMultiple_ = nullptr;
    QAction* mnuFillBlank_ = nullptr;
    QAction* mnuFrench_ = nullptr;
    QAction* mnuEnglish_ = nullptr;
    QAction* mnuNormal_ = nullptr;
    QAction* mnuRandom_ = nullptr;
    // The remembered options' items and the fields they show.
    QList<QPair<QAction*, bool OptionsState::*>> options_;

    // Speak Foreign Words: disabled, saying why, when no voice speaks the
    // open library's language.
    void updateSpeechOption();
    // Review Due Words: enabled while the Test menu is (a library is open and
    // no activity holds it) and the working folder keeps word histories.
    void updateReviewDue();
    // With Speak Foreign Words on and a library open, the speech service is
    // asked for its voices at once.
    void askForVoiceEarly();
    QAction* mnuSpeakForeign_ = nullptr;
    // The user agreed to leave as the desktop session ends.
    bool leaveAgreed_ = false;
};

} // namespace vb
