#pragma once
// DrawLineToPosition: the floor guide line along a walking path (the tutorial's and the
// dates' "go there" line). One per scene, published in Instance.
// - DrawLine(points) needs 2 or more points and a LineRenderer on this node; otherwise it does
//   nothing. The points are laid on the floor (height 0.02) and the line's texture is tiled
//   (trunc(L + 1) * 20, 1) times, L being the summed length of the segments, so the pattern
//   keeps its size on any path.
// - While drawn, the line stays white and its opacity pulses 0..1 at one unit per second,
//   rising first from each fresh draw.
// - HideLineRenderer() removes every point.
// - mainTextureScale is kept here: LineRenderer has no texture yet (see README.md here).
// Scene-file fields: none (the LineRenderer on the same node is the line).
#include <glm/glm.hpp>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"

namespace gr {
class LineRenderer;
namespace automation {
class Registry;
}
}  // namespace gr

class DrawLineToPosition : public gr::Behaviour {
 public:
  static inline DrawLineToPosition* Instance = nullptr;
  static constexpr float kHeight = 0.02f;

  glm::vec2 mainTextureScale{1.0f, 1.0f};
  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define DRAWLINETOPOSITION_FIELDS(X)              \
  X(float, alpha, 0.0f) /* the pulsing opacity */ \
  X(bool, rising, true)
  DRAWLINETOPOSITION_FIELDS(GR_DECLARE_FIELD)

  void DrawLine(std::vector<glm::vec3> points);
  void HideLineRenderer();
  // Summed length of the segments.
  static float pathLength(const std::vector<glm::vec3>& points);
  gr::LineRenderer* line() const;

  void awake() override;
  void update() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void applyColor();
};
