#pragma once

#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/LanguageProfile.h"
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

namespace vb::test {

// A running test as the launch leaves it: entries in place, counters at
// zero, the five main menus disabled, the stand-in main window shown.
struct QuizFixture {
    AppState state;
    ScriptedPlatform platform;
    std::unique_ptr<FakeShell> shell;
    std::unique_ptr<AppContext> ctx;
    bool windowActive = false;

    explicit QuizFixture(const QString& language = QStringLiteral("Spanish")) {
        state.Library.Header.LanguageName = language;
        ApplyLanguageProfile(state);
        state.Test.TestTitle = QStringLiteral("Noun Quiz");
        state.Test.CategoryLetter = QStringLiteral("N");
        shell = std::make_unique<FakeShell>(state);
        ctx = std::make_unique<AppContext>(AppContext{state, platform, *shell});
        DisableMainMenus(*shell);
        shell->show();
        shell->activateWindow();
        windowActive = QTest::qWaitForWindowActive(shell.get());
    }

    void setWords(const QList<WordPair>& words) {
        state.Test.EntryCount = static_cast<int>(words.size());
        for (int i = 0; i < words.size(); ++i)
            state.Test.Words[static_cast<size_t>(i)] = words[i];
    }

    // A finished test of `count` words: the listed ones wrong, the others
    // right.
    void finishTest(int count, const QList<int>& wrong) {
        QList<WordPair> words;
        for (int i = 0; i < count; ++i)
            words.append(
                {QStringLiteral("english %1").arg(i), QStringLiteral("foreign %1").arg(i)});
        setWords(words);
        for (int i = 0; i < count; ++i)
            state.Test.AnswerMarks[static_cast<size_t>(i)] = wrong.contains(i) ? 2 : 1;
        state.Test.WrongCount = static_cast<int>(wrong.size());
        state.Test.CorrectCount = count - state.Test.WrongCount;
        state.Test.QuestionNumber = count;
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
