/*
 * Shows ready-made ranking lines in a fixed-pitch list, with two heads placed above their columns.
 * The constructor measures one character of the list's font and derives both the list's size and
 * the heads' positions from it, so the three depend on the same font. The lines are taken as they
 * come, without sorting or counting, and Done closes the dialog.
 */
#include "students/TopTenWindow.h"

#include "base/HelpTopics.h"
#include "students/StudentWidgets.h"
#include "widgets/HelpKey.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vb {

// CustomizeWindowHint drops the default title bar buttons, leaving a title alone. The two labels
// start without a parent and get theirs when the heads are laid out.
TopTenWindow::TopTenWindow(const QStringList& lines, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Label1_(new QLabel(QStringLiteral("Student"))), Label2_(new QLabel(QStringLiteral("Rating"))),
      List1_(new QListWidget(this)), Command1_(new QPushButton(QStringLiteral("&Done"), this)) {
    setObjectName(QStringLiteral("frmTopTen"));
    SetHelpTopic(this, TopTenHelpTopic);
    setWindowTitle(QStringLiteral("Top Ten Students"));
    Label1_->setObjectName(QStringLiteral("Label1"));
    Label2_->setObjectName(QStringLiteral("Label2"));
    List1_->setObjectName(QStringLiteral("List1"));
    Command1_->setObjectName(QStringLiteral("Command1"));

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    List1_->setFont(fixed);
    List1_->setStyleSheet(QStringLiteral("QListWidget { background: white; }"));
    List1_->addItems(lines);
    const QFontMetrics metrics(fixed);
    const int charWidth = metrics.horizontalAdvance(QLatin1Char(' '));
    // The list is at least 30 characters wide, plus 4 spare: lines of 28 give 34 character widths,
    // a line of 40 gives 44.
    qsizetype longest = 30;
    for (const QString& line : lines)
        longest = std::max(longest, line.size());
    List1_->setFixedSize(static_cast<int>(longest + 4) * charWidth + 2 * List1_->frameWidth(),
                         13 * metrics.lineSpacing() + 2 * List1_->frameWidth());

    // The heads stand over the name (from character 6) and the rating (from
    // character 23) of the lines.
    auto* heads = new QWidget(this);
    heads->setObjectName(QStringLiteral("heads"));
    const int left = List1_->frameWidth() + 3;
    int height = 0;
    // Columns count from 1, so with 8-pixel characters the head for column 6 stands 40 pixels
    // right of left and that for column 23 stands 176.
    for (auto [label, column] : {std::pair{Label1_, 6}, std::pair{Label2_, 23}}) {
        label->setParent(heads);
        // The font comes before adjustSize, which measures the label with the font it has then.
        label->setFont(BoldFont(9.75, label->font()));
        SetTextColour(label, Qt::blue);
        label->adjustSize();
        label->move(left + (column - 1) * charWidth, 0);
        height = std::max(height, label->height());
    }
    // The heads are placed by hand, not by a layout, so the widget has no size hint of its own and
    // needs its height set.
    heads->setFixedHeight(height);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heads);
    layout->addWidget(List1_);
    layout->addLayout(buttons);
    // Keeps the dialog at the size its contents ask for; the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1_, &QPushButton::clicked, this, &QDialog::accept);
}

// Centring waits for the show event, when the layout has settled the dialog's size.
void TopTenWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

} // namespace vb
