#pragma once

#include "base/AppContext.h"
#include "base/Shell.h"
#include "practice/Session.h"
#include "widgets/Widgets.h"

#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vb {

class SpeakButton;

// The conjugation test: for each verb the six present-tense forms are typed
// and judged one by one.
class ConjugationTestWindow : public QWidget {
    Q_OBJECT
public:
    ConjugationTestWindow(AppContext ctx, Session session, QWidget* parent = nullptr);

    // Gives the special keys the language's characters, shows the first verb
    // and shows the window in the workspace.
    static ConjugationTestWindow* open(AppContext& ctx, Session session);

    // The test as it stands.
    const Session& session() const { return session_; }

    // The answer box that last had the focus (1 to 6, 0 before any).
    int currentBox() const { return currentBox_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showVerb();
    void judge();
    // The counters and percentages after `verbsAnswered` verbs.
    void showCounts(int verbsAnswered);
    // Count Last as Right: the wrong forms of the verb just judged count as
    // right.
    void countLastAsRight();
    void next();
    void quit();
    void insertIntoBox(const QString& s);
    // The verb asked now (after the last, the last one asked).
    const ConjugationEntry& verb() const;

    AppContext ctx_;
    Session session_;
    // The test's hold on the main menus, released when it ends.
    MenuHold hold_;
    bool ended_ = false;
    int currentBox_ = 0;
    // The boxes of the verb just judged that hold wrong forms, while they may
    // still be counted as right.
    QList<QLineEdit*> overrulable_;
    // True once OK judged the verb shown.
    bool judged_ = false;
    // Where the on-screen keys type.
    Caret caret_;

    QLabel* lblHead_;
    QLabel* lblInfinitive_;
    std::array<QLabel*, 6> persons_{};
    std::array<QLineEdit*, 6> boxes_{};
    std::array<QLabel*, 6> forms_{};
    QLabel* lblExactly_;
    QGroupBox* Frame1_;
    QLabel* Label15_;
    QLabel* Label16_;
    QLabel* Label17_;
    QLabel* Label18_;
    std::array<QPushButton*, 8> specialKeys_{};
    QPushButton* cmdOK_;
    QPushButton* cmdNext_;
    QPushButton* cmdCountRight_;
    QPushButton* cmdQuit_;
    SpeakButton* speak_;
};

} // namespace vb
