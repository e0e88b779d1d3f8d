#pragma once

#include "base/Platform.h"

class QPagedPaintDevice;

namespace vb {

// Every printed page keeps at least this margin on each side: a classroom
// printer cuts what lies nearer the edge.
inline constexpr double SmallestPrintMarginMm = 15;

// Sets the device's margins to at least SmallestPrintMarginMm on every side,
// and to no less than the printer's own minimum margins (the edges of its
// printable area).
void KeepPrintMargins(QPagedPaintDevice& device);

// Prints pages of text lines on an already set-up printer (or PDF writer),
// one given page per printed page, each line in the default fixed-pitch font,
// inside the margins KeepPrintMargins sets. A page with more lines than fit
// continues on a new sheet.
PrintOutcome PrintLinesOn(QPagedPaintDevice& device, const QList<QStringList>& pages);

} // namespace vb
