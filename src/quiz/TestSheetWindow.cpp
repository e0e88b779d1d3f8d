/*
 * Asks which test to print and prints it with its answer key. PrintATestSheet turns back when the
 * library has no entries, runs the dialog modally, then passes choice() to PrepareTestSheet and
 * the drawn sheet to PrintTestSheet, with a message box for a failure of either. Within the dialog
 * the category governs the other controls: categoryChanged runs on every change of it and once at
 * the end of construction. The teacher's own wish for multiple choice is kept apart from the radio
 * buttons in wantsMultipleChoice_, as a category may overrule the buttons.
 */
#include "quiz/TestSheetWindow.h"

#include "base/AppContext.h"
#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/LanguageProfile.h"
#include "base/Platform.h"
#include "base/Shell.h"
#include "widgets/HelpKey.h"
#include "widgets/Widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QVBoxLayout>
#include <algorithm>

namespace vb {

namespace {

// Names the widget and returns it with its own type, so that a control is created, named and
// stored in one expression.
template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// At least four entries make a multiple-choice question.
constexpr int MinimumForMultipleChoice = 4;
constexpr int DefaultQuestions = 20;

} // namespace

// The rows of the category box are added in the order of categories_, and nothing reorders either,
// so a row's index is also the index into the array. categoryChanged and choice() rely on this.
TestSheetWindow::TestSheetWindow(const AppState& state, QWidget* parent)
    : QDialog(parent), categories_(SheetCategories(state.Library.Header)) {
    setObjectName(QStringLiteral("frmTestSheet"));
    SetHelpTopic(this, TestSheetHelpTopic);
    setWindowTitle(TestSheetTitle);

    lblCategory_ =
        MakeLabel(this, QStringLiteral("lblCategory"), QStringLiteral("&Category:"), 8.25);
    cboCategory_ = named(new QComboBox(this), "cboCategory");
    lblCategory_->setBuddy(cboCategory_);
    auto* model = new QStandardItemModel(cboCategory_);
    // The first category with entries, shown at the start: counts of 0, 17 and 5 give 1. It stays
    // -1 when all are empty, which selects no row and leaves OK disabled.
    int first = -1;
    for (size_t i = 0; i < categories_.size(); ++i) {
        auto* item = new QStandardItem(categories_[i].caption);
        if (categories_[i].count <= 0)
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        else if (first < 0)
            first = static_cast<int>(i);
        model->appendRow(item);
    }
    cboCategory_->setModel(model);

    // The profile can be null. The captions are then made from the library's language name:
    // "Latin" gives "Latin to English" and "English to Latin".
    const LanguageProfile* profile = FindLanguageProfile(state.Library.Header.LanguageName);
    const QString language = state.Library.Header.LanguageName;
    fraDirection_ = named(new QGroupBox(QStringLiteral("Direction"), this), "fraDirection");
    optForeignToEnglish_ =
        named(new QRadioButton(profile ? profile->DirectionToEnglish : language + " to English",
                               fraDirection_),
              "optForeignToEnglish");
    optEnglishToForeign_ =
        named(new QRadioButton(profile ? profile->DirectionFromEnglish : "English to " + language,
                               fraDirection_),
              "optEnglishToForeign");
    (state.Settings.ForeignToEnglish ? optForeignToEnglish_ : optEnglishToForeign_)
        ->setChecked(true);
    auto* direction = new QVBoxLayout(fraDirection_);
    direction->addWidget(optForeignToEnglish_);
    direction->addWidget(optEnglishToForeign_);

    fraKind_ = named(new QGroupBox(QStringLiteral("Questions"), this), "fraKind");
    optWritten_ =
        named(new QRadioButton(QStringLiteral("&Write the answer"), fraKind_), "optWritten");
    optMultipleChoice_ =
        named(new QRadioButton(QStringLiteral("&Multiple choice"), fraKind_), "optMultipleChoice");
    wantsMultipleChoice_ = state.Settings.MultipleChoice;
    (wantsMultipleChoice_ ? optMultipleChoice_ : optWritten_)->setChecked(true);
    // One connection serves both buttons: they exclude each other within the group box, so
    // checking Write the answer toggles this one off and stores false.
    connect(optMultipleChoice_, &QRadioButton::toggled, this,
            [this](bool on) { wantsMultipleChoice_ = on; });
    auto* kind = new QVBoxLayout(fraKind_);
    kind->addWidget(optWritten_);
    kind->addWidget(optMultipleChoice_);

    lblQuestions_ = MakeLabel(this, QStringLiteral("lblQuestions"),
                              QStringLiteral("&Number of questions:"), 8.25);
    txtQuestions_ = named(new QSpinBox(this), "txtQuestions");
    lblQuestions_->setBuddy(txtQuestions_);
    chkRandom_ = named(new QCheckBox(QStringLiteral("&Random order"), this), "chkRandom");
    chkRandom_->setChecked(true);

    cmdOK_ = MakeButton(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
    cmdCancel_ = MakeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(lblCategory_, cboCategory_);
    form->addRow(lblQuestions_, txtQuestions_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK_);
    buttons->addWidget(cmdCancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(fraDirection_);
    layout->addWidget(fraKind_);
    layout->addWidget(chkRandom_);
    layout->addLayout(buttons);

    // Connected only now, because categoryChanged uses the spin box, the OK button and both
    // groups, which must exist by then.
    connect(cboCategory_, &QComboBox::currentIndexChanged, this, &TestSheetWindow::categoryChanged);
    cboCategory_->setCurrentIndex(first);
    // The signal comes only when the index really changes, and setModel may have selected this row
    // already. Without the direct call the range and the enabled controls could stay unset.
    categoryChanged();
}

void TestSheetWindow::categoryChanged() {
    const int index = cboCategory_->currentIndex();
    // The index is -1 when no row is selected. It is tested before the cast, which would turn -1
    // into a huge array index.
    const bool chosen = index >= 0 && categories_[static_cast<size_t>(index)].count > 0;
    cmdOK_->setEnabled(chosen);
    if (!chosen)
        return;
    const SheetCategory& category = categories_[static_cast<size_t>(index)];
    const int count = qMin(category.count, MaxEntries);
    txtQuestions_->setRange(1, count);
    // A number typed for the previous category is replaced here. A category of 12 entries gets the
    // range 1 to 12 and starts at 12, a larger one starts at 20 at most.
    txtQuestions_->setValue(qMin(DefaultQuestions, count));
    // Conjugations show the infinitive and are always written.
    fraDirection_->setEnabled(!category.conjugation);
    const bool choiceAllowed = !category.conjugation && count >= MinimumForMultipleChoice;
    // Disabling a button does not uncheck it, so the last statement also moves the check mark. The
    // signal is blocked for that, else wantsMultipleChoice_ would be overwritten: a wish for
    // multiple choice outlasts a category of 3 words and shows again in one of 4.
    optMultipleChoice_->setEnabled(choiceAllowed);
    // What the category allows is no choice of the teacher's.
    const QSignalBlocker quiet(optMultipleChoice_);
    (choiceAllowed && wantsMultipleChoice_ ? optMultipleChoice_ : optWritten_)->setChecked(true);
}

TestSheetChoice TestSheetWindow::choice() const {
    TestSheetChoice c;
    // With no row selected the index is -1; 0 is used instead to stay inside the array. OK is
    // disabled in that state, so such a choice is not accepted.
    const int index = qMax(0, cboCategory_->currentIndex());
    const SheetCategory& category = categories_[static_cast<size_t>(index)];
    c.category = category.command;
    c.foreignToEnglish = optForeignToEnglish_->isChecked();
    c.multipleChoice = !category.conjugation && optMultipleChoice_->isChecked();
    c.questions = txtQuestions_->value();
    c.randomOrder = chkRandom_->isChecked();
    return c;
}

void PrintATestSheet(AppContext& ctx) {
    Platform& platform = ctx.platform;
    const auto categories = SheetCategories(ctx.state.Library.Header);
    // With every category empty the dialog would have no row to select and OK could not be
    // pressed, so the user is told at once.
    const bool anyEntries = std::any_of(categories.begin(), categories.end(),
                                        [](const SheetCategory& c) { return c.count > 0; });
    if (!anyEntries) {
        platform.messageBox(NoWordsMessage, TestSheetTitle, MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    TestSheetWindow dialog(ctx.state, ctx.shell.mainWindow());
    if (platform.runModal(dialog) != QDialog::Accepted)
        return;
    const Result<TestSheet> sheet = PrepareTestSheet(ctx.state, dialog.choice(), platform);
    if (!sheet) {
        platform.messageBox(sheet.error(), TestSheetTitle, MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    if (const Status printed = PrintTestSheet(*sheet, platform); !printed)
        platform.messageBox(printed.error(), TestSheetTitle, MsgIcon::Exclamation, MsgButtons::Ok);
}

} // namespace vb
