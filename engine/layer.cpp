#include "engine/layer.hpp"

#include <cstddef>

#include "engine/wide_vectors.hpp"

namespace Tavro {

// Values are handled eight at a time: at -O2 the compiler vectorises a loop
// only when its trip count leaves no remainder, which a fixed batch
// guarantees. The remainder of a run gets a plain loop. One loop per mode,
// written out here so that each is compiled (and vectorised) in every copy.
TAVRO_WIDE_VECTORS void applyLayer(std::span<double> values, Roll r) {
  constexpr std::size_t batch = 8;
  const std::size_t whole = values.size() - values.size() % batch;
  if (r == Roll::A) {
    for (std::size_t i = 0; i < whole; i += batch) {
      for (std::size_t q = 0; q < batch; ++q) values[i + q] = advantage(values[i + q]);
    }
    for (std::size_t i = whole; i < values.size(); ++i) values[i] = advantage(values[i]);
  } else {
    for (std::size_t i = 0; i < whole; i += batch) {
      for (std::size_t q = 0; q < batch; ++q) values[i + q] = disadvantage(values[i + q]);
    }
    for (std::size_t i = whole; i < values.size(); ++i) values[i] = disadvantage(values[i]);
  }
}

}  // namespace Tavro
