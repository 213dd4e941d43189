#pragma once

#include <cstdint>

#include "engine/die.hpp"

namespace Main {

// The faces 1 to n, ascending; none when n < 1.
Tavro::Faces dieRange(int32_t n);

// 0.0 for k <= 0, k / n for 1 <= k <= n, 1.0 above.
double dieCDF(int32_t n, int32_t k);

// The fair die of n faces.
Tavro::Die die(int32_t n);

}  // namespace Main
