/*
 * Builds a fixed-size box whose text panel is refilled by its first three buttons, while the
 * fourth accepts and so closes it. The constructor creates the widgets, lays them out in two group
 * boxes, fills them from the program state, and only then sizes and centres the box. Each later
 * click goes through Command2_Click, which composes the chosen text anew and passes it through
 * ShownText. The state is held by reference, so it must outlive the box.
 */
#include "dialogs/About.h"

#include "base/AppState.h"
#include "base/HelpTopics.h"
#include "base/ShownText.h"
#include "widgets/HelpKey.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace vb {

QString PublisherNotice() {
    return QStringLiteral("Published by Fairhaven Schoolhouse Software, a small publisher of "
                          "learning programs for schools and families.");
}

QString CompanyText() {
    return QStringLiteral("Fairhaven Schoolhouse Software\r\n"
                          "12 Orchard Lane\r\n"
                          "Fairhaven\r\n"
                          "\r\n"
                          "Telephone: 555-0142\r\n"
                          "E-mail: support@fairhaven-schoolhouse.example\r\n"
                          "\r\n"
                          "Teachers and parents are welcome to write with questions, "
                          "suggestions and word lists.");
}

QString InternetText() {
    return QStringLiteral("Visit us on the World Wide Web:\r\n"
                          "\r\n"
                          "www.fairhaven-schoolhouse.example\r\n"
                          "\r\n"
                          "You will find program updates, free vocabulary libraries and "
                          "answers to common questions.");
}

QString ProgramText(const AppState& state) {
    return state.Program.ProgramDescription + QStringLiteral("\r\n\r\n") + PublisherNotice();
}

// The window hints ask for a title bar but not for a close button. The widgets start without a
// parent; adding them to the layouts below hands them to the group boxes, and those to the box,
// which deletes them with itself.
About::About(const AppState& state, const QIcon& icon, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint),
      state_(state), Text1_(new QPlainTextEdit), label1_(new QLabel) {
    setObjectName(QStringLiteral("About"));
    SetHelpTopic(this, MainHelpTopic);

    auto* frame1 = new QGroupBox;
    frame1->setObjectName(QStringLiteral("Frame1"));
    auto* frame2 = new QGroupBox;
    frame2->setObjectName(QStringLiteral("Frame2"));

    std::array<QLabel*, 2> icons{new QLabel, new QLabel};
    for (int i = 0; i < 2; ++i) {
        icons[static_cast<size_t>(i)]->setObjectName(QStringLiteral("AboutIcon(%1)").arg(i));
        icons[static_cast<size_t>(i)]->setPixmap(icon.pixmap(32, 32));
        // A full 32-pixel picture centred in 36 pixels leaves 2 free on each side.
        icons[static_cast<size_t>(i)]->setFixedSize(36, 36);
        icons[static_cast<size_t>(i)]->setAlignment(Qt::AlignCenter);
    }

    label1_->setObjectName(QStringLiteral("label1(0)"));
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setAttribute(Qt::WA_TranslucentBackground);
    // Kept as a local because a long title reuses it below with a smaller size, still bold.
    QFont titleFont = label1_->font();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    label1_->setFont(titleFont);

    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setReadOnly(true);
    QPalette teal = Text1_->palette();
    // Qt looks colours up by group, so setting all three keeps the panel white on teal when the
    // window loses the focus.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        teal.setColor(group, QPalette::Base, QColor(0, 128, 128));
        teal.setColor(group, QPalette::Text, Qt::white);
    }
    Text1_->setPalette(teal);
    QFont panelFont = Text1_->font();
    panelFont.setPointSizeF(9.75);
    Text1_->setFont(panelFont);
    Text1_->setMinimumSize(340, 130);

    auto* frame1Layout = new QGridLayout(frame1);
    frame1Layout->addWidget(icons[0], 0, 0);
    frame1Layout->addWidget(label1_, 0, 1);
    frame1Layout->addWidget(icons[1], 0, 2);
    // The panel spans all three columns, and the stretch on column 1 gives spare width to the
    // title, which keeps the icons at the edges.
    frame1Layout->addWidget(Text1_, 1, 0, 1, 3);
    frame1Layout->setColumnStretch(1, 1);

    const std::array<QString, 4> captions = {QStringLiteral("&Program"), QStringLiteral("&Company"),
                                             QStringLiteral("&Internet"), QStringLiteral("&OK")};
    auto* frame2Layout = new QHBoxLayout(frame2);
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(captions[static_cast<size_t>(i)]);
        button->setObjectName(QStringLiteral("Command2(%1)").arg(i));
        // The index is captured by value because the loop variable is gone by the time a button is
        // clicked.
        connect(button, &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
        frame2Layout->addWidget(button);
        Command2_[static_cast<size_t>(i)] = button;
    }
    Command2_[3]->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    layout->addWidget(frame2);

    // Load.
    setWindowTitle(QStringLiteral("About ") + state_.Program.ProgramTitle +
                   QStringLiteral(" for Windows 95"));
    label1_->setText(state_.Program.ProgramTitle + QLatin1Char(' ') +
                     state_.Program.ProgramVersion);
    Text1_->setPlainText(ShownText(ProgramText(state_)));
    // A title over 20 characters drops from 12 to 8 points: an 18-character name, the space and a
    // 4-character version make 23. This has to come before the size is fixed, since the size hint
    // depends on the font.
    if (label1_->text().trimmed().size() > 20) {
        titleFont.setPointSize(8);
        label1_->setFont(titleFont);
    }
    setFixedSize(sizeHint());
    const QScreen* screen =
        parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        // Uses the whole screen, taskbar included. Adding x and y matters on a second screen: one
        // starting at 1920 and 1280 wide puts a 400-wide box at 1920 + 440 = 2360.
        const QRect whole = screen->geometry();
        move(whole.x() + (whole.width() - width()) / 2,
             whole.y() + (whole.height() - height()) / 2);
    }
    // OK is also the default button, so Enter closes the box at once.
    Command2_[3]->setFocus();
}

void About::Command2_Click(int index) {
    switch (index) {
    case 0:
        Text1_->setPlainText(ShownText(ProgramText(state_)));
        break;
    case 1:
        Text1_->setPlainText(ShownText(CompanyText()));
        break;
    case 2:
        Text1_->setPlainText(ShownText(InternetText()));
        break;
    case 3:
        accept();
        break;
    }
}

} // namespace vb
