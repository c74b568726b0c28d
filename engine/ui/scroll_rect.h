#pragma once
// ScrollRect: drags its `content` node inside `viewport` (default: its own node), clamped so the
// content never uncovers the viewport. Content smaller than the viewport stays where its pivot
// puts it (a top-pivoted list sits at the top).
// - normalizedPosition: 0..1 per axis; x 0 = left edge shown, y 1 = top edge shown; on an
//   axis where the content fits, the content's pivot (a top-pivoted list reads 1).
// - Linked scroll bars follow the view (size = visible part, value = position).
// - No inertia and no elastic overscroll: the content stops where the finger leaves it.
// Scene-file fields: "content", "viewport", "horizontalScrollbar", "verticalScrollbar" (paths),
// "horizontal", "vertical" (default both true).
#include "engine/scene/component.h"
#include "engine/ui/node_link.h"
#include "engine/ui/pointer_handler.h"
#include "engine/ui/ui_event.h"
#include "engine/ui/ui_rect.h"

namespace gr {

class ScrollRect : public Component, public PointerHandler {
 public:
  NodeLink content;
  NodeLink viewport;
  NodeLink horizontalScrollbar;
  NodeLink verticalScrollbar;
  bool horizontal = true;
  bool vertical = true;
  UiEvent<glm::vec2> onValueChanged;

  glm::vec2 normalizedPosition() const;
  void setNormalizedPosition(glm::vec2 p);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }
  void setVerticalNormalizedPosition(float y) { setNormalizedPosition({normalizedPosition().x, y}); }
  // Pulls the content back inside the limits (after its size changed, for example).
  void clampContent();

  bool handlesDrag() const override { return true; }
  void onBeginDrag(const PointerEvent& e) override;
  void onDrag(const PointerEvent& e) override;
  void deserialize(const nlohmann::json& data) override;

 private:
  struct Bounds {
    UiRect view;     // in the content's parent space
    UiRect content;  // same space, grown to at least the view's size around the content pivot
  };
  bool bounds(Bounds& out) const;
  glm::vec2 clampOffset(const Bounds& b) const;
  void moved();

  glm::vec2 dragStartContent_{0.0f};
  glm::vec2 dragStartPointer_{0.0f};
  bool dragging_ = false;
};

}  // namespace gr
