#pragma once

#include "base/AppContext.h"
#include "quiz/HardestWords.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace vb {

// File > Hardest Words: the open library's words by how often the class
// forgets them, sorted by any column (a click on its heading), lapse rate
// first. Save as Library makes a practice library of the chosen words (or
// of the top 20); Print prints the list as it is sorted. A dialog of the
// main window that does not block it.
class HardestWordsWindow : public QDialog {
    Q_OBJECT
public:
    HardestWordsWindow(AppContext ctx, HardestWords words, QWidget* parent);

    // Shows the window for these words (a dialog of the main window, not
    // modal, centred over it); it is deleted once closed.
    static HardestWordsWindow* open(AppContext& ctx, HardestWords words);

    // Indexes into the words' rows, in the order the list shows them.
    QList<int> shownOrder() const;
    // Save as Library: the chosen words (or the top 20) become a new
    // library of their own.
    void saveLibrary();
    // Print: the list as it is shown.
    void print();

private:
    AppContext ctx_;
    HardestWords words_;
    QLabel* lblNone_;
    QTableWidget* grdWords_;
    QPushButton* cmdSaveLibrary_;
    QPushButton* cmdPrint_;
    QPushButton* cmdClose_;
};

} // namespace vb
