#pragma once

#include "base/AppContext.h"
#include "base/Shell.h"
#include "practice/Session.h"

#include <QWidget>
#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace vb {

class SpeakButton;

// The multiple-choice test on a word category: one text asked, four
// translations offered, one of them right.
class MultipleChoiceWindow : public QWidget {
    Q_OBJECT
public:
    MultipleChoiceWindow(AppContext ctx, Session session, QWidget* parent = nullptr);

    // Sets up the first question and shows the window in the workspace.
    static MultipleChoiceWindow* open(AppContext& ctx, Session session);

    // The test as it stands.
    const Session& session() const { return session_; }

    // The entry asked now and the four entries offered (for the tests).
    int currentEntry() const { return currentEntry_; }
    const std::array<int, 4>& candidates() const { return candidates_; }

protected:
    // Keys 1 to 4 choose options 1 to 4.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setUpQuestion();
    void judge(int option);
    void quit();
    bool foreignToEnglish() const;
    // The pair asked now (after the last answer, the last one asked).
    const WordPair& asked() const;

    AppContext ctx_;
    Session session_;
    // The test's hold on the main menus, given on when it ends.
    MenuHold hold_;
    // Set once the test has ended; the window only waits to be deleted.
    bool ended_ = false;
    int currentEntry_ = 0;
    std::array<int, 4> candidates_{};
    // The option captions as the entries hold them; judging compares these.
    std::array<QString, 4> captions_;
    // The foreign text of the question judged last.
    QString judgedForeign_;

    QPlainTextEdit* txtTest_;
    QLabel* lblQuestion_;
    std::array<QRadioButton*, 4> options_{};
    QLabel* lblCorrect_;
    QLabel* lblWrong_;
    QLabel* lblPerCentC_;
    QLabel* lblPerCentW_;
    QPushButton* cmdQuit_;
    SpeakButton* speak_;
};

} // namespace vb
