#pragma once

#include "quiz/TestSheet.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vb {

struct AppContext;
struct AppState;

// File > Print a Test Sheet: asks for the test, then prints it and its key.
void PrintATestSheet(AppContext& ctx);

// "Print a Test Sheet": the category (a category without entries cannot be
// chosen), the direction (the Settings menu's by default), written or
// multiple choice (conjugations are always written, multiple choice needs
// four entries), the number of questions and random order. Modal.
class TestSheetWindow : public QDialog {
    Q_OBJECT
public:
    TestSheetWindow(const AppState& state, QWidget* parent);

    // What the dialog shows as chosen.
    TestSheetChoice choice() const;

private:
    // The controls that depend on the category: the count's range and what
    // the category allows.
    void categoryChanged();

    std::array<SheetCategory, 5> categories_;
    QLabel* lblCategory_;
    QComboBox* cboCategory_;
    QGroupBox* fraDirection_;
    QRadioButton* optForeignToEnglish_;
    QRadioButton* optEnglishToForeign_;
    QGroupBox* fraKind_;
    QRadioButton* optWritten_;
    QRadioButton* optMultipleChoice_;
    QLabel* lblQuestions_;
    QSpinBox* txtQuestions_;
    QCheckBox* chkRandom_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
    // The kind of question last chosen (at first the Settings menu's): a
    // category too small for multiple choice shows Write the answer, the
    // next larger one the chosen kind again.
    bool wantsMultipleChoice_ = false;
};

} // namespace vb
