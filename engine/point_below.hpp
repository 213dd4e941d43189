#pragma once

#include <cstdint>

namespace Tavro {

// x - 1 in 32-bit two's complement: the point below -2147483648 is 2147483647.
// Going through uint32_t keeps the wrap defined.
inline int32_t pointBelow(int32_t x) { return static_cast<int32_t>(static_cast<uint32_t>(x) - 1u); }

}  // namespace Tavro
