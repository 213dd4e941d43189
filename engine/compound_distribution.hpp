#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/die.hpp"
#include "engine/poll.hpp"
#include "engine/roll.hpp"

namespace Tavro {

// Faces in play whose points number more than this are not stored (8 bytes a
// point).
inline constexpr int64_t storedPointBudget = int64_t{1} << 22;

// Faces walked between two polls. A chunk's values stay in the first-level
// cache while every layer runs over them.
inline constexpr int64_t defaultFacesPerChunk = 2048;

// The compound distribution of a die under a sequence of layers that grows at
// its outer end, seen at the points its faces use (x and x - 1 of every face),
// with the expected value that it gives.
//
// Every value is the double that rollsEV computes for the same sequence, and
// the expected value is summed in the same order, so both agree with it to the
// bit. Only the cost differs, and it follows the faces still in play:
//
// - A value that is exactly 0.0 or 1.0 keeps it under every later layer. A
//   face whose two values are both 0.0 or both 1.0 therefore has probability
//   +0.0 or -0.0 from then on, its term x * p is +0.0 or -0.0 (-0.0 when x
//   and p differ in sign), and adding either to the running sum leaves it as
//   it was: the sum starts at +0.0, and a sum of two doubles is -0.0 only
//   when both are, so it is never -0.0. Such a face is out of play for good.
// - Each pass walks only the faces from the first in play to the last, in
//   order; the faces before and after them would add nothing. Faces out of
//   play between them are walked like the others.
// - While those faces use more points than the budget, each pass takes their
//   values from the plain die through all the layers again, a chunk at a time,
//   in bounded memory. Once they fit, their values are stored and each added
//   layer costs one pass over them.
//
// The die and the poll must outlive the object.
class CompoundDistribution {
 public:
  // Takes the plain die's values and evaluates it with no layers. `poll` (if
  // set) is called after every `facesPerChunk` faces of a pass.
  CompoundDistribution(const Die& die, int64_t storedPoints, const Poll& poll,
                       int64_t facesPerChunk = defaultFacesPerChunk);

  const RollSequence& layers() const { return layers_; }
  double expectedValue() const { return expectedValue_; }

  // Every value at the faces' points is exactly 0.0 or 1.0: no layer changes
  // any of them again, so every later expected value is this one. True for a
  // die without faces.
  bool settled() const { return settled_; }

  // The faces the next pass walks, as positions [first, second) in the die's
  // face order: from the first face in play to the last. Empty once none is.
  std::pair<int64_t, int64_t> inPlay() const { return {begin_, end_}; }

  // Whether the values of the faces in play are stored.
  bool stored() const { return storage_ != Storage::Computed; }

  // Adds r as the new outermost layer and evaluates the result.
  void addLayer(Roll r);

 private:
  enum class Storage {
    Computed,  // produced from the plain die in every pass
    Filling,   // produced from the plain die into the store in this pass
    Kept,      // stored, up to date with the first keptLayers_ layers
  };

  void evaluate();
  int64_t pointsInPlay() const;
  // The values of one chunk of faces, brought up to date: for a run, at the
  // points from the one below its first face to its last face; for a list,
  // at its faces and at the points below them.
  std::span<const double> runChunk(int64_t firstFace, std::size_t count, bool firstOfPass);
  std::pair<std::span<const double>, std::span<const double>> listChunk(int64_t firstFace,
                                                                        std::span<const int32_t> faces);
  void applyLayers(std::span<double> values, std::size_t from) const;

  const Die& die_;
  const Poll& poll_;
  int64_t storedPoints_;
  int64_t facesPerChunk_;
  bool run_;
  int64_t begin_ = 0;
  int64_t end_;
  RollSequence layers_;
  Storage storage_ = Storage::Computed;
  std::size_t keptLayers_ = 0;
  // Stored values, from position base_ on: for a run, at its points from the
  // one below face base_ on; for a list, at its faces from base_ on, then at
  // the point below each of them.
  std::vector<double> points_;
  int64_t base_ = 0;
  int64_t listStored_ = 0;       // faces of a list whose values are stored
  std::vector<double> scratch_;  // a chunk's values when not stored
  double expectedValue_ = 0.0;
  bool settled_ = true;
};

}  // namespace Tavro
