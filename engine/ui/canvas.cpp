/*
 * Turns a screen size into a canvas scale and keeps the canvas listed with the engine's
 * EventSystem while attached. onAttach stores the system it registered with, and that pointer
 * guards against registering twice. Detaching or destruction uses it to unregister, so no dangling
 * canvas stays listed.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_json.h"

namespace gr {

Canvas::~Canvas() {
  if (registeredWith_) registeredWith_->unregisterCanvas(this);
}

float Canvas::scaleFor(glm::vec2 screen) const {
  const glm::vec2 ref = glm::max(referenceResolution, glm::vec2(1.0f));
  const glm::vec2 ratio = glm::max(screen, glm::vec2(1.0f)) / ref;
  float s = 1.0f;
  switch (scaleMode) {
    case CanvasScaleMode::MatchWidthOrHeight: {
      const float m = std::clamp(match, 0.0f, 1.0f);
      // Averaging logarithms treats doubling and halving alike: ratios 2 and 0.5 at match 0.5 give
      // 1, where a plain average gives 1.25.
      s = std::exp2(std::log2(ratio.x) * (1.0f - m) + std::log2(ratio.y) * m);
      break;
    }
    case CanvasScaleMode::ConstantPixelSize: s = scaleFactor; break;
    case CanvasScaleMode::Expand: s = std::min(ratio.x, ratio.y); break;
    case CanvasScaleMode::Shrink: s = std::max(ratio.x, ratio.y); break;
  }
  // Callers divide by the scale, so zero, negative or NaN results fall back to 1.
  return s > 1e-6f ? s : 1.0f;
}

void Canvas::deserialize(const nlohmann::json& data) {
  UiJson in(data);
  in.read("referenceResolution", referenceResolution);
  in.readEnum("scaleMode", scaleMode,
              {{"MatchWidthOrHeight", CanvasScaleMode::MatchWidthOrHeight},
               {"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
               {"Expand", CanvasScaleMode::Expand},
               {"Shrink", CanvasScaleMode::Shrink}});
  in.read("match", match);
  in.read("scaleFactor", scaleFactor);
  in.read("sortOrder", sortOrder);
  in.finish();
}

void Canvas::onAttach() {
  if (registeredWith_) return;
  registeredWith_ = &engine().ui();
  registeredWith_->registerCanvas(this);
}

void Canvas::onDetach() {
  if (!registeredWith_) return;
  registeredWith_->unregisterCanvas(this);
  registeredWith_ = nullptr;
}

}  // namespace gr
