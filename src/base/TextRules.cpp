/*
 * Narrows a range from both ends, then copies it once; a text of nothing but blanks comes out
 * empty.
 */
#include "base/TextRules.h"

namespace vb {

QString TrimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace vb
