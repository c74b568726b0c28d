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
  if (const nlohmann::json* names = in.array("list_target")) {
    listTargetNames.clear();
    for (const nlohmann::json& name : *names) {
      if (name.is_string())
        listTargetNames.push_back(name.get<std::string>());
      else
        in.wrongType("list_target", "an array of node names", name);
    }
  }
  in.read("target_toilet", targetToiletName);
  in.read("target_food", targetFoodName);
  in.read("target_Npc_slap", targetNpcSlapName);
  in.finish();
}

namespace {

gr::Node* findTarget(gr::Scene& scene, const std::string& name) {
  if (name.empty()) return nullptr;
  gr::Node* n = scene.findByName(name);
  if (!n) gr::log::warning("needs", "Failed to find the floor guide's target '" + name + "': it is left out");
  return n;
}

float flatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

void SuggestToTraining::awake() {
  Instants = this;
  agent_ = node().getComponent<gr::NavAgent>();
  if (agent_) agent_->updatePosition = agent_->updateRotation = false;  // it only plans
  for (const std::string& name : listTargetNames)
    if (gr::Node* n = findTarget(scene(), name)) list_target.push_back(n);
  target_toilet = findTarget(scene(), targetToiletName);
  target_food = findTarget(scene(), targetFoodName);
  target_Npc_slap = findTarget(scene(), targetNpcSlapName);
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
    if (!path.empty()) hideLine();
    return;
  }
  if (!isSuggestToTraining) return;
  elapsed += time().deltaTime;
  if (elapsed <= kRedrawSeconds) return;
  gotoPos();
  elapsed = 0.0f;
}

gr::Node* SuggestToTraining::randomTrainingTarget() {
  if (list_target.empty()) return nullptr;
  return list_target[static_cast<size_t>(engine().random().range(0, static_cast<int>(list_target.size())))];
}

gr::Node* SuggestToTraining::needTarget() const {
  if (common::save_hungry <= 0.0f && target_food) return target_food;
  if (common::save_toilet <= 0.0f && target_toilet) return target_toilet;
  return nullptr;
}

glm::vec3 SuggestToTraining::gymPosition(const gr::Node& n) const { return n.position(); }

void SuggestToTraining::gotoPos() {
  CharacterScript* c = CharacterScript::Instance();
  if (!c) return;
  // The toilet visited (or a meal eaten): the need's target gives way to training.
  if (target && (target == target_toilet || target == target_food) && needTarget() != target)
    target = randomTrainingTarget();
  if (!target) {
    hideLine();
    return;
  }
  const glm::vec3 from = c->node().position();
  const glm::vec3 to = gymPosition(*target);
  if (flatDistance(from, to) < kArrivedDistance && !common::isTutorial) {
    isSuggestToTraining = false;
    hideLine();
    reAimAfter(1.0f);
    return;
  }
  path.clear();
  if (agent_) {
    agent_->node().setPosition(from);
    agent_->calculatePath({to.x, from.y, to.z}, path);
  }
  if (path.size() < 2) path = {from, {to.x, from.y, to.z}};  // no navmesh: straight across
  if (DrawLineToPosition::Instance) DrawLineToPosition::Instance->DrawLine(path);
}

void SuggestToTraining::aimAt(gr::Node* to) {
  if (reAim_) cancelInvoke(reAim_);
  reAim_ = 0;
  target = to;
  isSuggestToTraining = true;
  elapsed = 0.0f;
  gotoPos();
}

void SuggestToTraining::suggestPosFoodOrToilet() {
  gr::Node* wanted = needTarget();
  if (!wanted || reAim_ || (isSuggestToTraining && target == wanted)) return;
  isSuggestToTraining = false;
  reAimAfter(0.2f);
}

void SuggestToTraining::reAimAfter(float seconds) {
  if (reAim_) cancelInvoke(reAim_);
  reAim_ = invoke(seconds, [this] {
    reAim_ = 0;
    reAim();
  });
}

void SuggestToTraining::reAim() {
  gr::Node* wanted = needTarget();
  target = wanted ? wanted : randomTrainingTarget();
  isSuggestToTraining = true;
}

void SuggestToTraining::hideLine() {
  path.clear();
  if (DrawLineToPosition::Instance) DrawLineToPosition::Instance->HideLineRenderer();
}

std::string SuggestToTraining::targetName() const { return target && !target->destroyed() ? target->name() : ""; }

void SuggestToTraining::registerAutomation(gr::automation::Registry& registry) {
  using S = SuggestToTraining;
  auto c = registry.controller("SuggestToTraining", &S::Instants);
  GR_REGISTER_FIELDS(c, SUGGESTTOTRAINING_FIELDS);
  c.field("target", [](S& s) { return s.targetName(); });
  c.field("pathCorners", [](S& s) { return static_cast<int>(s.path.size()); });
  c.method("gotoPos", &S::gotoPos);
  c.method("suggestPosFoodOrToilet", &S::suggestPosFoodOrToilet);
  c.method("setSuggestToTraining", &S::setSuggestToTraining);
}
