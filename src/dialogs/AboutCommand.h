#pragma once

namespace vb {

struct AppContext;

// Help > About: the About box, modal.
void ShowAbout(AppContext& ctx);

} // namespace vb
