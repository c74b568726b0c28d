/*
 * Places points along a curve by travelled length. The constructor walks the curve once, summing
 * the straight distances between samples into lengths_, which opens with a zero for the start.
 * at() searches that table for the wanted length and converts the index back to a segment and a
 * position within it for onSegment(). Both must use the same resolution_, or lengths and segments
 * no longer match.
 */
#include "engine/tween/tween_path.h"

#include <algorithm>

namespace gr {

// A straight segment is already even, so one sample measures it exactly.
TweenPath::TweenPath(std::vector<glm::vec3> points, PathType type, int resolution)
    : points_(std::move(points)), type_(type), resolution_(type == PathType::Linear ? 1 : std::max(1, resolution)) {
  if (points_.size() < 2) return;
  const size_t segments = points_.size() - 1;
  lengths_.reserve(segments * resolution_ + 1);
  lengths_.push_back(0.0f);
  glm::vec3 previous = points_.front();
  for (size_t s = 0; s < segments; ++s) {
    for (int k = 1; k <= resolution_; ++k) {
      const glm::vec3 p = onSegment(s, float(k) / resolution_);
      lengths_.push_back(lengths_.back() + glm::length(p - previous));
      previous = p;
    }
  }
}

glm::vec3 TweenPath::control(std::ptrdiff_t i) const {
  const auto n = static_cast<std::ptrdiff_t>(points_.size());
  // Mirrors the neighbour through the end point: with points 0 and 2, the one before the start is
  // -2. Needs two points.
  if (i < 0) return 2.0f * points_[0] - points_[1];
  if (i >= n) return 2.0f * points_[n - 1] - points_[n - 2];
  return points_[i];
}

glm::vec3 TweenPath::onSegment(size_t segment, float u) const {
  const auto i = static_cast<std::ptrdiff_t>(segment);
  if (type_ == PathType::Linear) return points_[segment] + (points_[segment + 1] - points_[segment]) * u;
  const glm::vec3 p0 = control(i - 1), p1 = control(i), p2 = control(i + 1), p3 = control(i + 2);
  const float u2 = u * u, u3 = u2 * u;
  return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

glm::vec3 TweenPath::at(float fraction) const {
  if (points_.empty()) return glm::vec3(0.0f);
  // The negated test also sends a NaN fraction to the start.
  if (points_.size() == 1 || !(fraction > 0.0f)) return points_.front();
  if (fraction >= 1.0f || length() <= 0.0f) return points_.back();
  const float wanted = fraction * length();
  // First sample at or past the wanted length; the walk goes on from the sample before it.
  const auto it = std::lower_bound(lengths_.begin(), lengths_.end(), wanted);
  const size_t sample = std::max<size_t>(1, static_cast<size_t>(it - lengths_.begin()));
  const float a = lengths_[sample - 1], b = lengths_[sample];
  const float within = b > a ? (wanted - a) / (b - a) : 1.0f;
  // With resolution_ 10 and sample 14, 13 / 10 gives segment 1, and halfway between samples u is
  // (3 + 0.5) / 10 = 0.35.
  const size_t segment = (sample - 1) / resolution_;
  const float u = (float((sample - 1) % resolution_) + within) / resolution_;
  if (segment >= points_.size() - 1) return points_.back();
  return onSegment(segment, u);
}

}  // namespace gr
