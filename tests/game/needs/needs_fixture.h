#pragma once
// The gym test scene driven as a script plays it: walk_to, click, advance through the
// automation session, plus a restart that keeps the store (a fresh `common`, the scene again).
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

#include "engine/automation/session.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/button.h"
#include "game/gym/gym_fixture.h"
#include "game/needs/Control_GotoToilet.h"
#include "game/needs/SuggestToTraining.h"
#include "game/widgets/DrawLineToPosition.h"

namespace needs::test {

using gym::test::kFrame;
using Ultility::common;

class NeedsScene : public gym::test::GymScene {
 protected:
  NeedsScene() : session(automation, kFrame) {}

  nlohmann::json run(const nlohmann::json& cmd) {
    const nlohmann::json answer = nlohmann::json::parse(session.handle(cmd.dump()));
    EXPECT_TRUE(answer.value("ok", false)) << cmd.dump() << " -> " << answer.dump();
    return answer;
  }
  void advance(double s) { run({{"cmd", "advance"}, {"seconds", s}}); }
  nlohmann::json walkTo(const std::string& target) {
    return run({{"cmd", "walk_to"}, {"node", target}, {"timeout", 30}});
  }
  void click(const std::string& name, const std::string& under) {
    run({{"cmd", "click"}, {"name", name}, {"under", under}});
  }
  nlohmann::json get(const std::string& field) { return run({{"cmd", "get"}, {"path", field}})["value"]; }

  // A new launch on the same store: the process state is fresh, the gym scene loads again.
  void restart() {
    frames(1);
    common::resetToDefaults();
    common::attachPrefs(&engine.prefs());
    load();
  }

  bool shown(const std::string& name) const {
    gr::Node* n = engine.scene().findByName(name);
    return n && n->activeInHierarchy();
  }
  int linePoints() const {
    return DrawLineToPosition::Instance && DrawLineToPosition::Instance->line()
               ? static_cast<int>(DrawLineToPosition::Instance->line()->points.size())
               : 0;
  }
  std::string guideTarget() const { return SuggestToTraining::Instants ? SuggestToTraining::Instants->target : ""; }

  // Yaw about the vertical axis from a node's local facing.
  static float yawOf(const gr::Node& n) {
    const glm::vec3 f = n.localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    return glm::degrees(std::atan2(f.x, f.z));
  }

  gr::automation::Session session;
};

}  // namespace needs::test
