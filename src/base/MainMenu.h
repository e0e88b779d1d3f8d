#pragma once

namespace vb {

// The five main menus that tests, reviews, score windows and the builder
// disable while they are open.
enum class MainMenu { File, Test, Build, Settings, Learn };

} // namespace vb
