#pragma once
// Canvas: the root of a UI tree. Its node fills the screen; every UI node below is laid out in
// reference pixels (1920x1080 by default) and scaled to the screen.
// - Scale modes as in most engines: MatchWidthOrHeight blends the width and height ratios
//   logarithmically by `match` (0 width, 1 height); Expand takes the smaller ratio (the whole
//   reference area stays visible), Shrink the larger; ConstantPixelSize uses `scaleFactor`.
// - Canvases draw in ascending sortOrder (ties: scene order); hit-testing goes the other way.
// - A Canvas below another Canvas is an ordinary node of the outer one.
// Scene-file fields: "referenceResolution" [w, h], "scaleMode" ("MatchWidthOrHeight",
// "ConstantPixelSize", "Expand", "Shrink"), "match" 0..1, "scaleFactor", "sortOrder".
#include <glm/glm.hpp>

#include "engine/scene/component.h"

namespace gr {

class EventSystem;

enum class CanvasScaleMode { MatchWidthOrHeight, ConstantPixelSize, Expand, Shrink };

class Canvas : public Component {
 public:
  ~Canvas() override;

  glm::vec2 referenceResolution{1920.0f, 1080.0f};
  CanvasScaleMode scaleMode = CanvasScaleMode::MatchWidthOrHeight;
  float match = 0.5f;
  float scaleFactor = 1.0f;  // ConstantPixelSize only
  int sortOrder = 0;

  // Screen pixels per reference pixel for a screen of `screen` pixels.
  float scaleFor(glm::vec2 screen) const;
  // The canvas area in reference pixels (its node's rect).
  glm::vec2 sizeFor(glm::vec2 screen) const { return screen / scaleFor(screen); }

  void deserialize(const nlohmann::json& data) override;
  void onAttach() override;
  void onDetach() override;

 private:
  EventSystem* registeredWith_ = nullptr;
};

}  // namespace gr
