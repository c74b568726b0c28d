/*
 * Draws a guide line through the LineRenderer on the same node and pulses its opacity. The
 * renderer's own point list is the only record of whether a line is up: DrawLine fills it,
 * HideLineRenderer empties it, and update does nothing below two points. The opacity is kept in
 * alpha and reaches the renderer through applyColor.
 */
#include "game/widgets/DrawLineToPosition.h"

#include <algorithm>
#include <cmath>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/time.h"
#include "engine/render/line_renderer.h"

gr::LineRenderer* DrawLineToPosition::line() const { return node().getComponent<gr::LineRenderer>(); }

float DrawLineToPosition::pathLength(const std::vector<glm::vec3>& points) {
  float sum = 0.0f;
  for (size_t i = 1; i < points.size(); ++i) sum += glm::length(points[i] - points[i - 1]);
  return sum;
}

void DrawLineToPosition::DrawLine(std::vector<glm::vec3> points) {
  gr::LineRenderer* l = line();
  if (points.size() < 2 || !l) return;
  for (glm::vec3& p : points) p.y = kHeight;
  // Measured after the flattening, so height differences add no length, and before the points are
  // moved away below. A length of 3.4 gives trunc(4.4) * 20 = 80 tiles.
  mainTextureScale = {std::trunc(pathLength(points) + 1.0f) * 20.0f, 1.0f};
  // Tested before the new points go in: redrawing a line that is already up keeps its pulse going,
  // and only a fresh one starts from 0.
  if (l->points.size() < 2) {
    alpha = 0.0f;
    rising = true;
  }
  l->setPoints(std::move(points));
  applyColor();
}

void DrawLineToPosition::HideLineRenderer() {
  if (gr::LineRenderer* l = line()) l->points.clear();
}

void DrawLineToPosition::applyColor() {
  if (gr::LineRenderer* l = line()) l->color = l->endColor = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
}

void DrawLineToPosition::update() {
  gr::LineRenderer* l = line();
  if (!l || l->points.size() < 2) return;
  alpha += (rising ? 1.0f : -1.0f) * time().deltaTime;
  if (alpha >= 1.0f) {
    alpha = 2.0f - alpha;  // bounce, so the pulse keeps its rate at any frame length
    rising = false;
  } else if (alpha <= 0.0f) {
    alpha = -alpha;
    rising = true;
  }
  // A very long frame can bounce past the other end: 0.9 + 2.5 = 3.4 bounces to -1.4, which
  // becomes 0 here.
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  applyColor();
}

void DrawLineToPosition::awake() {
  if (!Instance) Instance = this;
  applyColor();
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void DrawLineToPosition::onDestroy() {
  // A second instance never took the slot, so its end must not clear it.
  if (Instance == this) Instance = nullptr;
}

void DrawLineToPosition::registerAutomation(gr::automation::Registry& registry) {
  using D = DrawLineToPosition;
  auto c = registry.controller("DrawLineToPosition", &D::Instance);
  GR_REGISTER_FIELDS(c, DRAWLINETOPOSITION_FIELDS);
  c.field("mainTextureScale", [](D& d) { return std::vector<float>{d.mainTextureScale.x, d.mainTextureScale.y}; });
  c.field("pointCount", [](D& d) { return d.line() ? static_cast<int>(d.line()->points.size()) : 0; });
  c.method("DrawLine", [](D& d, std::vector<std::vector<float>> points) {
    std::vector<glm::vec3> out;
    // Missing coordinates count as 0, so {1} becomes (1, 0, 0); DrawLine then replaces the height
    // anyway.
    for (const auto& p : points)
      out.emplace_back(p.size() > 0 ? p[0] : 0.0f, p.size() > 1 ? p[1] : 0.0f, p.size() > 2 ? p[2] : 0.0f);
    d.DrawLine(std::move(out));
  });
  c.method("HideLineRenderer", &D::HideLineRenderer);
}
