/*
 * Shows ready-made text lines in a fixed-pitch list under two bold heads, with one button that
 * accepts the dialog. The constructor measures the fixed font and uses that one character width
 * both to size the list and to place the heads, so the heads stay over their columns only while
 * the list keeps this font. The window is centred when it is shown.
 */
#include "students/frmTopTen.h"

#include "students/StudentWidgets.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vb {

frmTopTen::frmTopTen(const QStringList& lines, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      Label1(new QLabel(QStringLiteral("Student"))), Label2(new QLabel(QStringLiteral("Rating"))),
      List1(new QListWidget(this)), Command1(new QPushButton(QStringLiteral("&Done"), this)) {
    setObjectName(QStringLiteral("frmTopTen"));
    setWindowTitle(QStringLiteral("Top Ten Students"));
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    List1->setObjectName(QStringLiteral("List1"));
    Command1->setObjectName(QStringLiteral("Command1"));

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    List1->setFont(fixed);
    List1->setStyleSheet(QStringLiteral("QListWidget { background: white; }"));
    List1->addItems(lines);
    const QFontMetrics metrics(fixed);
    const int charWidth = metrics.horizontalAdvance(QLatin1Char(' '));
    // At least 30 characters get room, even when there are no lines: 30 + 4 spare makes 34
    // character widths, while a line of 40 makes 44.
    qsizetype longest = 30;
    for (const QString& line : lines)
        longest = std::max(longest, line.size());
    List1->setFixedSize(static_cast<int>(longest + 4) * charWidth + 2 * List1->frameWidth(),
                        13 * metrics.lineSpacing() + 2 * List1->frameWidth());

    // The heads stand over the name (from character 6) and the rating (from
    // character 23) of the lines.
    auto* heads = new QWidget(this);
    heads->setObjectName(QStringLiteral("heads"));
    const int left = List1->frameWidth() + 3;
    int height = 0;
    // Both labels were made without a parent; heads owns them from here on.
    for (auto [label, column] : {std::pair{Label1, 6}, std::pair{Label2, 23}}) {
        label->setParent(heads);
        QFont font = label->font();
        font.setPointSizeF(9.75);
        font.setBold(true);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: blue"));
        label->adjustSize();
        // Columns count from 1, so column 6 starts 5 character widths in and column 23 starts 22
        // in.
        label->move(left + (column - 1) * charWidth, 0);
        height = std::max(height, label->height());
    }
    // The labels are placed by hand, without a layout, so heads has no size hint to reserve their
    // height.
    heads->setFixedHeight(height);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heads);
    layout->addWidget(List1);
    layout->addLayout(buttons);
    // The dialog takes the layout's size hint and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);
}

void frmTopTen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(this);
}

} // namespace vb
