#include "library/Loaders.h"

// Placeholder until the library files land.
namespace vb {
bool LoadWordEntries(AppState&, FileSystem&) {
    return false;
}
bool LoadConjugationEntries(AppState&, FileSystem&) {
    return false;
}
bool LoadWordEntriesForEdit(AppState&, FileSystem&, QStringList&) {
    return false;
}
bool LoadConjugationEntriesForEdit(AppState&, FileSystem&) {
    return false;
}
} // namespace vb
