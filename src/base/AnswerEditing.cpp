/*
 * Computes the text and caret after an on-screen key, working on plain values and returning a new
 * pair.
 */
#include "base/AnswerEditing.h"

#include <algorithm>

namespace vb {

namespace {
// The caret and selection held within the text.
void clamp(const QString& text, int& caret, int& length) {
    caret = std::clamp(caret, 0, static_cast<int>(text.size()));
    // Needs the caret already clamped: with 5 characters and the caret at 3, at most 2 can be
    // selected.
    length = std::clamp(length, 0, static_cast<int>(text.size()) - caret);
}
} // namespace

EditedAnswer InsertIntoAnswer(const QString& text, int caretPosition, int selectionLength,
                              const QString& s) {
    clamp(text, caretPosition, selectionLength);
    const QString result =
        text.left(caretPosition) + s + text.right(text.size() - caretPosition - selectionLength);
    return {result, caretPosition + 1};
}

EditedAnswer BackSpaceAnswer(const QString& text, int caretPosition, int selectionLength) {
    clamp(text, caretPosition, selectionLength);
    if (text.isEmpty() || caretPosition <= 0)
        return {text, caretPosition};
    // With "abcd", caret 2 and selection 1, this joins "a" and "d": both "b" and the selected "c"
    // go.
    const QString result =
        text.left(caretPosition - 1) + text.right(text.size() - caretPosition - selectionLength);
    return {result, caretPosition - 1};
}

} // namespace vb
