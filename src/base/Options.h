#pragma once

namespace vb {

class Platform;
struct OptionsState;

// Reads the remembered options through the platform's settings, once: later
// calls change nothing. Options never stored stay off.
void LoadOptions(OptionsState& options, Platform& platform);
// Remembers every option for the next run.
void SaveOptions(const OptionsState& options, Platform& platform);

} // namespace vb
