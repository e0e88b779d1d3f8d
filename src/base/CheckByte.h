#pragma once

#include <cstdint>

namespace vb {

// The check byte of `size` bytes: a CRC-8 (polynomial x^8 + x^2 + x + 1)
// turned by a constant, so that bytes all 0 do not give 0 (a record of
// zeros, as a crash may leave, is not valid).
std::uint8_t RecordCheckByte(const char* bytes, int size);

} // namespace vb
