#pragma once

#include <functional>

class QWidget;

namespace vb {

// Runs `action` once, after the shown window has first been exposed on the
// screen and painted: work that the first picture does not need waits for it.
// The window must have been shown.
void WhenFirstShown(QWidget& window, std::function<void()> action);

} // namespace vb
