#include "library/LibraryWriter.h"

// Placeholder until the library files land.
namespace vb {
QString CreateLibraryFile(AppState&, FileSystem&, const QDate&) {
    return QStringLiteral("-");
}
QString SaveLibrary(AppState&, FileSystem&) {
    return QStringLiteral("-");
}
QString UnstorableTextMessage(const QString&) {
    return {};
}
} // namespace vb
