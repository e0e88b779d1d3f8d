#pragma once

#include <QString>
#include <cstdint>

namespace vb {

// A number in decimal digits, preceded by one blank when it is not negative
// and by a minus sign when it is: 3 gives " 3", -4 gives "-4".
QString SignedNumberText(std::int64_t n);

// The formats "##0" and "#0": the nearest whole number, halves going up, at
// least one digit, no leading blanks or zeros.
QString FormatRounded(double value);

// The nearest whole number of 100 * part / whole, halves going up, computed
// exactly; whole must be above 0.
std::int64_t RoundedPercent(std::int64_t part, std::int64_t whole);

// The last `width` characters of `width` blanks followed by text: text
// right-aligned in `width` places (cut on the left when longer).
QString RightAligned(const QString& text, int width);

} // namespace vb
