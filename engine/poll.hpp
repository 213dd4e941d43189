#pragma once

#include <functional>

namespace Tavro {

// Called at regular, short intervals of a long computation, so that it can be
// abandoned from outside by throwing.
using Poll = std::function<void()>;

}  // namespace Tavro
