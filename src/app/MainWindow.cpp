#include "app/MainWindow.h"

#include "app/FirstShown.h"
#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/LanguageProfile.h"
#include "base/Options.h"
#include "base/Platform.h"
#include "base/Speech.h"
#include "base/WindowFit.h"
#include "builder/BuilderCommands.h"
#include "dialogs/AboutCommand.h"
#include "dialogs/FileChoice.h"
#include "history/ReviewsFile.h"
#include "library/OpenLibrary.h"
#include "quiz/HistoryCommands.h"
#include "quiz/TestCommands.h"
#include "quiz/TestSheetWindow.h"
#include "students/StudentCommands.h"
#include "widgets/HelpKey.h"
#include "widgets/UnsavedWork.h"
#include "widgets/Widgets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSessionManager>
#include <QShortcut>

namespace vb {

MainWindow::MainWindow(AppState& state, Platform& platform, QWidget* parent)
    : QMainWindow(parent), state_(state), platform_(platform), ctx_{state, platform, *this},
      area_(new QMdiArea(this)) {
    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("Verbanto Language Tutor for Windows 95"));

    area_->setObjectName(QStringLiteral("workspace"));
    // The application-workspace colour of the desktop's palette.
    area_->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(area_);

    mnuFile_ = addMenu("mnuFile", QStringLiteral("&File"));
    connect(addItem(mnuFile_, "mnuLoad", QStringLiteral("Load a Library")), &QAction::triggered,
            this, &MainWindow::openLibrary);
    // A test sheet can be printed while a library is open: the item follows
    // the Test menu (setMenuEnabled).
    mnuPrintTest_ = addItem(mnuFile_, "mnuPrintTest", QStringLiteral("Print a &Test Sheet..."));
    mnuPrintTest_->setEnabled(false);
    connect(mnuPrintTest_, &QAction::triggered, this, [this] { PrintATestSheet(ctx_); });
    connect(addItem(mnuFile_, "mnuNames", QStringLiteral("Add/Edit Names")), &QAction::triggered,
            this, [this] { OpenNamesEditor(ctx_); });
    connect(addItem(mnuFile_, "mnuScores", QStringLiteral("View Test Scores")), &QAction::triggered,
            this, [this] { ViewTestScores(ctx_); });
    connect(addItem(mnuFile_, "mnuProgress", QStringLiteral("Progress &Chart...")),
            &QAction::triggered, this, [this] { ShowProgress(ctx_); });
    connect(addItem(mnuFile_, "mnuTopTen", QStringLiteral("Top Ten Students")), &QAction::triggered,
            this, [this] { ShowTopTen(ctx_); });
    connect(addItem(mnuFile_, "mnuExportScores", QStringLiteral("E&xport Scores...")),
            &QAction::triggered, this, [this] { ExportScores(ctx_); });
    connect(addItem(mnuFile_, "mnuKeepHistories", QStringLiteral("Keep Word &Histories...")),
            &QAction::triggered, this, [this] { KeepWordHistories(ctx_); });
    // Like a test sheet, the hardest words need an open library.
    mnuHardestWords_ = addItem(mnuFile_, "mnuHardestWords", QStringLiteral("Hardest &Words..."));
    mnuHardestWords_->setEnabled(false);
    connect(mnuHardestWords_, &QAction::triggered, this, [this] { ShowHardestWords(ctx_); });
    addSeparator(mnuFile_, "mnuSp1");
    connect(addItem(mnuFile_, "mnuExit", QStringLiteral("Exit Program")), &QAction::triggered, this,
            &QWidget::close);

    const auto test = [this](CategoryCommand c) { return [this, c] { RunTestCommand(ctx_, c); }; };
    mnuTest_ = addMenu("mnuTest", QStringLiteral("&Test"));
    mnuNoun_ = addItem(mnuTest_, "mnuNoun", QStringLiteral("Nouns"));
    mnuVerb_ = addItem(mnuTest_, "mnuVerb", QStringLiteral("Verbs"));
    mnuVerbConj_ = addItem(mnuTest_, "mnuVerbConj", QStringLiteral("Conjugation"));
    mnuMisc_ = addItem(mnuTest_, "mnuMisc", QStringLiteral("Misc."));
    mnuPhrases_ = addItem(mnuTest_, "mnuPhrases", QStringLiteral("Phrases"));
    connect(mnuNoun_, &QAction::triggered, this, test(CategoryCommand::Nouns));
    connect(mnuVerb_, &QAction::triggered, this, test(CategoryCommand::Verbs));
    connect(mnuVerbConj_, &QAction::triggered, this, test(CategoryCommand::Conjugation));
    connect(mnuMisc_, &QAction::triggered, this, test(CategoryCommand::Misc));
    connect(mnuPhrases_, &QAction::triggered, this, test(CategoryCommand::Phrases));
    addSeparator(mnuTest_, "mnuSp5");
    mnuReviewDue_ = addItem(mnuTest_, "mnuReviewDue", QStringLiteral("Review &Due Words..."));
    mnuReviewDue_->setEnabled(false);
    connect(mnuReviewDue_, &QAction::triggered, this, [this] { ReviewDueWords(ctx_); });
    // Whether the folder keeps word histories is asked (one look for the
    // file) whenever the Test menu is enabled and whenever it opens: another
    // computer, or Keep Word Histories, may have made the file meanwhile.
    connect(mnuTest_, &QMenu::aboutToShow, this, &MainWindow::updateReviewDue);

