#pragma once

#include "base/AppContext.h"
#include "base/Shell.h"
#include "practice/Session.h"
#include "quiz/MissedWords.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace vb {

// The results of a word test with wrong answers: the counts, the
// percentages and the missed entries, which Review shows as flashcards. It
// keeps the test's result as it was handed over, whatever runs meanwhile. A
// dialog of the main window that does not block it.
class QuizResultsWindow : public QDialog {
    Q_OBJECT
public:
    QuizResultsWindow(AppContext ctx, SessionResult result, MenuHold hold, QWidget* parent);

    // Fills and shows the window (a dialog of the main window, not modal,
    // centred over it); it is deleted once closed. It keeps the test's hold
    // on the menus until Done, and gives it on to Review.
    static QuizResultsWindow* open(AppContext& ctx, SessionResult result, MenuHold hold = {});

    // The missed entries, as Review and Save as Library take them.
    const MissedWords& missed() const { return missed_; }

    // Done: gives the main menus back and closes the window.
    void done();
    // However the dialog is finished (Esc), it ends as Done does.
    void done(int) override { done(); }
    // Review: closes the window and shows the missed entries as flashcards.
    void review();
    // Save as Library: the missed entries become a new library of their own.
    void saveLibrary();

protected:
    // Closing by the frame ends the results as Done does.
    void closeEvent(QCloseEvent* event) override;
    // Enter presses only the button that has the focus, never a default one.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load();
    // The steps of Done before the window closes.
    void giveBack();

    AppContext ctx_;
    SessionResult result_;
    MenuHold hold_;
    bool ended_ = false;
    QLabel* lblCorrect_;
    QLabel* lblWrong_;
    QLabel* lblPerCorr_;
    QLabel* lblPerWrong_;
    QListWidget* List1_;
    QPushButton* cmdFlash_;
    QPushButton* cmdOK_;
    QPushButton* cmdSaveLibrary_;
    // The missed entries as the window was loaded.
    MissedWords missed_;
};

} // namespace vb
