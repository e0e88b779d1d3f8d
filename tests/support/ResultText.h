#pragma once

#include <QString>

namespace vb {

// The error text of a failed result, or an empty text when it succeeded:
// lets a test compare a whole message, or check that there is none.
template <class R> QString errorText(const R& result) {
    return result ? QString() : result.error();
}

} // namespace vb
