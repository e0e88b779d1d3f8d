#include "quiz/TestCommands.h"

// Placeholder until the test windows land.
namespace vb {
void RunTestCommand(AppContext&, CategoryCommand) {}
void RunLearnCommand(AppContext&, CategoryCommand) {}
} // namespace vb
