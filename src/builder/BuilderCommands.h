#pragma once

namespace vb {

struct AppContext;

// Build > Add a New Library.
void AddNewLibrary(AppContext& ctx);
// Build > Edit a Library.
void EditLibrary(AppContext& ctx);

} // namespace vb
