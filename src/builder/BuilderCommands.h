#pragma once

namespace vb {

struct AppContext;
struct CategoryEntries;

// Build > Add a New Library.
void AddNewLibrary(AppContext& ctx);
// Build > Edit a Library.
void EditLibrary(AppContext& ctx);

// The editors' Save: writes the entries into the library the builder opened
// (SaveLibrary); the editor's draft is left as it was. When someone else saved the library since
// the builder read it, or saves it while the question is open, asks first whether to replace their
// version; No keeps the entries in the editor. While another computer is saving it, offers Retry
// and Cancel. A failure is shown. True when saved.
bool SaveOpenedLibrary(AppContext& ctx, const CategoryEntries& entries);

} // namespace vb
