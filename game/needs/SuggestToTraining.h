#pragma once
// SuggestToTraining: the floor guide. A line on the floor (DrawLineToPosition) along the walking
// path from the character to its target: a training station, the food counter when hungry, the
// toilet when the toilet meter is empty. Published in Instants.
// - Every 0.5 s of play while the guide is on and the character can move, gotoPos() redraws
//   the path. Within 0.5 of the target (outside the tutorial) the guide goes off, the line
//   hides and 1 s later it picks its next target. While an activity holds the character (it
//   cannot move) the line is hidden; it comes back at the first redraw after.
// - Re-aim (reAimAfter): food if hungry, else the toilet if its meter is empty, else a random
//   training target; the guide goes on.
// - suggestPosFoodOrToilet(): what the need meters ask for every frame while a need is empty.
//   It re-aims only when the guide does not already point where the need says, so the
//   frame-by-frame request never keeps the guide switched off.
// - A need target whose need is gone (the toilet visited) is left for a training target at the
//   next redraw.
// Scene-file fields (node names, looked up in the scene): "list_target" (array), "target_toilet",
//   "target_food", "target_Npc_slap". A NavAgent on this node computes the paths.
#include <string>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"

namespace gr {
class NavAgent;
namespace automation {
class Registry;
}
}  // namespace gr

class SuggestToTraining : public gr::Behaviour {
 public:
  static inline SuggestToTraining* Instants = nullptr;

  static constexpr float kRedrawSeconds = 0.5f;
  static constexpr float kArrivedDistance = 0.5f;

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
  // Targets are node names, found in the scene at each use: a node taken away (a station
  // closed, a test scene trimmed) is simply no target, never a stale pointer.
#define SUGGESTTOTRAINING_FIELDS(X)            \
  X(float, elapsed, 0.0f)                      \
  X(bool, isSuggestToTraining, true)           \
  X(std::vector<std::string>, list_target, {}) \
  X(std::string, target_toilet, "")            \
  X(std::string, target_food, "")              \
  X(std::string, target_Npc_slap, "")          \
  X(std::string, target, "") /* the current target ("" for none) */
  SUGGESTTOTRAINING_FIELDS(GR_DECLARE_FIELD)
  std::vector<glm::vec3> path;

  void gotoPos();
  void suggestPosFoodOrToilet();
  void setSuggestToTraining(bool on) { isSuggestToTraining = on; }
  // Aims at `name` now, switches the guide on and draws the line (the first-toilet guide).
  void aimAt(const std::string& name);
  // After `seconds`: food, toilet or a random training target; the guide goes on.
  void reAimAfter(float seconds);
  // The target a need asks for now ("" while no need is empty).
  std::string needTarget() const;
  gr::Node* targetNode(const std::string& name) const;  // null for "" or a name the scene lacks

  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void update() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void reAim();
  void hideLine();
  std::string randomTrainingTarget();

  gr::NavAgent* agent_ = nullptr;
  gr::InvokeId reAim_ = 0;
};
