// The floor of a search's cost: for each step the search takes, one pass over
// the faces in order that forms each probability from stored values and adds
// its term, with nothing else. The chain of additions in such a pass cannot
// be shortened, so no search can take less per step over the same faces.
//
// A die of n faces has n + 1 points, more than fit in memory for the largest
// dice, so the pass walks a stored block of values again and again: face x
// uses the block's values at (x - 1) mod block and the one after it.
//
// Usage: floor_pass faces steps. Prints the sum of the passes' results.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int64_t blockFaces = int64_t{1} << 16;

// The same operations, in the same order, as one expected value: per face a
// subtraction, a multiplication with the face on the left and an addition.
double pass(int64_t faces, const std::vector<double>& block) {
  double s = 0.0;
  for (int64_t first = 0; first < faces; first += blockFaces) {
    const int64_t count = std::min(blockFaces, faces - first);
    for (int64_t j = 0; j < count; ++j) {
      const double x = static_cast<double>(first + j + 1);
      const double p = block[static_cast<std::size_t>(j + 1)] - block[static_cast<std::size_t>(j)];
      const double t = x * p;
      s = s + t;
    }
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: floor_pass faces steps\n", stderr);
    return 2;
  }
  const int64_t faces = std::strtoll(argv[1], nullptr, 10);
  const int64_t steps = std::strtoll(argv[2], nullptr, 10);
  // The fair die's values at its first points.
  const int64_t points = std::min(faces, blockFaces) + 1;
  std::vector<double> block(static_cast<std::size_t>(points));
  for (int64_t k = 0; k < points; ++k) {
    block[static_cast<std::size_t>(k)] = static_cast<double>(k) / static_cast<double>(faces);
  }
  // Read through a volatile pointer, the block is not known to be the same
  // in every step, so the passes cannot be merged into one.
  const std::vector<double>* volatile values = &block;
  double total = 0.0;
  for (int64_t i = 0; i < steps; ++i) total = total + pass(faces, *values);
  std::printf("%.17g\n", total);
}
