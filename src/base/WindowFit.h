#pragma once

#include <QRect>
#include <QSize>
#include <functional>

namespace vb {

// How windows are sized to the screen they are on.

// The smallest point size text is shrunk to where a window has too little
// room: still readable on a classroom screen.
inline constexpr double SmallestPointSize = 9.0;

// The main window's size at start-up on a screen whose free area (without
// task bars) is `available`: three quarters of it, at least 800 by 600, and
// never more than the area itself.
QSize MainWindowStartSize(const QRect& available);

// The smallest main window: 800 by 600, or the free area where that is
// smaller. Every window of the program fits the workspace it leaves.
QSize MainWindowSmallestSize(const QRect& available);

// A font set at `given` points, shrunk by `scale` (0 to 1): never below
// SmallestPointSize, and a font already that small keeps its size.
double FittedPointSize(double given, double scale);

// The largest scale from `lowest` to 1 for which `fits` holds, to within a
// hundredth; `lowest` when none does. A larger scale must never fit where a
// smaller one does not.
double LargestFittingScale(double lowest, const std::function<bool(double)>& fits);

} // namespace vb
