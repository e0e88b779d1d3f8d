/*
 * Shows one student's test scores as fixed-pitch lines under column heads, with the name above and
 * the totals below. The constructor does all the work: it copies the texts of the listing into
 * widgets and places the heads by the character width of the list's font. Quit calls
 * EnableMainMenus on the shell and then closes the window, which destroys itself.
 */
#include "students/frmForm4.h"

#include "app/AppContext.h"
#include "app/Shell.h"
#include "students/ScoreReport.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace vb {

namespace {

// The parent owns the label, so callers need not delete it.
QLabel* BlueBold(QWidget* parent, const QString& name, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSizeF(12);
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: blue"));
    return label;
}

} // namespace

// student and listing are read only during construction and may go afterwards, but ctx is kept by
// reference and must outlive the window.
frmForm4::frmForm4(AppContext& ctx, const QString& student, const ScoreListing& listing)
    : ctx_(ctx), Label1(BlueBold(this, QStringLiteral("Label1"), student)),
      List1(new QListWidget(this)),
      Label8(BlueBold(this, QStringLiteral("Label8"), listing.totals)),
      cmdQuit(new QPushButton(QStringLiteral("&Quit"), this)) {
    setObjectName(QStringLiteral("frmForm4"));
    setWindowTitle(QStringLiteral("Test Scores"));
    setAttribute(Qt::WA_DeleteOnClose);
    List1->setObjectName(QStringLiteral("List1"));
    cmdQuit->setObjectName(QStringLiteral("cmdQuit"));

    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    List1->setFont(fixed);
    List1->setStyleSheet(QStringLiteral("QListWidget { background: white; }"));
    List1->addItems(listing.lines);

    // The heads stand over the columns of the lines: Date from character 2,
    // Library from 12, Test from 22, Correct from 34, Incorrect from 42,
    // Per Cent from 51.
    auto* heads = new QWidget(this);
    heads->setObjectName(QStringLiteral("heads"));
    const QFontMetrics metrics(fixed);
    const int charWidth = metrics.horizontalAdvance(QLatin1Char(' '));
    // The list's frame is allowed for, because the heads lie outside the list while the lines
    // start inside its frame.
    const int left = List1->frameWidth() + 3;
    struct Head {
        const char* name;
        const char* text;
        int column;
    };
    // Columns count from 1 and must match the layout of the lines: with 8-pixel characters,
    // Library at 12 stands 88 pixels right of left. If the lines change their columns, these
    // numbers have to follow.
    const Head headList[] = {{"Label2", "Date", 2},       {"Label3", "Library", 12},
                             {"Label7", "Test", 22},      {"Label4", "Correct", 34},
                             {"Label5", "Incorrect", 42}, {"Label6", "Per Cent", 51}};
    int height = 0;
    for (const Head& h : headList) {
        auto* label = new QLabel(QString::fromLatin1(h.text), heads);
        label->setObjectName(QString::fromLatin1(h.name));
        label->adjustSize();
        label->move(left + (h.column - 1) * charWidth, 0);
        height = std::max(height, label->height());
    }
    // The heads are moved by hand, with no layout to report a size, so the tallest label sets the
    // height.
    heads->setFixedHeight(height);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label8, 1);
    bottom->addWidget(cmdQuit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(heads);
    // The stretch of 1 gives spare height to the list, as the one on Label8 gives spare width to
    // the totals and keeps Quit at the right.
    layout->addWidget(List1, 1);
    layout->addLayout(bottom);

    connect(cmdQuit, &QPushButton::clicked, this, &frmForm4::cmdQuit_Click);
}

// The menus come first, while the window is still in use. Inside an MDI area the parent is the
// sub-window framing this widget, so that frame is closed; otherwise the window closes itself.
void frmForm4::cmdQuit_Click() {
    EnableMainMenus(ctx_.shell);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

} // namespace vb
