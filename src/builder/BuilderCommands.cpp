#include "builder/BuilderCommands.h"

// Placeholder until the builder windows land.
namespace vb {
void AddNewLibrary(AppContext&) {}
void EditLibrary(AppContext&) {}
} // namespace vb
