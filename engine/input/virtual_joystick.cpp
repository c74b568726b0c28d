/*
 * Captures one game touch and turns its distance from the base into a stick vector, then adds
 * keyboard and gamepad input. processInput does this once per call and stores the clamped sum,
 * which value() returns unless an override is set. Being registered with the EventSystem doubles
 * as the enabled state: onEnable sets the pointer, onDisable clears it, and value() is zero
 * without it.
 */
#include "engine/input/virtual_joystick.h"

#include <algorithm>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_json.h"
#include "engine/ui/ui_layout.h"

namespace gr {

namespace {
// Shortens vectors longer than 1 and leaves shorter ones alone: (1, 1) becomes about (0.71, 0.71).
// A zero vector is never divided.
glm::vec2 clampLength(glm::vec2 v) {
  const float len = glm::length(v);
  return len > 1.0f ? v / len : v;
}
}  // namespace

VirtualJoystick::~VirtualJoystick() {
  if (registeredWith_) registeredWith_->unregisterJoystick(this);
}

glm::vec2 VirtualJoystick::value() const {
  // This check comes before the override, so a disabled stick reads zero while a stored override
  // survives until it is enabled again.
  if (!registeredWith_) return glm::vec2(0.0f);
  return hasOverride_ ? override_ : value_;
}

glm::vec2 VirtualJoystick::direction() const {
  const glm::vec2 v = value();
  const float len = glm::length(v);
  return len > 1e-5f ? v / len : glm::vec2(0.0f);
}

void VirtualJoystick::setOverride(glm::vec2 v) {
  v = clampLength(glm::clamp(v, glm::vec2(-1.0f), glm::vec2(1.0f)));
  hasOverride_ = v != glm::vec2(0.0f);
  override_ = v;
}

void VirtualJoystick::moveBaseTo(glm::vec2 screenPoint) {
  // Recorded even when there is no background node, because touchVector measures from this point.
  baseScreen_ = screenPoint;
  if (Node* bg = background.get(node())) placePivotAt(*bg, screenPoint);
}

void VirtualJoystick::showHandle(glm::vec2 v) {
  Node* h = handle.get(node());
  // Written only when it moves, so a resting stick never marks the layout stale.
  if (h && (!h->rect || h->rect->anchoredPosition != v * radius)) h->rectTransform().anchoredPosition = v * radius;
}

void VirtualJoystick::release(glm::vec2 at, bool notify) {
  if (touchId_ < 0) return;
  // Cleared before onRelease runs, so handlers see pressed() as false and a nested release returns
  // at once.
  touchId_ = -1;
  showHandle(glm::vec2(0.0f));
  if (hideOnRelease)
    if (Node* bg = background.get(node())) bg->setActive(false);
  if (notify) onRelease.invoke(at);
}

glm::vec2 VirtualJoystick::touchVector(const Input& input) {
  if (touchId_ >= 0) {
    const Touch* t = nullptr;
    for (const Touch& x : input.frameTouches())
      if (x.id == touchId_) t = &x;
    if (!t || isTouchEnd(t->phase)) {
      // A touch that vanished without showing its end has no last position, so the base point is
      // reported instead.
      release(t ? t->position : baseScreen_, true);
      return glm::vec2(0.0f);
    }
    // The radius is in reference pixels but touches are in screen pixels. With radius 100 and
    // canvas scale 2 the reach is 200, so a finger 100 pixels to the right gives (0.5, 0).
    const float reach = radius * canvasScaleOf(node());
    glm::vec2 v = reach > 0.0f ? clampLength((t->position - baseScreen_) / reach) : glm::vec2(0.0f);
    if (glm::length(v) <= deadZone) v = glm::vec2(0.0f);
    return v;
  }
  // The area is worked out only when a touch began: most frames have none.
  const auto& touches = input.frameTouches();
  if (std::none_of(touches.begin(), touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; }))
    return glm::vec2(0.0f);
  const Node* areaNode = area.get(node());
  const UiRect zone = screenRectOf(areaNode ? *areaNode : node());
  for (const Touch& t : touches) {
    if (t.phase != TouchPhase::Began || !zone.contains(t.position)) continue;
    // Capture and base position are set before onPress, so handlers can read both. The vector
    // stays zero this frame, as the finger is exactly on the base.
    touchId_ = t.id;
    if (Node* bg = background.get(node())) bg->setActive(true);
    moveBaseTo(t.position);
    onPress.invoke(t.position);
    break;
  }
  return glm::vec2(0.0f);
}

glm::vec2 VirtualJoystick::keyboardVector(const Input& in) const {
  // Opposite keys cancel out, and two keys for the same direction count once.
  auto held = [&](Key a, Key b) { return in.getKey(a) || in.getKey(b) ? 1.0f : 0.0f; };
  const glm::vec2 v{held(Key::D, Key::Right) - held(Key::A, Key::Left),
                    held(Key::W, Key::Up) - held(Key::S, Key::Down)};
  return clampLength(v);
}

void VirtualJoystick::processInput(Input& input) {
  const glm::vec2 fromTouch = touchVector(input);
  // The handle follows the touch alone; keyboard and gamepad change the value without moving it.
  showHandle(fromTouch);
  glm::vec2 sum = fromTouch;
  if (keyboard) sum += keyboardVector(input);
  if (gamepad && input.gamepadConnected()) {
    const glm::vec2 stick = clampLength(input.leftStick());
    if (glm::length(stick) > deadZone) sum += stick;
  }
  value_ = clampLength(sum);
}

void VirtualJoystick::awake() {
  std::vector<Graphic*> own;
  node().getComponentsInChildren<Graphic>(own, true);
  // A touch that hits a raycast target goes to the UI and never appears in frameTouches(), so the
  // stick's own images would block its capture.
  for (Graphic* g : own) g->raycastTarget = false;
}

void VirtualJoystick::onEnable() {
  registeredWith_ = &engine().ui();
  registeredWith_->registerJoystick(this);
  if (hideOnRelease && touchId_ < 0)
    if (Node* bg = background.get(node())) bg->setActive(false);
}

void VirtualJoystick::onDisable() {
  // Releases without notifying: the finger did not lift, so onRelease stays silent. Clearing the
  // pointer last keeps the destructor from unregistering a second time.
  release(baseScreen_, false);
  value_ = glm::vec2(0.0f);
  if (registeredWith_) registeredWith_->unregisterJoystick(this);
  registeredWith_ = nullptr;
}

void VirtualJoystick::deserialize(const nlohmann::json& data) {
  UiJson in(data);
  in.read("radius", radius);
  in.read("deadZone", deadZone);
  in.read("hideOnRelease", hideOnRelease);
  in.read("keyboard", keyboard);
  in.read("gamepad", gamepad);
  in.read("area", area);
  in.read("background", background);
  in.read("handle", handle);
  in.finish();
}

}  // namespace gr
