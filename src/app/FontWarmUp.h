#pragma once

#include <thread>

namespace vb {

// Reads the system's font configuration on a second thread while the main
// thread connects to the display. The first text on screen needs it, and on
// desktops that use fontconfig reading it (some fifty settings files and the
// font caches) is the largest single piece of work before the main window can
// be drawn. Where the program does not use fontconfig nothing happens.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    // Waits until the configuration has been read. Call before the first
    // window is shown, so that the toolkit finds it ready instead of reading
    // it a second time.
    void wait();

private:
    std::thread thread_;
};

} // namespace vb
