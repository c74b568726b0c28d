/*
 * Aims the node first and its line second, looking the target up again on each late update.
 */
#include "game/widgets/LookAtThis.h"

#include <glm/glm.hpp>

#include "engine/render/line_renderer.h"
#include "engine/ui/ui_json.h"

void LookAtThis::deserialize(const nlohmann::json& data) {
  gr::UiJson in(data);
  in.read("target", target);
  in.finish();
}

void LookAtThis::lateUpdate() {
  gr::Node* t = target.get(node());
  if (!t) return;
  const glm::vec3 at = t->position();
  // At the same spot there is no direction to face, so the rotation stays.
  if (glm::length(at - node().position()) > 1e-5f) node().lookAt(at);
  auto* line = node().getComponent<gr::LineRenderer>();
  if (!line) return;
  if (line->points.size() < 2) line->points.resize(2, glm::vec3(0.0f));
  // A local-space point needs the matrix as it is after lookAt; the old rotation would put it off
  // target.
  line->points[1] = line->worldSpace ? at : glm::vec3(glm::inverse(node().worldMatrix()) * glm::vec4(at, 1.0f));
}
