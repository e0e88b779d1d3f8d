#pragma once

namespace vb {

struct AppState;
class Platform;
class Shell;

// What every window and command is given: the application's state, the
// platform and the main window. Plain references, owned by the application.
struct AppContext {
    AppState& state;
    Platform& platform;
    Shell& shell;
};

} // namespace vb
