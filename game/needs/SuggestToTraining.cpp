/*
 * Keeps a line on the floor from the character to a target held by name. update limits how often
 * gotoPos runs; gotoPos resolves the name, replaces a target that no longer applies, plans the
 * path and passes it to DrawLineToPosition. Switching targets goes through a delayed call:
 * reAimAfter schedules reAim, which reads the meters and turns the guide on again. reAim_ is 0
 * while no such call is pending, and the other methods rely on that.
 */
#include "game/needs/SuggestToTraining.h"

#include <nlohmann/json.hpp>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/content_fields.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/scene.h"
#include "game/gym/CharacterScript.h"
#include "game/state/common.h"
#include "game/widgets/DrawLineToPosition.h"

using Ultility::common;

void SuggestToTraining::deserialize(const nlohmann::json& data) {
  gr::ContentFields in(data);
  // A list in the data replaces the current one. An entry that is not a string is reported and
  // left out, and the rest still load.
  if (const nlohmann::json* names = in.array("list_target")) {
    list_target.clear();
    for (const nlohmann::json& name : *names) {
      if (name.is_string())
        list_target.push_back(name.get<std::string>());
      else
        in.wrongType("list_target", "an array of node names", name);
    }
  }
  in.read("target_toilet", target_toilet);
  in.read("target_food", target_food);
  in.read("target_Npc_slap", target_Npc_slap);
  in.finish();
}

