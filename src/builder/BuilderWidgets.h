#pragma once

#include <QFont>
#include <QString>

class QLineEdit;
class QPushButton;
class QWidget;
class QEvent;

namespace vb {

// Small helpers shared by the builder windows.

// Enter (either key) as the event a box receives.
bool IsEnterKey(const QEvent* event);

// A push button with its caption and its name (objectName).
QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& caption);

// A copy of font, bold, at this point size.
QFont BoldFont(const QFont& font, double points);

// Gives a widget's texts (label, box and button texts) one colour.
void SetTextColour(QWidget* widget, const char* colour);

// The caret of a box as the builder remembers it: the start of the selection
// and its length, or the caret and 0 when nothing is selected.
void CaretOf(const QLineEdit* box, int& caretPosition, int& selectionLength);

} // namespace vb
