/*
 * Turns numbers into display text and rounds them, halves going up.
 */
#include "base/NumberText.h"

#include <cmath>

namespace vb {

QString SignedNumberText(std::int64_t n) {
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

QString FormatRounded(double value) {
    const double rounded = std::floor(value + 0.5);
    return QString::number(static_cast<std::int64_t>(rounded));
}

std::int64_t RoundedPercent(std::int64_t part, std::int64_t whole) {
    // floor(100 * part / whole + 1/2) without floating point.
    const std::int64_t num = 200 * part + whole;
    const std::int64_t den = 2 * whole;
    // For 1 of 8 this is 208 / 16 = 13, so 12.5 goes up.
    std::int64_t q = num / den;
    // Division truncates toward zero, so an inexact negative quotient is lowered: -1 of 3 gives
    // -197 / 6 = -32, then -33.
    if ((num % den != 0) && ((num < 0) != (den < 0)))
        --q;
    return q;
}

QString RightAligned(const QString& text, int width) {
    const QString padded = QString(width, QLatin1Char(' ')) + text;
    return padded.right(width);
}

} // namespace vb
