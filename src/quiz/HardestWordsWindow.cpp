/*
 * Shows the hardest words in a sortable table and hands them on for saving or printing. The
 * constructor fills the table from words_, whose order then stays fixed while the table sorts its
 * own rows. An index kept in the first cell leads from a table row back to its word, and saving
 * and printing both get their order through it. The window does not block the caller and deletes
 * itself when closed.
 */
#include "quiz/HardestWordsWindow.h"

#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/Platform.h"
#include "base/Shell.h"
#include "library/NewLibraryName.h"
#include "widgets/HelpKey.h"
#include "widgets/Widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace vb {

namespace {

// The value a cell sorts by, beside the text it shows.
constexpr int SortRole = Qt::UserRole;
// The row's index into the words, kept in the first cell.
constexpr int IndexRole = Qt::UserRole + 1;

// A cell with one value to show and another to sort by. As texts "100%" would come before "25%";
// as the keys 1.0 and 0.25 they sort by size.
class SortedItem : public QTableWidgetItem {
public:
    SortedItem(const QString& text, const QVariant& key) : QTableWidgetItem(text) {
        setData(SortRole, key);
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }
    bool operator<(const QTableWidgetItem& other) const override {
        const QVariant a = data(SortRole);
        const QVariant b = other.data(SortRole);
        // The type of this cell's key decides how both are compared, so the cells of a column must
        // hold the same kind of key. Texts are compared by the rules of the user's locale.
        if (a.typeId() == QMetaType::Double || a.typeId() == QMetaType::Int)
            return a.toDouble() < b.toDouble();
        return QString::localeAwareCompare(a.toString(), b.toString()) < 0;
    }
};

const QString PrintTitle = QStringLiteral("Print");

} // namespace

