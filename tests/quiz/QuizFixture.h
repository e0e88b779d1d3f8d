#pragma once

#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/LanguageProfile.h"
#include "practice/Session.h"
#include "quiz/QuizRules.h"

#include "FakeShell.h"
#include "ScriptedPlatform.h"
#include "WidgetTest.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>
#include <memory>
#include <utility>
#include <vector>

namespace vb::test {

// A running test as the launch leaves it: the entries for its session, the
// five main menus disabled, the stand-in main window shown.
struct QuizFixture {
    AppState state;
    ScriptedPlatform platform;
    std::unique_ptr<FakeShell> shell;
    std::unique_ptr<AppContext> ctx;
    bool windowActive = false;

    // What the session the fixture hands a window is about; the direction
    // and order follow the Settings menu as a launch finds it.
    QString title = QStringLiteral("Noun Quiz");
    Category category = Category::Nouns;
    QList<WordPair> words;
    QList<ConjugationEntry> verbs;
    // The order asked under Random Order; stored order when empty.
    std::vector<int> randomOrder;
    // The result of a finished test (finishTest).
    SessionResult result;

    explicit QuizFixture(const QString& language = QStringLiteral("Spanish")) {
        state.Library.Header.LanguageName = language;
        state.Library.LibraryName = language.toUpper();
        ApplyLanguageProfile(state);
        shell = std::make_unique<FakeShell>(state);
        ctx = std::make_unique<AppContext>(AppContext{state, platform, *shell});
        DisableMainMenus(*shell);
        shell->show();
        shell->activateWindow();
        windowActive = QTest::qWaitForWindowActive(shell.get());
    }

    void setWords(const QList<WordPair>& list) { words = list; }
    void setVerbs(const QList<ConjugationEntry>& list) {
        verbs = list;
        category = Category::Conjugations;
    }

    // The session a launch would hand the window: the fixture's words (its
    // verbs for the conjugations), under its title.
    Session session(SessionMode mode = SessionMode::FillInTheBlank) const {
        SessionInfo info;
        info.title = title;
        info.library = state.Library.LibraryName;
        info.language = state.Library.Header.LanguageName;
        info.category = category;
        info.direction = state.Settings.ForeignToEnglish ? Direction::ForeignToEnglish
                                                         : Direction::EnglishToForeign;
        info.mode = category == Category::Conjugations ? SessionMode::Conjugation : mode;
        std::vector<SessionItem> items =
            category == Category::Conjugations
                ? VerbItems({verbs.begin(), verbs.end()}, info.language)
                : WordItems({words.begin(), words.end()}, info.language, info.category,
                            info.direction);
        std::vector<int> order;
        if (!state.Settings.NormalOrder)
            order = randomOrder;
        return Session(info, std::move(items), std::move(order));
    }
    Session review() const { return session(SessionMode::Review); }

    // A test of `count` words finished (or quit after `answered` of them):
    // the listed ones wrong, the others right; its result in `result`.
    void finishTest(int count, const QList<int>& wrong, int answered = -1) {
        QList<WordPair> list;
        for (int i = 0; i < count; ++i)
            list.append({QStringLiteral("english %1").arg(i), QStringLiteral("foreign %1").arg(i)});
        setWords(list);
        Session s = session();
        for (int i = 0; i < (answered < 0 ? count : answered); ++i)
            s.answer({!wrong.contains(i), {}});
        result = s.result(platform.today());
    }

    QString labelText(QWidget* form, const QString& name) const {
        auto* l = named<QLabel>(form, name);
        return l ? l->text() : QStringLiteral("<no %1>").arg(name);
    }

    // Runs the deletions of closed windows.
    static void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Texts of the messages shown so far.
    QStringList messageTexts() const {
        QStringList texts;
        for (const auto& m : platform.messages)
            texts.append(m.text);
        return texts;
    }

    bool menuStates(bool file, bool test, bool build, bool settings, bool learn) const {
        return shell->isMenuEnabled(MainMenu::File) == file &&
               shell->isMenuEnabled(MainMenu::Test) == test &&
               shell->isMenuEnabled(MainMenu::Build) == build &&
               shell->isMenuEnabled(MainMenu::Settings) == settings &&
               shell->isMenuEnabled(MainMenu::Learn) == learn;
    }
};

} // namespace vb::test
