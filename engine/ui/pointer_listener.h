#pragma once
// PointerListener: plain callbacks for pointer events on a node (a pickup to tap, the joystick
// area's press/release, a drag-to-shoot ball). It takes presses; it takes drags once a drag
// callback is set. Needs a raycast target on its node or below. No scene-file fields.
#include <functional>

#include "engine/scene/component.h"
#include "engine/ui/pointer_handler.h"

namespace gr {

class PointerListener : public Component, public PointerHandler {
 public:
  using Callback = std::function<void(const PointerEvent&)>;
  Callback onDown, onUp, onClick, onBeginDragging, onDragging, onEndDragging;

  bool handlesPress() const override { return true; }
  bool handlesDrag() const override { return onBeginDragging || onDragging || onEndDragging; }
  void onPointerDown(const PointerEvent& e) override { call(onDown, e); }
  void onPointerUp(const PointerEvent& e) override { call(onUp, e); }
  void onPointerClick(const PointerEvent& e) override { call(onClick, e); }
  void onBeginDrag(const PointerEvent& e) override { call(onBeginDragging, e); }
  void onDrag(const PointerEvent& e) override { call(onDragging, e); }
  void onEndDrag(const PointerEvent& e) override { call(onEndDragging, e); }

 private:
  static void call(const Callback& fn, const PointerEvent& e) {
    if (fn) fn(e);
  }
};

}  // namespace gr
