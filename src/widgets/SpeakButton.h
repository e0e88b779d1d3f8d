#pragma once

#include "base/AppContext.h"

#include <QObject>
#include <QString>
#include <functional>

class QPushButton;
class QWidget;

namespace vb {

// The caption of the Speak buttons; a window whose other buttons already use
// P gives its own.
inline const QString SpeakCaption = QStringLiteral("S&peak");

// A "Speak" button (cmdSpeak) that says a window's foreign text in a voice of
// the library's language. It is disabled while no voice can say it, with the
// reason as its tooltip, and while there is nothing to say. It never takes
// the focus: typing goes on where it was.
class SpeakButton : public QObject {
    Q_OBJECT
public:
    // `text` gives what the button says now; an empty text disables it.
    SpeakButton(const AppContext& ctx, QWidget* parent, std::function<QString()> text,
                const QString& caption = SpeakCaption);

    QPushButton* button() const { return button_; }

    // Enables or disables the button after what `text` gives has changed.
    void update();
    // A new question or card shows its foreign text: said at once when the
    // Settings menu's option asks for it. While the speech service has not
    // answered, it is said when the answer comes, however late (past the
    // time after which the buttons show no voice), unless another text was
    // announced in between.
    void announce();

private:
    void speak();
    void speechChanged();
    QString language() const;

    AppContext ctx_;
    std::function<QString()> text_;
    QPushButton* button_;
    // An announced text waits for the speech service's answer.
    bool waiting_ = false;
};

} // namespace vb
