#include "engine/compound_distribution.hpp"

#include <algorithm>

#include "engine/layer.hpp"
#include "engine/point_below.hpp"

namespace Tavro {

namespace {

std::size_t index(int64_t i) { return static_cast<std::size_t>(i); }

// The sums below are exactly the operations of expectedValue for their
// faces: per face one subtraction (the probability: the value at the face less
// the value below it), one multiplication with the face on the left, and one
// addition to s, in face order. Only the additions depend on one another; the
// rest of each step depends on nothing before it, and the processor runs it
// alongside the chain of additions, which then sets the pace (one addition's
// latency per face). Forming the terms of a batch into an array first, for
// vector instructions, measured slower: the array goes through memory.

// The terms of consecutive faces of a run, the first of them x0: values[j]
// is the value below face j and values[j + 1] the value at it.
double addRunTerms(double s, double x0, std::span<const double> values) {
  const std::size_t count = values.size() - 1;
  // Faces lie within 2^31 of zero and x0 + j within 2^33, far inside the 2^53
  // up to which doubles hold every integer, so each face is formed exactly:
  // double(x) for its face x.
  for (std::size_t j = 0; j < count; ++j) {
    const double x = x0 + static_cast<double>(static_cast<int64_t>(j));
    const double p = values[j + 1] - values[j];
    const double t = x * p;
    s = s + t;
  }
  return s;
}

// The terms of faces of a list, atFace[j] and below[j] the values at face j
// and at the point below it.
double addListTerms(double s, std::span<const int32_t> faces, std::span<const double> atFace,
                    std::span<const double> below) {
  for (std::size_t j = 0; j < faces.size(); ++j) {
    const double p = atFace[j] - below[j];
    const double t = static_cast<double>(faces[j]) * p;
    s = s + t;
  }
  return s;
}

// Stops at the first value that a layer would still change, which for most
// dice is one of the first few.
bool allFixed(std::span<const double> values) {
  for (double c : values) {
    if (!isFixedPoint(c)) return false;
  }
  return true;
}

// A face stays in play unless its two values are both 0.0 or both 1.0 (a
// -0.0 compares equal to 0.0, and its term is a zero all the same).
bool faceInPlay(double atFace, double below) { return !(atFace == below && isFixedPoint(atFace)); }

// The faces in play met so far in one pass, as positions [begin, end); begin
// is negative while there is none.
struct FacesInPlay {
  int64_t begin = -1;
  int64_t end = -1;

