/*
 * Turns the interactable state and the press flags into a colour and a scale for drawing. Pointer
 * down sets down_, hovering changes only inside_, and the press shows while both are true, so
 * sliding off and back on restores it.
 */
#include "engine/ui/selectable.h"

#include "engine/scene/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_json.h"

namespace gr {

bool Selectable::isInteractable() const {
  return interactable && node().activeInHierarchy() && groupsAllowInteraction(node());
}

Graphic* Selectable::graphic() const {
  if (Node* n = targetGraphic.get(node())) return n->getComponent<Graphic>();
  // A path that resolves to nothing gives no graphic, rather than falling back to the one on this
  // node.
  return targetGraphic.path().empty() ? node().getComponent<Graphic>() : nullptr;
}

glm::vec4 Selectable::tint() const {
  if (transition != SelectableTransition::ColorTint) return glm::vec4(1.0f);
  // Tested before the press, so a control disabled while held shows disabledColor.
  if (!isInteractable()) return disabledColor;
  return pressed() ? pressedColor : glm::vec4(1.0f);
}

float Selectable::feedbackScale() const {
  return transition == SelectableTransition::Scale && pressed() ? pressedScale : 1.0f;
}

void Selectable::onPointerDown(const PointerEvent&) {
  // A press that begins while not interactable stays unpressed, even if the control is enabled
  // before the release.
  down_ = isInteractable();
  inside_ = down_;
}

void Selectable::onPointerUp(const PointerEvent&) {
  down_ = false;
  inside_ = false;
}

void Selectable::readSelectable(UiJson& in) {
  in.read("interactable", interactable);
  in.read("targetGraphic", targetGraphic);
  in.readEnum("transition", transition,
              {{"None", SelectableTransition::None},
               {"ColorTint", SelectableTransition::ColorTint},
               {"Scale", SelectableTransition::Scale}});
  in.readColor("pressedColor", pressedColor);
  in.readColor("disabledColor", disabledColor);
  in.read("pressedScale", pressedScale);
}

}  // namespace gr
