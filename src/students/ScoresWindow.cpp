/*
 * Builds the window that shows one student's score lines in a fixed-width list, with separate
 * labels placed above as column heads. The constructor copies the listing into the widgets and
 * keeps no reference to it, so the caller's listing need not outlive the call. The caller disables
 * the main menus before opening the window, and the Quit handler enables them again.
 */
#include "students/ScoresWindow.h"

#include "base/AppContext.h"
#include "base/HelpTopics.h"
#include "base/Shell.h"
#include "students/ScoreReport.h"
#include "widgets/HelpKey.h"
#include "widgets/Widgets.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vb {

ScoresWindow::ScoresWindow(AppContext& ctx, const QString& student, const ScoreListing& listing)
    : ctx_(ctx), Label1_(MakeLabel(this, QStringLiteral("Label1"), student, 12, Qt::blue)),
      List1_(new QListWidget(this)),
      Label8_(MakeLabel(this, QStringLiteral("Label8"), listing.totals, 12, Qt::blue)),
      cmdQuit_(new QPushButton(QStringLiteral("&Quit"), this)) {
    setObjectName(QStringLiteral("frmForm4"));
    SetHelpTopic(this, ScoresHelpTopic);
    setWindowTitle(QStringLiteral("Test Scores"));
    // Closing deletes the window, so the caller may create it with new and forget it.
    setAttribute(Qt::WA_DeleteOnClose);
    List1_->setObjectName(QStringLiteral("List1"));
    cmdQuit_->setObjectName(QStringLiteral("cmdQuit"));

    // The list and the head positions must use the same fixed-width font: every character is then
    // as wide as the space measured below.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    List1_->setFont(fixed);
    List1_->setStyleSheet(QStringLiteral("QListWidget { background: white; }"));
    List1_->addItems(listing.lines);

    // The heads stand over the columns of the lines: Date from character 2,
    // Library from 12, Test from 22, Correct from 34, Incorrect from 42,
    // Per Cent from 51.
    auto* heads = new QWidget(this);
    heads->setObjectName(QStringLiteral("heads"));
    const QFontMetrics metrics(fixed);
    const int charWidth = metrics.horizontalAdvance(QLatin1Char(' '));
    const int left = List1_->frameWidth() + 3;
    struct Head {
        const char* name;
        const char* text;
        int column;
    };
    // The columns count from 1 and must follow the layout of the score lines; if that changes,
    // these numbers have to change with it.
    const Head headList[] = {{"Label2", "Date", 2},       {"Label3", "Library", 12},
                             {"Label7", "Test", 22},      {"Label4", "Correct", 34},
                             {"Label5", "Incorrect", 42}, {"Label6", "Per Cent", 51}};
    int height = 0;
    for (const Head& h : headList) {
        auto* label = new QLabel(QString::fromLatin1(h.text), heads);
        label->setObjectName(QString::fromLatin1(h.name));
        label->adjustSize();
        // Character 1 stands at left, hence the minus one: with characters 8 pixels wide, Library
        // at column 12 starts 88 pixels after left.
        label->move(left + (h.column - 1) * charWidth, 0);
        height = std::max(height, label->height());
    }
    // The labels are placed by hand and not by a layout, so the strip must be given the height of
    // its tallest label.
    heads->setFixedHeight(height);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label8_, 1);
    bottom->addWidget(cmdQuit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1_);
    layout->addWidget(heads);
    layout->addWidget(List1_, 1);
    layout->addLayout(bottom);

    connect(cmdQuit_, &QPushButton::clicked, this, &ScoresWindow::cmdQuit_Click);
}

void ScoresWindow::cmdQuit_Click() {
    // The menus come first, while the window and its ctx_ are certain to exist.
    EnableMainMenus(ctx_.shell);
    CloseChildWindow(this);
}

} // namespace vb
