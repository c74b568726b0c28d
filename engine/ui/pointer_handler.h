#pragma once
// PointerHandler: a UI component that takes pointer events from the EventSystem.
// - A press goes to the first handler at or above the hit node with handlesPress(); a drag to the
//   first with handlesDrag(). They may differ: a button inside a scroll view presses the
//   button and drags the view; once the view starts dragging the button gets its up and no click.
// - A drag starts when the pointer moved dragThreshold screen pixels from the press, or at the
//   first move for handlers with usesDragThreshold() false (sliders).
// - A click is an up over the same press handler, with no drag taken by another handler.
#include <glm/glm.hpp>
#include <memory>

namespace gr {

class Node;

struct PointerEvent {
  int touchId = 0;
  glm::vec2 position{0.0f};       // screen pixels, y up
  glm::vec2 delta{0.0f};          // since this pointer's previous event
  glm::vec2 pressPosition{0.0f};  // where it went down
  Node* hit = nullptr;            // the raycast target under the pointer now
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool handlesPress() const { return false; }
  virtual bool handlesDrag() const { return false; }
  virtual bool usesDragThreshold() const { return true; }
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onPointerClick(const PointerEvent&) {}
  // The pressed pointer moved off (false) or back over (true) this handler.
  virtual void onPressHover(bool /*inside*/) {}
  virtual void onBeginDrag(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent&) {}
  virtual void onEndDrag(const PointerEvent&) {}

  // Expires with the handler: the EventSystem keeps pointers to handlers across frames and must
  // not call one whose node was destroyed meanwhile.
  std::weak_ptr<void> lifeToken() const { return token_; }

 private:
  std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

}  // namespace gr
