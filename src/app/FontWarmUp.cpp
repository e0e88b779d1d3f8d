#include "app/FontWarmUp.h"

#ifdef VERBANTO_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace vb {

FontWarmUp::FontWarmUp() {
#ifdef VERBANTO_HAVE_FONTCONFIG
    // FcInit loads the default configuration once for the whole process; the
    // toolkit's own call later finds it loaded.
    thread_ = std::thread([] { FcInit(); });
#endif
}

FontWarmUp::~FontWarmUp() {
    wait();
}

void FontWarmUp::wait() {
    if (thread_.joinable())
        thread_.join();
}

} // namespace vb
