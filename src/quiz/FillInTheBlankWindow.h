#pragma once

#include "base/AppContext.h"
#include "base/Shell.h"
#include "practice/Session.h"
#include "widgets/Widgets.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace vb {

class SpeakButton;

// The fill-in-the-blank test on a word category: one text asked, its
// translation typed with the keyboard or the window's on-screen keys. A
// review of due words (ReviewDueWindow) asks the same way and ends its own.
class FillInTheBlankWindow : public QWidget {
    Q_OBJECT
public:
    FillInTheBlankWindow(AppContext ctx, Session session, QWidget* parent = nullptr);

    // Gives the special keys the language's characters, sets up the first
    // question and shows the window in the workspace.
    static FillInTheBlankWindow* open(AppContext& ctx, Session session);

    // The test as it stands.
    const Session& session() const { return session_; }

    // The caret and selection of txtAnswer as last saved (for the tests).
    int caretPosition() const { return caret_.position; }
    int selectionLength() const { return caret_.selectionLength; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The last question has been answered: the score, the save question and
    // the results (EndWordTest).
    virtual void sessionEnded();
    virtual void quit();
    // Shows the window in the workspace, its special keys the language's.
    void showInWorkspace();
    // Asks another session from its first question, the counters at 0.
    void restart(Session session);

    AppContext ctx_;
    Session session_;
    // The test's hold on the main menus, given on when it ends.
    MenuHold hold_;
    bool ended_ = false;

private:
    void setUpQuestion();
    void judge();
    // The counters and percentages after `answered` answers.
    void showCounts(int answered);
    // Count Last as Right: the last answer, judged wrong, counts as right.
    void countLastAsRight();
    // The on-screen keys: s replaces the saved selection or goes in at the
    // saved caret.
    void insertIntoAnswer(const QString& s);
    void backSpace();
    bool foreignToEnglish() const;
    // The pair asked now (after the last answer, the last one asked).
    const WordPair& asked() const;

    // The foreign text of the question judged last.
    QString judgedForeign_;
    // Where the on-screen keys type.
    Caret caret_;

    QPlainTextEdit* txtTest_;
    QLabel* lblQuest_;
    QLabel* lblQuestion_;
    QLabel* lblAnswer_;
    QLineEdit* txtAnswer_;
    QLabel* lblExactly_;
    QLabel* lblCorrect_;
    QLabel* lblWrong_;
    QLabel* lblPerCorr_;
    QLabel* lblPerWrong_;
    std::array<QPushButton*, 8> specialKeys_{};
    QPushButton* cmdOK_;
    QPushButton* cmdCountRight_;
    QPushButton* cmdQuit_;
    SpeakButton* speak_;
};

} // namespace vb
