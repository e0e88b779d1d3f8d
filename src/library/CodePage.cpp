#include "library/CodePage.h"

// Placeholder until the library files land.
namespace vb {
QChar DosToAnsiChar(unsigned char b) { return QChar(b); }
int LibraryByteFor(QChar c) { return c.unicode() < 256 ? c.unicode() : -1; }
QChar FirstUnstorableChar(const QString&) { return QChar(); }
} // namespace vb