// The parameter is moved into words_ here, so the body must read words_ and not `words`.
HardestWordsWindow::HardestWordsWindow(AppContext ctx, HardestWords words, QWidget* parent)
    : QDialog(parent), ctx_(ctx), words_(std::move(words)) {
    setObjectName(QStringLiteral("frmHardestWords"));
    SetHelpTopic(this, HardestWordsHelpTopic);
    setWindowTitle(HardestWordsTitle(words_.library));
    // Closing destroys the object, so a pointer from open() must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);

    lblNone_ = MakeLabel(this, QStringLiteral("lblNone"), NoHardestWordsText(words_.library), 9.75);
    lblNone_->setWordWrap(true);
    lblNone_->setVisible(words_.rows.isEmpty());

    grdWords_ = new QTableWidget(this);
    grdWords_->setObjectName(QStringLiteral("grdWords"));
    grdWords_->setColumnCount(HardestWordsColumnCount);
    grdWords_->setHorizontalHeaderLabels(HardestWordsColumns());
    grdWords_->verticalHeader()->hide();
    grdWords_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdWords_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdWords_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdWords_->setWordWrap(false);
    // The rows must exist before setItem can place a cell in them.
    grdWords_->setRowCount(static_cast<int>(words_.rows.size()));
    for (int i = 0; i < words_.rows.size(); ++i) {
        const HardestWordRow& row = words_.rows[i];
        const QStringList cells = HardestWordCells(row, words_.language);
        const HardWord& w = row.word;
        // One key for each column, in the order of the cells. The category sorts by its enum
        // value, not its name, and the shares are kept unrounded: 0.251 and 0.254 both show "25%"
        // but still sort apart.
        const QList<QVariant> keys = {cells[0],    cells[1],    static_cast<int>(w.category),
                                      cells[3],    w.Students,  w.Answers,
                                      w.LapseRate, w.MeanRecall};
        for (int c = 0; c < HardestWordsColumnCount; ++c) {
            // The table takes ownership of the item once it is set.
            auto* item = new SortedItem(cells[c], keys[c]);
            if (c >= 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Sorting moves the cells of a row together, so the index stays with its word wherever
            // the row ends up.
            if (c == 0)
                item->setData(IndexRole, i);
            grdWords_->setItem(i, c, item);
        }
    }
    grdWords_->resizeColumnsToContents();
    // Long words and translations are held to 220 pixels, so that they do not push the number
    // columns out of view.
    for (int c = 0; c < 2; ++c)
        grdWords_->setColumnWidth(c, std::min(grdWords_->columnWidth(c), 220));
    grdWords_->horizontalHeader()->setStretchLastSection(true);
    // By lapse rate, highest first, at first; a click on a heading sorts by
    // its column. Sorting keeps the order of equal rows: the words as read.
    grdWords_->horizontalHeader()->setSortIndicator(6, Qt::DescendingOrder);
    // Turned on after the cells are in: with sorting active, setItem could move the row being
    // filled and its remaining cells would land in another. Enabling it sorts at once by the
    // indicator, which is why that is set first, to the "Lapses" column.
    grdWords_->setSortingEnabled(true);

    cmdSaveLibrary_ = MakeButton(this, QStringLiteral("cmdSaveLibrary"),
                                 QStringLiteral("Save as &Library..."), EnterKey::Clicks);
    cmdPrint_ =
        MakeButton(this, QStringLiteral("cmdPrint"), QStringLiteral("&Print..."), EnterKey::Clicks);
    cmdClose_ =
        MakeButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"), EnterKey::Clicks);
    cmdSaveLibrary_->setEnabled(!words_.rows.isEmpty());
    cmdPrint_->setEnabled(!words_.rows.isEmpty());
    connect(cmdSaveLibrary_, &QPushButton::clicked, this, &HardestWordsWindow::saveLibrary);
    connect(cmdPrint_, &QPushButton::clicked, this, &HardestWordsWindow::print);
    connect(cmdClose_, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSaveLibrary_);
    buttons->addWidget(cmdPrint_);
    buttons->addStretch();
    buttons->addWidget(cmdClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblNone_);
    layout->addWidget(grdWords_, 1);
    layout->addLayout(buttons);
    resize(760, 480);
}

HardestWordsWindow* HardestWordsWindow::open(AppContext& ctx, HardestWords words) {
    // The main window becomes the parent and owner. show() returns at once, so the caller goes on
    // while the window is open.
    auto* w = new HardestWordsWindow(ctx, std::move(words), ctx.shell.mainWindow());
    // Placed before it is shown, its frame counted.
    w->winId();
    CentreOverOwner(w);
    w->show();
    return w;
}

// Reads the table from top to bottom. If the word at index 4 is shown first, the list begins with
// 4.
QList<int> HardestWordsWindow::shownOrder() const {
    QList<int> order;
    for (int r = 0; r < grdWords_->rowCount(); ++r)
        order.append(grdWords_->item(r, 0)->data(IndexRole).toInt());
    return order;
}

void HardestWordsWindow::saveLibrary() {
    Platform& platform = ctx_.platform;
    QList<int> chosen;
    // These are row numbers in the table as sorted now, which HardestWordsToSave turns into word
    // indexes by way of shownOrder().
    for (const QModelIndex& index : grdWords_->selectionModel()->selectedRows())
        chosen.append(index.row());
    // The selection model promises no order, and the order decides which words come first in the
    // new library.
    std::sort(chosen.begin(), chosen.end());
    const Result<MissedWords> toSave = HardestWordsToSave(words_, shownOrder(), chosen);
    // A choice that cannot be saved is refused before the user is asked for a name.
    if (!toSave) {
        platform.messageBox(toSave.error(), SaveAsLibraryTitle, MsgIcon::Exclamation,
                            MsgButtons::Ok);
        return;
    }
    const QString typed = platform.inputBox(LibraryNamePrompt, LibraryNameTitle, QString());
    platform.setBusy(true);
    // The typed name is passed on as it is; success or not, the outcome brings the text, title and
    // icon to show.
    const SaveAsLibraryOutcome outcome = SaveMissedWords(
        *toSave, typed, platform.files(), ctx_.state.Program.DataFolder, platform.today());
    // Ended before the message box, so the busy state covers the saving and not the wait for the
    // user.
    platform.setBusy(false);
    platform.messageBox(outcome.text, outcome.title, outcome.icon, MsgButtons::Ok);
}

void HardestWordsWindow::print() {
    Platform& platform = ctx_.platform;
    platform.setBusy(true);
    // Prints the whole list as sorted; the selection plays no part.
    const PrintOutcome outcome = platform.printPages(HardestWordsTitle(words_.library),
                                                     HardestWordsPages(words_, shownOrder()));
    platform.setBusy(false);
    // Other outcomes end without a message. The reason is added below if there is one.
    if (outcome.kind == PrintOutcome::Failed) {
        QString text = QStringLiteral("The list of hardest words could not be printed.");
        if (!outcome.error.isEmpty())
            text += QStringLiteral("\n\n") + outcome.error;
        platform.messageBox(text, PrintTitle, MsgIcon::Exclamation, MsgButtons::Ok);
    }
}

} // namespace vb
