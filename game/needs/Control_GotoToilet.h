#pragma once
// Control_GotoToilet: the toilet building's panel ("TapGoToToilet" under the HUD's "Panels")
// and the building's double door. Published in Instant once the panel has been shown.
// - Shown (the entrance zone opens it): the choice row `Node_button_` shows. Only the toilet
//   choice is built; the pool and baseball choices, the race invitation and its result panels
//   come with their games, so the panel has no button for them.
// - gotoToilet(): the visit. The panel hides, the doors open inward and the character walks in
//   (CharacterScript::gotoToilet); 5 s after the press the meter is full, the doors open
//   outward and the character is back in front of the building. The visit count rises at the
//   press. A visit cannot be interrupted.
// - BackHome(): leaves without a visit (nothing refilled) and returns the character.
// - openDoorGoToIn() / openDoorGoToOut(): four turns per leaf, both closed again after 6.5 s;
//   a running door tween is stopped first.
// Scene-file fields: "DoorLeft", "DoorRight" (names of the two leaves in the scene; a missing
//   leaf is skipped, logged once).
// Binds (relative to its node): "Box/Node_button_" with the Button "Box/Node_button_/gotoToilet",
//   "Box/btn_back" with the Button "Box/btn_back/BackHome".
#include <string>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"

namespace gr::automation {
class Registry;
}

class Control_GotoToilet : public gr::Behaviour {
 public:
  static inline Control_GotoToilet* Instant = nullptr;

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define CONTROL_GOTOTOILET_FIELDS(X)                                                       \
  X(std::string, doorLeftName, "DoorLeft")                                                 \
  X(std::string, doorRightName, "DoorRight")                                               \
  X(int, type_swim_olympia, 0) /* the race's swimming style, drawn when the race starts */ \
  X(int, coin_win, 0)          /* the race prize */                                        \
  X(int, doorsMoving, 0)       /* door leaves whose turns are still running */
  CONTROL_GOTOTOILET_FIELDS(GR_DECLARE_FIELD)

  gr::Node* DoorLeft = nullptr;
  gr::Node* DoorRight = nullptr;
  gr::Node* Node_button_ = nullptr;
  gr::Node* btn_back = nullptr;

  // The door table: the leaves' yaw at the end of each step, its length and the wait before it.
  struct DoorStep {
    float left, right, seconds, delay;
  };
  static constexpr DoorStep kDoorIn[4] = {
      {-90.0f, 90.0f, 1.5f, 0.0f}, {15.0f, -15.0f, 1.5f, 2.0f}, {-15.0f, 15.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.5f, 0.0f}};
  static constexpr DoorStep kDoorOut[4] = {
      {90.0f, -90.0f, 1.5f, 0.0f}, {-15.0f, 15.0f, 1.5f, 2.0f}, {15.0f, -15.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.5f, 0.0f}};

  void gotoToilet();
  void BackHome();
  void openDoorGoToIn();
  void openDoorGoToOut();

  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void onEnable() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void openDoors(const DoorStep (&steps)[4]);
  void turnLeaf(gr::Node& leaf, const DoorStep (&steps)[4], int step, bool left);
  gr::Node* findLeaf(const std::string& name);
};