    mnuBuild_ = addMenu("mnuBuild", QStringLiteral("&Build"));
    connect(addItem(mnuBuild_, "mnuAdd", QStringLiteral("Add a New Library")), &QAction::triggered,
            this, [this] { AddNewLibrary(ctx_); });
    connect(addItem(mnuBuild_, "mnuEdit", QStringLiteral("Edit a Library")), &QAction::triggered,
            this, [this] { EditLibrary(ctx_); });

    mnuSettings_ = addMenu("mnuSettings", QStringLiteral("&Settings"));
    mnuMultiple_ = addItem(mnuSettings_, "mnuMultiple", QStringLiteral("Multiple Choice"));
    mnuFillBlank_ = addItem(mnuSettings_, "mnuFillBlank", QStringLiteral("Fill in the Blank"));
    addSeparator(mnuSettings_, "mnuSp2");
    mnuFrench_ = addItem(mnuSettings_, "mnuFrench", QStringLiteral("French to English"));
    mnuEnglish_ = addItem(mnuSettings_, "mnuEnglish", QStringLiteral("English to French"));
    addSeparator(mnuSettings_, "mnuSp3");
    mnuNormal_ = addItem(mnuSettings_, "mnuNormal", QStringLiteral("Normal Order"));
    mnuRandom_ = addItem(mnuSettings_, "mnuRandom", QStringLiteral("Random Order"));
    for (QAction* a :
         {mnuMultiple_, mnuFillBlank_, mnuFrench_, mnuEnglish_, mnuNormal_, mnuRandom_})
        a->setCheckable(true);
    mnuNormal_->setChecked(true);
    connect(mnuMultiple_, &QAction::triggered, this, [this] {
        chooseSetting(mnuMultiple_, mnuFillBlank_, state_.Settings.MultipleChoice, true);
    });
    connect(mnuFillBlank_, &QAction::triggered, this, [this] {
        chooseSetting(mnuFillBlank_, mnuMultiple_, state_.Settings.MultipleChoice, false);
    });
    connect(mnuFrench_, &QAction::triggered, this, [this] {
        chooseSetting(mnuFrench_, mnuEnglish_, state_.Settings.ForeignToEnglish, true);
    });
    connect(mnuEnglish_, &QAction::triggered, this, [this] {
        chooseSetting(mnuEnglish_, mnuFrench_, state_.Settings.ForeignToEnglish, false);
    });
    connect(mnuNormal_, &QAction::triggered, this,
            [this] { chooseSetting(mnuNormal_, mnuRandom_, state_.Settings.NormalOrder, true); });
    connect(mnuRandom_, &QAction::triggered, this,
            [this] { chooseSetting(mnuRandom_, mnuNormal_, state_.Settings.NormalOrder, false); });
    // The options below hold across runs; all start unchecked.
    addSeparator(mnuSettings_, "mnuSp4");
    const auto option = [this](const char* name, const QString& caption,
                               bool OptionsState::*field) {
        QAction* item = addItem(mnuSettings_, name, caption);
        item->setCheckable(true);
        connect(item, &QAction::toggled, this, [this, field](bool on) {
            if (state_.Options.*field == on)
                return;
            state_.Options.*field = on;
            SaveOptions(state_.Options, platform_);
        });
        options_.append({item, field});
    };
    option("mnuIgnoreCapitals", QStringLiteral("Ignore &Capitals"), &OptionsState::IgnoreCapitals);
    option("mnuIgnoreAccents", QStringLiteral("Ignore &Accents"), &OptionsState::IgnoreAccents);
    option("mnuIgnorePunctuation", QStringLiteral("Ignore &Punctuation"),
           &OptionsState::IgnorePunctuation);
    option("mnuAnyMeaning", QStringLiteral("Accept &Any One Meaning"),
           &OptionsState::AcceptAnyMeaning);
    option("mnuSpeakForeign", QStringLiteral("Speak &Foreign Words"),
           &OptionsState::SpeakForeignWords);
    mnuSpeakForeign_ = options_.last().first;
    // The speech service is first asked when the menu first opens.
    mnuSettings_->setToolTipsVisible(true);
    connect(mnuSettings_, &QMenu::aboutToShow, this, &MainWindow::updateSpeechOption);
    platform_.onSpeechChanged(this, [this] { updateSpeechOption(); });

