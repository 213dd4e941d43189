#pragma once

#include <cstdint>
#include <string>

namespace Numbers {

std::string itos(int32_t n);  // plain decimal, "-" for negatives

}  // namespace Numbers
