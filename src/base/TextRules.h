#pragma once

#include <QString>

namespace vb {

// The text with its leading and trailing blanks (the space character only)
// removed; tabs and other white space belong to the text.
QString TrimBlanks(const QString& text);

} // namespace vb
