#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

namespace Tavro {

// A distribution function: the probability that one roll shows at most x.
using DistributionFunction = std::function<double(int32_t)>;

// A die's distribution function. Besides its value at one point it may know
// how to fill a run of consecutive points at once, which lets a die of
// billions of faces be walked without a call per point.
class Cdf {
 public:
  // Values at first, first + 1, ..., first + out.size() - 1; the caller keeps
  // the run inside the 32-bit range.
  using Block = std::function<void(int32_t first, std::span<double> out)>;

  explicit Cdf(DistributionFunction at) : at_(std::move(at)) {}
  Cdf(DistributionFunction at, Block block) : at_(std::move(at)), block_(std::move(block)) {}

  double operator()(int32_t x) const { return at_(x); }
  void block(int32_t first, std::span<double> out) const {
    if (block_) {
      block_(first, out);
      return;
    }
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = at_(static_cast<int32_t>(first + static_cast<int64_t>(i)));
  }
  const DistributionFunction& function() const { return at_; }

 private:
  DistributionFunction at_;
  Block block_;
};

// The faces of a die in summing order: either the run first, first + 1, ...,
// last, produced as it is walked, or an explicit list used as it stands.
class Faces {
 public:
  struct Run {
    int32_t first;
    int32_t last;  // first > last: no faces
  };

  static Faces ascending(int32_t first, int32_t last) { return Faces(Run{first, last}); }
  explicit Faces(std::vector<int32_t> list) : faces_(std::move(list)) {}

  bool isRun() const { return std::holds_alternative<Run>(faces_); }
  const Run& run() const { return std::get<Run>(faces_); }
  const std::vector<int32_t>& list() const { return std::get<std::vector<int32_t>>(faces_); }

  int64_t size() const {
    if (isRun()) {
      const Run& r = run();
      return r.first > r.last ? 0 : int64_t{r.last} - r.first + 1;
    }
    return static_cast<int64_t>(list().size());
  }
  bool empty() const { return size() == 0; }

  // Calls f on every face in order. The run compares before it steps, so a
  // run ending at INT32_MAX never forms INT32_MAX + 1.
  template <class F>
  void forEach(F&& f) const {
    if (isRun()) {
      const Run& r = run();
      if (r.first > r.last) return;
      for (int32_t x = r.first;; ++x) {
        f(x);
        if (x == r.last) break;
      }
    } else {
      for (int32_t x : list()) f(x);
    }
  }

 private:
  explicit Faces(Run r) : faces_(r) {}
  std::variant<Run, std::vector<int32_t>> faces_;
};

// One die: its distribution function and its faces, fixed at construction.
struct Die {
  Die(Cdf c, Faces f) : cdf(std::move(c)), faces(std::move(f)) {}
  Cdf cdf;
  Faces faces;
};

}  // namespace Tavro