    const auto learn = [this](CategoryCommand c) {
        return [this, c] { RunLearnCommand(ctx_, c); };
    };
    mnuLearn_ = addMenu("mnuLearn", QStringLiteral("&Learn"));
    connect(addItem(mnuLearn_, "mnuFNouns", QStringLiteral("Nouns")), &QAction::triggered, this,
            learn(CategoryCommand::Nouns));
    connect(addItem(mnuLearn_, "mnuFVerbs", QStringLiteral("Verbs")), &QAction::triggered, this,
            learn(CategoryCommand::Verbs));
    connect(addItem(mnuLearn_, "mnuFConj", QStringLiteral("Conjugation")), &QAction::triggered,
            this, learn(CategoryCommand::Conjugation));
    connect(addItem(mnuLearn_, "mnuFMisc", QStringLiteral("Misc. Vocabulary")), &QAction::triggered,
            this, learn(CategoryCommand::Misc));
    connect(addItem(mnuLearn_, "mnuFPhrases", QStringLiteral("Phrases")), &QAction::triggered, this,
            learn(CategoryCommand::Phrases));

    mnuHelp_ = addMenu("mnuHelp", QStringLiteral("&Help"));
    connect(addItem(mnuHelp_, "mnuAbout", QStringLiteral("About")), &QAction::triggered, this,
            [this] { ShowAbout(ctx_); });
    addSeparator(mnuHelp_, "sp");
    connect(addItem(mnuHelp_, "mnuContext", QStringLiteral("Manual")), &QAction::triggered, this,
            &MainWindow::openManual);

    // F1 opens the manual at the topic of the active window.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setObjectName(QStringLiteral("helpKey"));
    connect(f1, &QShortcut::activated, this, &MainWindow::openManual);
    // F1 in the program's own windows and dialogs, at their topics.
    InstallHelpKey(ctx_, this);

    // The desktop session ends: the same question as on leaving; Cancel
    // keeps the session from ending where the desktop lets the user answer.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!manager.allowsInteraction())
            return;
        const bool leave = mayLeave();
        manager.release();
        if (!leave)
            manager.cancel();
        // The windows close as the session ends: not asked twice.
        leaveAgreed_ = leave;
    });

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The screen's room used, and never a workspace smaller than the one the
    // windows are laid out for.
    setMinimumSize(MainWindowSmallestSize(available));
    resize(MainWindowStartSize(available));
}

QMenu* MainWindow::addMenu(const char* name, const QString& caption) {
    QMenu* menu = menuBar()->addMenu(caption);
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    return menu;
}

QAction* MainWindow::addItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

