#include "dialogs/FileChoice.h"

// Placeholder until the file dialog lands.
namespace vb {
FileChoice ChooseFile(Platform&, QWidget*, const QString&, const QString&) { return {}; }
} // namespace vb
