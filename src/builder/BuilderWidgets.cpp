/*
 * Works out Enter keys, fonts, colours and caret positions on plain Qt widgets for the builder
 * windows, keeping no state of its own.
 */
#include "builder/BuilderWidgets.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

namespace vb {

bool IsEnterKey(const QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    // The type check above makes this cast valid, since a KeyPress event is a QKeyEvent.
    const int key = static_cast<const QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

QFont BoldFont(const QFont& font, double points) {
    QFont f = font;
    f.setBold(true);
    f.setPointSizeF(points);
    return f;
}

void SetTextColour(QWidget* widget, const char* colour) {
    QPalette p = widget->palette();
    const QColor c(QString::fromLatin1(colour));
    // Labels draw with WindowText, edit boxes with Text and buttons with ButtonText, so all three
    // roles are set.
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Text, c);
    p.setColor(QPalette::ButtonText, c);
    widget->setPalette(p);
}

void CaretOf(const QLineEdit* box, int& caretPosition, int& selectionLength) {
    if (box->hasSelectedText()) {
        // The start is reported even when the cursor stands at the selection's end.
        caretPosition = box->selectionStart();
        selectionLength = static_cast<int>(box->selectedText().size());
    } else {
        caretPosition = box->cursorPosition();
        selectionLength = 0;
    }
}

} // namespace vb