void MainWindow::addSeparator(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

void MainWindow::start() {
    // Load: the default check marks, then shown and centred.
    chooseSetting(mnuMultiple_, mnuFillBlank_, state_.Settings.MultipleChoice, true);
    chooseSetting(mnuFrench_, mnuEnglish_, state_.Settings.ForeignToEnglish, true);
    state_.Settings.NormalOrder = mnuNormal_->isChecked();
    // Placed before it is shown, so that the window appears at once where it
    // belongs: moving it just after showing it held back its first picture.
    // The native window is made first, so that any frame the platform already
    // knows of is counted.
    winId();
    CentreOnScreen(this);
    show();
    // Reading the icon's images and the remembered options waits until the
    // window is on the screen.
    WhenFirstShown(*this, [this] {
        const QIcon icon = ProgramIcon();
        QApplication::setWindowIcon(icon);
        setWindowIcon(icon);
        loadOptions();
    });

    setProperty(HelpTopicProperty, MainHelpTopic);
    setMenuEnabled(MainMenu::Test, false);
    setMenuEnabled(MainMenu::Settings, false);
    setMenuEnabled(MainMenu::Learn, false);
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addFile(QStringLiteral(":/verbanto/verbanto-%1.png").arg(size), QSize(size, size));
    return icon;
}

void MainWindow::loadOptions() {
    LoadOptions(state_.Options, platform_);
    for (const auto& [item, field] : options_)
        item->setChecked(state_.Options.*field);
    // A library opened before the options were read.
    askForVoiceEarly();
}

void MainWindow::updateSpeechOption() {
    const QString language = state_.Library.Header.LanguageName;
    // While the service is being asked the option can be set already.
    const bool usable = platform_.canSpeak(language) || platform_.speechPending();
    mnuSpeakForeign_->setEnabled(usable);
    mnuSpeakForeign_->setToolTip(usable ? QString() : NoVoiceText(language));
}

void MainWindow::chooseSetting(QAction* chosen, QAction* other, bool& field, bool value) {
    chosen->setChecked(true);
    other->setChecked(false);
    field = value;
}

void MainWindow::openLibrary() {
    const FileChoice choice = ChooseFile(platform_, this, QStringLiteral("Select a library file"),
                                         QStringLiteral("DAT files (*.DAT)"));
    openChosenLibrary(choice.path, choice.fileName);
}

void MainWindow::openChosenLibrary(const QString& path, const QString& fileNameBox) {
    platform_.setBusy(true);
    const OpenLibraryOutcome outcome =
        OpenLibraryFile(state_, platform_.files(), path, fileNameBox);
    platform_.setBusy(false);

    switch (outcome.kind) {
    case OpenLibraryOutcome::Cancelled:
        setMenuEnabled(MainMenu::Test, false);
        return;
    case OpenLibraryOutcome::Refused:
        platform_.messageBox(outcome.message, outcome.title, MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    case OpenLibraryOutcome::Opened:
        break;
    }

    applyLanguageProfile();
    setLanguageCaption(state_.Library.Header.LanguageName);
    const auto captions = TestMenuCaptions(state_);
    mnuNoun_->setText(captions[0]);
    mnuVerb_->setText(captions[1]);
    mnuVerbConj_->setText(captions[2]);
    mnuMisc_->setText(captions[3]);
    mnuPhrases_->setText(captions[4]);
    EnableUnlessHeld(*this, MainMenu::Test);
    EnableUnlessHeld(*this, MainMenu::Settings);
    EnableUnlessHeld(*this, MainMenu::Learn);
    askForVoiceEarly();
}

void MainWindow::askForVoiceEarly() {
    // Listing the voices can take the service seconds: with Speak Foreign
    // Words on, it is asked as soon as there is a language to speak, so that
    // the first question or card need not wait for it.
    const QString language = state_.Library.Header.LanguageName;
    if (state_.Options.SpeakForeignWords && !SpeechLanguageCode(language).isEmpty())
        platform_.canSpeak(language);
}

int MainWindow::activeHelpTopic() const {
    const QWidget* w = QApplication::activeModalWidget();
    if (!w) {
        if (const QMdiSubWindow* sub = area_->activeSubWindow())
            w = sub->widget() ? sub->widget() : sub;
    }
    for (; w; w = w->parentWidget()) {
        const int topic = w->property(HelpTopicProperty).toInt();
        if (topic > 0)
            return topic;
    }
    return MainHelpTopic;
}

void MainWindow::openManual() {
    platform_.showHelp(state_.Program.HelpFile, activeHelpTopic());
}

QMenu* MainWindow::menuOf(MainMenu menu) const {
    switch (menu) {
    case MainMenu::File:
        return mnuFile_;
    case MainMenu::Test:
        return mnuTest_;
    case MainMenu::Build:
        return mnuBuild_;
    case MainMenu::Settings:
        return mnuSettings_;
    case MainMenu::Learn:
        return mnuLearn_;
    }
    return mnuFile_;
}

void MainWindow::setMenuEnabled(MainMenu menu, bool enabled) {
    QMenu* m = menuOf(menu);
    m->menuAction()->setEnabled(enabled);
    m->setEnabled(enabled);
    if (menu == MainMenu::Test) {
        mnuPrintTest_->setEnabled(enabled);
        mnuHardestWords_->setEnabled(enabled);
        updateReviewDue();
    }
}

void MainWindow::updateReviewDue() {
    if (!mnuReviewDue_)
        return;
    mnuReviewDue_->setEnabled(isMenuEnabled(MainMenu::Test) &&
                              !state_.Library.LibraryPath.isEmpty() &&
                              KeepsHistories(platform_.files(), state_.Program.DataFolder));
}

bool MainWindow::isMenuEnabled(MainMenu menu) const {
    return menuOf(menu)->menuAction()->isEnabled();
}

void MainWindow::applyLanguageProfile() {
    if (const LanguageProfile* profile = ApplyLanguageProfile(state_)) {
        mnuFrench_->setText(profile->DirectionToEnglish);
        mnuEnglish_->setText(profile->DirectionFromEnglish);
    }
}

void MainWindow::setLanguageCaption(const QString& languageName) {
    setWindowTitle(QStringLiteral("Verbanto ") + languageName + QStringLiteral(" for Windows 95"));
}

bool MainWindow::mayLeave() {
    return AskToSaveBeforeLeaving(platform_, this);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program; the child windows go with
    // it. Only work typed into a window and not saved is asked about first.
    if (!leaveAgreed_ && !mayLeave()) {
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT programEnded();
}

} // namespace vb