namespace {

// Height is ignored, so a target above or below the character can still count as reached: offsets
// of 0.3 in x and 2 in y give 0.3.
float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

gr::Node* SuggestToTraining::targetNode(const std::string& name) const {
  if (name.empty()) return nullptr;
  gr::Node* n = scene().findByName(name);
  return n && !n->destroyed() ? n : nullptr;
}

void SuggestToTraining::awake() {
  Instants = this;
  agent_ = node().getComponent<gr::NavAgent>();
  if (agent_) agent_->updatePosition = agent_->updateRotation = false;  // it only plans
  // This pass only warns. The names stay in list_target, and randomTrainingTarget looks them up
  // again at each draw.
  std::vector<std::string> names = list_target;
  names.insert(names.end(), {target_toilet, target_food, target_Npc_slap});
  for (const std::string& name : names)
    if (!name.empty() && !targetNode(name))
      gr::log::warning("needs", "Failed to find the floor guide's target '" + name + "': it is left out");
  path.clear();
  elapsed = 0.0f;
  target = randomTrainingTarget();
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void SuggestToTraining::onDestroy() {
  if (Instants != this) return;
  Instants = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("SuggestToTraining");
}

void SuggestToTraining::update() {
  CharacterScript* c = CharacterScript::Instance();
  if (!c) return;
  if (c->is_stop_move) {  // an activity took the character: no stale line under it
    // A non-empty path means a line is drawn, so the line is hidden once and not on every frame of
    // the activity.
    if (!path.empty()) hideLine();
    return;
  }
  if (!isSuggestToTraining) return;
  elapsed += time().deltaTime;
  // The excess is dropped, not carried over: with frames of 0.2 s the redraw comes at 0.6 s and
  // the count restarts from 0.
  if (elapsed <= kRedrawSeconds) return;
  gotoPos();
  elapsed = 0.0f;
}

std::string SuggestToTraining::randomTrainingTarget() {
  // Absent stations are filtered out before the draw, so it cannot land on one. A name listed
  // twice goes in twice and has two chances; the current target may be drawn again.
  std::vector<std::string> present;
  for (const std::string& name : list_target)
    if (targetNode(name)) present.push_back(name);
  if (present.empty()) return "";
  return present[static_cast<size_t>(engine().random().range(0, static_cast<int>(present.size())))];
}

// By the meters alone (asked every frame while a need is empty): the scene is searched only
// when the line is drawn.
std::string SuggestToTraining::needTarget() const {
  // Food comes first when both meters are empty. A need without a target name is passed over, so
  // with target_food "" the toilet is returned instead.
  if (common::save_hungry <= 0.0f && !target_food.empty()) return target_food;
  if (common::save_toilet <= 0.0f && !target_toilet.empty()) return target_toilet;
  return "";
}

void SuggestToTraining::gotoPos() {
  CharacterScript* c = CharacterScript::Instance();
  if (!c) return;
  // The toilet visited (or a meal eaten): the need's target gives way to training.
  if (!target.empty() && (target == target_toilet || target == target_food) && needTarget() != target)
    target = randomTrainingTarget();
  gr::Node* to = targetNode(target);
  // The new name is stored in target and resolved at once. With no station present it is "", and
  // the line is hidden below.
  if (!to && !target.empty()) to = targetNode(target = randomTrainingTarget());  // its node is gone
  if (!to) {
    hideLine();
    return;
  }
  const glm::vec3 from = c->node().position();
  const glm::vec3 end = to->position();
  // The guide must go off here: otherwise the next redraw, about 0.5 s later, would restart the 1
  // s wait, and it would never run out while the character stands at the target.
  if (flatDistance(from, end) < kArrivedDistance && !common::isTutorial) {
    isSuggestToTraining = false;
    hideLine();
    reAimAfter(1.0f);
    return;
  }
  path.clear();
  if (agent_) {
    // The agent stands in for the character, so it is moved there before planning. The goal takes
    // the character's height, not the target's own.
    agent_->node().setPosition(from);
    agent_->calculatePath({end.x, from.y, end.z}, path);
  }
  if (path.size() < 2) path = {from, {end.x, from.y, end.z}};  // no navmesh: straight across
  if (DrawLineToPosition::Instance) DrawLineToPosition::Instance->DrawLine(path);
}

void SuggestToTraining::aimAt(const std::string& name) {
  // A pending reAim would overwrite the name given here. gotoPos can still replace it:
  // target_toilet gives way to a training target unless needTarget() returns it.
  if (reAim_) cancelInvoke(reAim_);
  reAim_ = 0;
  target = name;
  isSuggestToTraining = true;
  elapsed = 0.0f;
  gotoPos();
}

void SuggestToTraining::suggestPosFoodOrToilet() {
  const std::string wanted = needTarget();
  // This is called every frame, so a pending re-aim must be left alone; restarting its 0.2 s each
  // time would keep it from ever firing.
  if (wanted.empty() || reAim_ || (isSuggestToTraining && target == wanted)) return;
  isSuggestToTraining = false;
  reAimAfter(0.2f);
}

void SuggestToTraining::reAimAfter(float seconds) {
  if (reAim_) cancelInvoke(reAim_);
  reAim_ = invoke(seconds, [this] {
    // Cleared before reAim runs, so that later requests are accepted again.
    reAim_ = 0;
    reAim();
  });
}

void SuggestToTraining::reAim() {
  // The meters are read when the delay ends, not when it was scheduled: a need met in between
  // leads to a training target. Drawing is left to update.
  const std::string wanted = needTarget();
  target = wanted.empty() ? randomTrainingTarget() : wanted;
  isSuggestToTraining = true;
}

void SuggestToTraining::hideLine() {
  path.clear();
  if (DrawLineToPosition::Instance) DrawLineToPosition::Instance->HideLineRenderer();
}

void SuggestToTraining::registerAutomation(gr::automation::Registry& registry) {
  using S = SuggestToTraining;
  auto c = registry.controller("SuggestToTraining", &S::Instants);
  GR_REGISTER_FIELDS(c, SUGGESTTOTRAINING_FIELDS);
  c.field("pathCorners", [](S& s) { return static_cast<int>(s.path.size()); });
  c.method("gotoPos", &S::gotoPos);
  c.method("suggestPosFoodOrToilet", &S::suggestPosFoodOrToilet);
  c.method("setSuggestToTraining", &S::setSuggestToTraining);
}
