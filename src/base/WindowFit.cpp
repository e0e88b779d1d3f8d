/*
 * Works out window and font sizes by clamping, and the shrink scale by halving an interval.
 */
#include "base/WindowFit.h"

#include <algorithm>

namespace vb {

namespace {
const QSize SmallestMainWindow{800, 600};
} // namespace

QSize MainWindowStartSize(const QRect& available) {
    const QSize threeQuarters{available.width() * 3 / 4, available.height() * 3 / 4};
    // The free area is applied last, so it wins over the minimum: 640 by 480 gives 480 by 360,
    // then 800 by 600, then 640 by 480.
    return threeQuarters.expandedTo(SmallestMainWindow).boundedTo(available.size());
}

QSize MainWindowSmallestSize(const QRect& available) {
    return SmallestMainWindow.boundedTo(available.size());
}

double FittedPointSize(double given, double scale) {
    // Without this a font of 8 points would be raised to 9.
    if (given <= SmallestPointSize)
        return given;
    return std::max(SmallestPointSize, given * std::clamp(scale, 0.0, 1.0));
}

double LargestFittingScale(double lowest, const std::function<bool(double)>& fits) {
    if (fits(1.0))
        return 1.0;
    if (lowest >= 1.0 || !fits(lowest))
        return std::min(lowest, 1.0);
    double low = lowest; // fits
    double high = 1.0;   // does not
    while (high - low > 0.01) {
        const double middle = (low + high) / 2;
        (fits(middle) ? low : high) = middle;
    }
    // The lower end has passed the test and the upper has not; from 0.5 to 1, six halvings bring
    // the gap under 0.01.
    return low;
}

} // namespace vb
