#pragma once

#include <string>

#include "numbers/float_digits.hpp"

namespace Numbers {

std::string formatRealFloat(double x);  // x NaN, +Infinity, zero or positive
std::string showSignedFloat(double x);  // any double

}  // namespace Numbers
