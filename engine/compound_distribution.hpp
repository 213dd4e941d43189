#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/die.hpp"
#include "engine/poll.hpp"
#include "engine/roll.hpp"

namespace Tavro {

// Dice whose faces use more points than this are not stored (8 bytes a point).
inline constexpr int64_t storedPointBudget = int64_t{1} << 22;

// The compound distribution of a die under a sequence of layers that grows at
// its outer end, seen at the points its faces use (x and x - 1 of every face),
// with the expected value that it gives.
//
// Every value is the double that rollsEV computes for the same sequence, and
// the expected value is summed in the same order, so both agree with it to the
// bit. Only the cost differs: when the die's points fit the budget their
// values are stored and each added layer costs one pass over the faces;
// otherwise each pass takes every point from the plain die through all the
// layers again, in bounded memory.
//
// The die and the poll must outlive the object.
class CompoundDistribution {
 public:
  // Takes the plain die's values and evaluates it with no layers.
  CompoundDistribution(const Die& die, int64_t storedPoints, const Poll& poll);

  const RollSequence& layers() const { return layers_; }
  double expectedValue() const { return expectedValue_; }

  // Every value at the faces' points is exactly 0.0 or 1.0: no layer changes
  // any of them again, so every later expected value is this one. True for a
  // die without faces.
  bool settled() const { return settled_; }

  // Adds r as the new outermost layer and evaluates the result.
  void addLayer(Roll r);

 private:
  // One pass over the faces. With values stored, `added` is the layer to
  // apply to them, or none to take them from the plain die.
  void evaluate(std::optional<Roll> added);
  // The values of one chunk of faces, brought up to date: for a run, at the
  // points from the one below its first face to its last face; for a list,
  // at its faces and at the points below them.
  std::span<const double> runChunk(int64_t firstFace, std::size_t count, std::optional<Roll> added);
  std::pair<std::span<const double>, std::span<const double>> listChunk(int64_t firstFace,
                                                                        std::span<const int32_t> faces,
                                                                        std::optional<Roll> added);
  void reapplyLayers(std::span<double> values) const;

  const Die& die_;
  const Poll& poll_;
  int64_t faceCount_;
  bool stored_;
  RollSequence layers_;
  // Stored values: for a run, at its points first - 1 to last in order; for a
  // list, at its faces in list order, then at the point below each of them.
  std::vector<double> points_;
  std::vector<double> scratch_;  // a chunk's values when not stored
  double expectedValue_ = 0.0;
  bool settled_ = true;
};

}  // namespace Tavro
