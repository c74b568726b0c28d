#pragma once
// Selectable: what buttons, toggles, sliders and scroll bars share: the interactable flag, the
// pressed state and the press feedback the painter shows on `targetGraphic`.
// - isInteractable(): own flag, every CanvasGroup above, and the node active.
// - A non-interactable selectable still swallows the pointer (it is a raycast target) but
//   neither presses nor acts.
// - tint() is the colour multiplier for the target graphic (ColorTint); feedbackScale() the
//   scale about the pivot while pressed (Scale).
// Scene-file fields (every selectable): "interactable", "targetGraphic" (path; default: the
// Graphic on this node), "transition" ("None", "ColorTint", "Scale"), "pressedColor",
// "disabledColor", "pressedScale".
#include <glm/glm.hpp>

#include "engine/scene/component.h"
#include "engine/ui/node_link.h"
#include "engine/ui/pointer_handler.h"

namespace gr {

class Graphic;
class UiJson;

enum class SelectableTransition { None, ColorTint, Scale };

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  NodeLink targetGraphic;
  SelectableTransition transition = SelectableTransition::ColorTint;
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float pressedScale = 0.92f;

  bool isInteractable() const;
  bool pressed() const { return down_ && inside_; }
  Graphic* graphic() const;
  glm::vec4 tint() const;
  float feedbackScale() const;

  bool handlesPress() const override { return true; }
  void onPointerDown(const PointerEvent& e) override;
  void onPointerUp(const PointerEvent& e) override;
  void onPressHover(bool inside) override { inside_ = inside; }

 protected:
  void readSelectable(UiJson& in);

 private:
  bool down_ = false;
  bool inside_ = false;
};

}  // namespace gr
