#include "engine/compound_distribution.hpp"

#include <algorithm>

#include "engine/layer.hpp"
#include "engine/point_below.hpp"

namespace Tavro {

namespace {

// Short enough for a chunk's values to stay in the first-level cache while
// every layer runs over them, long enough to make the poll cheap.
constexpr std::size_t facesPerChunk = 4096;

std::size_t index(int64_t i) { return static_cast<std::size_t>(i); }

// s + x0 * (a0 - b0) + x1 * (a1 - b1) + ..., each term one subtraction and
// one multiplication with the face on the left, added to s one at a time in
// face order: exactly the operations of expectedValue. The terms are
// independent of one another; only the additions form a chain, and the rest
// of the loop runs alongside it.
template <class FaceAt>
double addTerms(double s, FaceAt face, std::span<const double> atFace, std::span<const double> below) {
  for (std::size_t j = 0; j < atFace.size(); ++j) {
    const double p = atFace[j] - below[j];
    const double t = face(j) * p;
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

CompoundDistribution::CompoundDistribution(const Die& die, int64_t storedPoints, const Poll& poll)
    : die_(die), poll_(poll), faceCount_(die.faces.size()) {
  const bool run = die.faces.isRun();
  const int64_t pointCount = faceCount_ == 0 ? 0 : run ? faceCount_ + 1 : 2 * faceCount_;
  stored_ = pointCount <= storedPoints;
  const std::size_t chunk = index(std::min<int64_t>(faceCount_, facesPerChunk));
  if (stored_) {
    points_.resize(index(pointCount));
  } else {
    scratch_.resize(run ? chunk + 1 : 2 * chunk);
  }
  evaluate(std::nullopt);
}

void CompoundDistribution::addLayer(Roll r) {
  layers_.push_back(r);
  evaluate(r);
}

void CompoundDistribution::evaluate(std::optional<Roll> added) {
  const bool run = die_.faces.isRun();
  double s = 0.0;
  bool settled = true;
  for (int64_t first = 0; first < faceCount_; first += int64_t{facesPerChunk}) {
    const std::size_t count = index(std::min<int64_t>(facesPerChunk, faceCount_ - first));
    // 1. Bring the chunk's values up to date, 2. add its terms to the sum,
    // 3. look for a value that a layer would still change, 4. poll.
    if (run) {
      // Both conversions and the sum are exact (every value is below 2^33),
      // so face(j) is double(x) for the chunk's face x number j.
      const double x0 = static_cast<double>(die_.faces.run().first) + static_cast<double>(first);
      const auto face = [x0](std::size_t j) { return x0 + static_cast<double>(static_cast<int64_t>(j)); };
      const std::span<const double> values = runChunk(first, count, added);
      s = addTerms(s, face, values.subspan(1), values.first(count));
      settled = settled && allFixed(values);
    } else {
      const std::span<const int32_t> faces = std::span(die_.faces.list()).subspan(index(first), count);
      const auto face = [faces](std::size_t j) { return static_cast<double>(faces[j]); };
      const auto [atFace, below] = listChunk(first, faces, added);
      s = addTerms(s, face, atFace, below);
      settled = settled && allFixed(atFace) && allFixed(below);
    }
    if (poll_) poll_();
  }
  expectedValue_ = s;
  settled_ = settled;
}

// Faces firstFace to firstFace + count - 1 (counted from 0) use the points
// firstFace to firstFace + count.
std::span<const double> CompoundDistribution::runChunk(int64_t firstFace, std::size_t count,
                                                       std::optional<Roll> added) {
  if (!stored_) {
    const std::span<double> values = std::span(scratch_).first(count + 1);
    plainRunPoints(die_, firstFace, values);
    reapplyLayers(values);
    return values;
  }
  const std::span<double> values = std::span(points_).subspan(index(firstFace), count + 1);
  // The point below the chunk's first face is the last point of the chunk
  // before, which this pass has already brought up to date.
  const bool withBelow = firstFace == 0;
  const std::span<double> fresh = withBelow ? values : values.subspan(1);
  if (added) {
    applyLayer(fresh, *added);
  } else {
    plainRunPoints(die_, withBelow ? 0 : firstFace + 1, fresh);
  }
  return values;
}

std::pair<std::span<const double>, std::span<const double>> CompoundDistribution::listChunk(
    int64_t firstFace, std::span<const int32_t> faces, std::optional<Roll> added) {
  const std::size_t count = faces.size();
  std::span<double> atFace;
  std::span<double> below;
  if (stored_) {
    atFace = std::span(points_).subspan(index(firstFace), count);
    below = std::span(points_).subspan(index(faceCount_ + firstFace), count);
  } else {
    atFace = std::span(scratch_).first(count);
    below = std::span(scratch_).subspan(count, count);
  }
  if (stored_ && added) {
    applyLayer(atFace, *added);
    applyLayer(below, *added);
  } else {
    for (std::size_t j = 0; j < count; ++j) {
      atFace[j] = die_.cdf(faces[j]);
      below[j] = die_.cdf(pointBelow(faces[j]));
    }
    if (!stored_) {
      reapplyLayers(atFace);
      reapplyLayers(below);
    }
  }
  return {atFace, below};
}

void CompoundDistribution::reapplyLayers(std::span<double> values) const {
  for (Roll r : layers_) applyLayer(values, r);
}

}  // namespace Tavro
