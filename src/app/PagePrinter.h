#pragma once

#include "base/Platform.h"

class QPagedPaintDevice;

namespace vb {

// Prints pages of text lines on an already set-up printer (or PDF writer),
// one given page per printed page, each line in the default fixed-pitch font.
// A page with more lines than fit continues on a new sheet.
PrintOutcome PrintLinesOn(QPagedPaintDevice& device, const QList<QStringList>& pages);

} // namespace vb
