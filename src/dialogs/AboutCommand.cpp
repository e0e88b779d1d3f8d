#include "dialogs/AboutCommand.h"

// Placeholder until the About box lands.
namespace vb {
void ShowAbout(AppContext&) {}
} // namespace vb
