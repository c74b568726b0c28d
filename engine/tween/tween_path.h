#pragma once
// TweenPath: the curve a path tween follows, walked at constant speed.
// - Linear joins the points with straight lines; CatmullRom draws a smooth curve through every
//   point (the ends are mirrored, so the curve starts and ends heading along the end segments).
// - `resolution` is the number of samples per segment used to measure the curve; the walk is
//   exact at every point, in between it is as even as the samples allow.
#include <cstddef>
#include <glm/glm.hpp>
#include <vector>

namespace gr {

enum class PathType { Linear, CatmullRom };

class TweenPath {
 public:
  TweenPath() = default;
  TweenPath(std::vector<glm::vec3> points, PathType type, int resolution = 10);

  // The point `fraction` (clamped to 0..1) of the way along the path, by length.
  glm::vec3 at(float fraction) const;
  float length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
  const std::vector<glm::vec3>& points() const { return points_; }
  bool empty() const { return points_.empty(); }

 private:
  glm::vec3 onSegment(size_t segment, float u) const;
  glm::vec3 control(std::ptrdiff_t i) const;

  std::vector<glm::vec3> points_;
  PathType type_ = PathType::Linear;
  int resolution_ = 1;
  std::vector<float> lengths_;  // length from the start to each sample
};

}  // namespace gr
