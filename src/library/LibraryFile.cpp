#include "library/LibraryFile.h"

#include "app/AppState.h"

// Placeholder until the library files land.
namespace vb {
HeaderResult ParseLibraryHeader(const QByteArray&) { return {}; }
HeaderResult ReadLibraryHeader(FileSystem&, const QString&) { return {}; }
QString FormLanguageName(const QByteArray&) { return {}; }
bool IsKnownLanguage(const QString& n) {
    return n == QLatin1String("French") || n == QLatin1String("Spanish") ||
           n == QLatin1String("German") || n == QLatin1String("Italian");
}
void StoreHeader(AppState&, const LibraryHeader&) {}
} // namespace vb
