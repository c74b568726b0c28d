#pragma once
// VirtualJoystick: the floating on-screen stick (the game's "joymove"). A Behaviour on a UI node.
// - A game touch (one no UI took) that begins inside the activation area places the base
//   there and shows it; the handle follows the finger up to `radius` reference pixels; on
//   release the base hides again (hideOnRelease) and the value returns to zero.
// - value(): the stick vector, length 0..1; below deadZone the touch counts as zero (not
//   rescaled above it). The keyboard (WASD, arrows) and the gamepad's left stick add to it,
//   and the sum is clamped to length 1, so every device moves the character the same way.
// - setOverride (automation "joystick" x y in -1..1) replaces everything until cleared;
//   an override of (0, 0) clears it.
// - Updated once per frame at step 1 (EventSystem), before fixed steps and updates read it;
//   zero while the behaviour is disabled or its node inactive.
// - Its own images never take pointer hits: awake turns raycastTarget off below the node.
// Scene-file fields: "radius", "deadZone", "hideOnRelease", "keyboard", "gamepad", "area"
// (path of the activation area; default: this node), "background" (default "Background"),
// "handle" (default "Background/Handle").
#include <glm/glm.hpp>

#include "engine/scene/behaviour.h"
#include "engine/ui/node_link.h"
#include "engine/ui/ui_event.h"

namespace gr {

class Input;
class EventSystem;

class VirtualJoystick : public Behaviour {
 public:
  ~VirtualJoystick() override;

  float radius = 100.0f;
  float deadZone = 0.1f;
  bool hideOnRelease = true;
  bool keyboard = true;
  bool gamepad = true;
  NodeLink area;
  NodeLink background{"Background"};
  NodeLink handle{"Background/Handle"};
  // The captured touch began / ended (screen pixels): the game times its jump with these.
  UiEvent<glm::vec2> onPress;
  UiEvent<glm::vec2> onRelease;

  glm::vec2 value() const;
  glm::vec2 direction() const;  // normalized, or zero
  float magnitude() const { return glm::length(value()); }
  float horizontal() const { return value().x; }
  float vertical() const { return value().y; }
  bool pressed() const { return touchId_ >= 0; }
  int touchId() const { return touchId_; }

  void setOverride(glm::vec2 v);
  void clearOverride() { hasOverride_ = false; }
  bool hasOverride() const { return hasOverride_; }

  // Puts the base's pivot at a screen point (the game re-anchors or parks it off screen).
  void moveBaseTo(glm::vec2 screenPoint);
  glm::vec2 basePosition() const { return baseScreen_; }

  // Step 1 of the frame (EventSystem::processInput).
  void processInput(Input& input);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void deserialize(const nlohmann::json& data) override;

 private:
  void release(glm::vec2 at, bool notify);
  glm::vec2 touchVector(const Input& input);
  glm::vec2 keyboardVector(const Input& input) const;
  void showHandle(glm::vec2 v);

  EventSystem* registeredWith_ = nullptr;
  int touchId_ = -1;
  glm::vec2 baseScreen_{0.0f};
  glm::vec2 value_{0.0f};
  glm::vec2 override_{0.0f};
  bool hasOverride_ = false;
};

}  // namespace gr
