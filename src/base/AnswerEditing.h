#pragma once

#include <QString>

namespace vb {

struct EditedAnswer {
    QString text;
    int caret = 0;
};

// The editing rule of every on-screen key: s replaces the saved selection, or
// is inserted at the saved caret when nothing was selected; the caret goes
// one place after the start. A caret or selection reaching past the end of
// the text is held to the end.
EditedAnswer InsertIntoAnswer(const QString& text, int caretPosition, int selectionLength,
                              const QString& s);

// The BS key: removes the character before the saved caret together with the
// saved selection; nothing happens on an empty text or with the caret at 0.
EditedAnswer BackSpaceAnswer(const QString& text, int caretPosition, int selectionLength);

} // namespace vb
