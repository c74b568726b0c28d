/*
 * Moves a node towards a target's position plus an offset in each late update and can turn it to
 * face the target; snap() and lateUpdate() differ in the blend they hand to place().
 */
#include "engine/render/camera_follow.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/render/field_reader.h"

namespace gr {

void CameraFollow::start() {
  if (!target && !targetPath.empty()) target = bind(targetPath);
  snap();
}

void CameraFollow::snap() { place(1.0f); }

void CameraFollow::lateUpdate() {
  const float dt = time().deltaTime;
  // Smoothing 6 at 1/60 s gives 1 - exp(-0.1), so about 0.095 of the remaining gap is closed.
  place(smoothing <= 0.0f ? 1.0f : 1.0f - std::exp(-smoothing * dt));
}

void CameraFollow::place(float blend) {
  if (!target || target->destroyed()) return;
  const glm::vec3 goal = target->position() + offset;
  node().setPosition(glm::mix(node().position(), goal, blend));
  if (lookAt) node().lookAt(target->position() + lookOffset);
}

void CameraFollow::deserialize(const nlohmann::json& data) {
  FieldReader r(data);
  targetPath = r.text("target", targetPath);
  offset = r.vec3("offset", offset);
  lookOffset = r.vec3("lookOffset", lookOffset);
  smoothing = r.number("smoothing", smoothing);
  lookAt = r.flag("lookAt", lookAt);
  r.finish();
}

}  // namespace gr