  // Takes in the `count` faces from position `first` on; inPlayAt(j) tells
  // whether the j-th of them is in play. Each scan stops at the first face in
  // play that it meets, nearly always the first one it looks at.
  template <class InPlayAt>
  void take(int64_t first, std::size_t count, InPlayAt inPlayAt) {
    std::size_t last = count;
    while (last > 0 && !inPlayAt(last - 1)) --last;
    if (last == 0) return;
    if (begin < 0) {
      std::size_t j = 0;
      while (!inPlayAt(j)) ++j;
      begin = first + static_cast<int64_t>(j);
    }
    end = first + static_cast<int64_t>(last);
  }
};

// The plain die's values at the points p, p + 1, ... of a run whose first face
// is `first`: point 0 is the one below that face (wrapping in 32 bits, so it
// need not be next to the others) and point i >= 1 is face first + i - 1.
void plainRunPoints(const Die& die, int64_t p, std::span<double> out) {
  const int32_t first = die.faces.run().first;
  if (out.empty()) return;
  if (p == 0) {
    out[0] = die.cdf(pointBelow(first));
    out = out.subspan(1);
    p = 1;
  }
  if (!out.empty()) die.cdf.block(static_cast<int32_t>(first + p - 1), out);
}

}  // namespace

CompoundDistribution::CompoundDistribution(const Die& die, int64_t storedPoints, const Poll& poll,
                                           int64_t facesPerChunk)
    : die_(die),
      poll_(poll),
      storedPoints_(storedPoints),
      facesPerChunk_(std::max<int64_t>(facesPerChunk, 1)),
      run_(die.faces.isRun()),
      end_(die.faces.size()) {
  evaluate();
}

void CompoundDistribution::addLayer(Roll r) {
  layers_.push_back(r);
  evaluate();
}

int64_t CompoundDistribution::pointsInPlay() const {
  if (end_ == begin_) return 0;
  return run_ ? end_ - begin_ + 1 : 2 * (end_ - begin_);
}

void CompoundDistribution::evaluate() {
  // 1. Once the faces in play fit the budget, this pass produces their values
  // into the store, and later passes only apply each new layer to them.
  if (storage_ == Storage::Computed) {
    if (pointsInPlay() <= storedPoints_) {
      points_.assign(index(pointsInPlay()), 0.0);
      base_ = begin_;
      listStored_ = end_ - begin_;
      storage_ = Storage::Filling;
      scratch_ = {};
    } else if (scratch_.empty()) {
      const std::size_t chunk = index(std::min(facesPerChunk_, end_ - begin_));
      scratch_.resize(run_ ? chunk + 1 : 2 * chunk);
    }
  }

  double s = 0.0;
  bool settled = true;
  FacesInPlay seen;
  for (int64_t first = begin_; first < end_; first += facesPerChunk_) {
    const std::size_t count = index(std::min(facesPerChunk_, end_ - first));
    // 2. Bring the chunk's values up to date, 3. add its terms to the sum,
    // 4. look for a value that a layer would still change and 5. for the
    // faces still in play, 6. poll.
    if (run_) {
      const std::span<const double> values = runChunk(first, count, first == begin_);
      const double x0 = static_cast<double>(die_.faces.run().first) + static_cast<double>(first);
      s = addRunTerms(s, x0, values);
      settled = settled && allFixed(values);
      seen.take(first, count, [values](std::size_t j) { return faceInPlay(values[j + 1], values[j]); });
    } else {
      const std::span<const int32_t> faces = std::span(die_.faces.list()).subspan(index(first), count);
      const std::pair<std::span<const double>, std::span<const double>> values = listChunk(first, faces);
      const std::span<const double> atFace = values.first;
      const std::span<const double> below = values.second;
      s = addListTerms(s, faces, atFace, below);
      settled = settled && allFixed(atFace) && allFixed(below);
      seen.take(first, count, [atFace, below](std::size_t j) { return faceInPlay(atFace[j], below[j]); });
    }
    if (poll_) poll_();
  }
  expectedValue_ = s;
  settled_ = settled;
  if (storage_ != Storage::Computed) {
    storage_ = Storage::Kept;
    keptLayers_ = layers_.size();
  }

  // 7. The faces before the first in play and after the last add nothing to
  // any later sum; the next pass leaves them out.
  if (seen.begin < 0) {
    begin_ = end_ = 0;
  } else {
    begin_ = seen.begin;
    end_ = seen.end;
  }
}

// Faces firstFace to firstFace + count - 1 (positions) use the points
// firstFace to firstFace + count.
std::span<const double> CompoundDistribution::runChunk(int64_t firstFace, std::size_t count, bool firstOfPass) {
  if (storage_ == Storage::Kept) {
    const std::span<double> values = std::span(points_).subspan(index(firstFace - base_), count + 1);
    // The point below the chunk's first face is the last point of the chunk
    // before, which this pass has already brought up to date.
    applyLayers(firstOfPass ? values : values.subspan(1), keptLayers_);
    return values;
  }
  const std::span<double> values = storage_ == Storage::Filling
                                       ? std::span(points_).subspan(index(firstFace - base_), count + 1)
                                       : std::span(scratch_).first(count + 1);
  plainRunPoints(die_, firstFace, values);
  applyLayers(values, 0);
  return values;
}

std::pair<std::span<const double>, std::span<const double>> CompoundDistribution::listChunk(
    int64_t firstFace, std::span<const int32_t> faces) {
  const std::size_t count = faces.size();
  std::span<double> atFace;
  std::span<double> below;
  if (storage_ == Storage::Computed) {
    atFace = std::span(scratch_).first(count);
    below = std::span(scratch_).subspan(count, count);
  } else {
    const std::size_t i = index(firstFace - base_);
    atFace = std::span(points_).subspan(i, count);
    below = std::span(points_).subspan(index(listStored_) + i, count);
  }
  if (storage_ == Storage::Kept) {
    applyLayers(atFace, keptLayers_);
    applyLayers(below, keptLayers_);
  } else {
    for (std::size_t j = 0; j < count; ++j) {
      atFace[j] = die_.cdf(faces[j]);
      below[j] = die_.cdf(pointBelow(faces[j]));
    }
    applyLayers(atFace, 0);
    applyLayers(below, 0);
  }
  return {atFace, below};
}

void CompoundDistribution::applyLayers(std::span<double> values, std::size_t from) const {
  for (std::size_t k = from; k < layers_.size(); ++k) applyLayer(values, layers_[k]);
}

}  // namespace Tavro
