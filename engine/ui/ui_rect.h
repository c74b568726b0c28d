#pragma once
// UiRect: an axis-aligned rectangle, y up, origin bottom-left (reference or screen pixels).
#include <algorithm>
#include <glm/glm.hpp>

namespace gr {

struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  // Edges count as inside, so a rect's corners hit it.
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  UiRect intersect(const UiRect& o) const {
    const glm::vec2 lo = glm::max(min, o.min);
    const glm::vec2 hi = glm::min(max(), o.max());
    return {lo, glm::max(hi - lo, glm::vec2(0.0f))};
  }
  bool operator==(const UiRect&) const = default;
};

}  // namespace gr
