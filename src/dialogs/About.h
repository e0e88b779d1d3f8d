#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vb {

struct AppState;

// The publisher's texts behind the About box's Program, Company and Internet
// buttons.
QString PublisherNotice();
QString CompanyText();
QString InternetText();
// The panel's program text: the description, an empty line, the notice.
QString ProgramText(const AppState& state);

// Help > About: the program's name and version between two icons, and a
// panel whose text three buttons switch; the fourth closes the box.
class About : public QDialog {
    Q_OBJECT
public:
    About(const AppState& state, const QIcon& icon, QWidget* parent = nullptr);

    // The Click of the Command2 button array.
    void Command2_Click(int index);

private:
    const AppState& state_;
    QPlainTextEdit* Text1_;
    QLabel* label1_;
    std::array<QPushButton*, 4> Command2_{};
};

} // namespace vb
