// The looping spins and pulses, and the aim line that follows its target.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/line_renderer.h"
#include "widgets_fixture.h"

namespace widgets::test {
namespace {

using Motion = WidgetScene;

// Degrees the node has turned about `axis` from the identity, 0..180.
float turned(const gr::Node& n) { return glm::degrees(glm::angle(n.localRotation())); }

TEST_F(Motion, SpinsAndPulsesLoopForever) {
  load();
  gr::Node& coin = node("/Canvas/Effect_earn");  // templates are inactive: use a live copy
  gr::Node& label = *engine.scene().instantiatePrefab("earn/pre_coin", &coin);
  gr::Node& icon = *label.find("icon");
  gr::Node& trophy = node("/World/Trophy");
  gr::Node& play = node("/Canvas/Play");
  frames(1);
  seconds(0.5f);
  EXPECT_NEAR(play.localScale().x, 1.08f, 0.01f);  // scaled up in 0.5 s
  seconds(0.5f);
  EXPECT_NEAR(play.localScale().x, 1.0f, 0.01f);  // and back
  seconds(1.5f);
  EXPECT_NEAR(turned(icon), 180.0f, 2.0f);  // half of its 5 s turn, about the depth axis
  EXPECT_NEAR(glm::eulerAngles(icon.localRotation()).x, 0.0f, 1e-3f);
  seconds(2.5f);
  EXPECT_NEAR(turned(icon), 0.0f, 2.0f);  // the whole turn...
  seconds(2.5f);
  EXPECT_NEAR(turned(icon), 180.0f, 2.0f);  // ...and on the way back
  seconds(25.0f);                           // still going long after
  EXPECT_NEAR(play.localScale().x, 1.0f, 0.09f);
  const glm::vec3 up = trophy.localRotation() * glm::vec3(0, 1, 0);
  EXPECT_NEAR(up.y, 1.0f, 1e-4f);  // the trophy spins about the vertical axis only
}

TEST_F(Motion, AimLineFollowsItsTarget) {
  load();
  gr::Node& aim = node("/World/Aim");
  gr::Node& target = node("/World/Target");
  for (glm::vec3 at : {glm::vec3(1.6f, 0.4f, 1.5f), glm::vec3(-2.0f, 1.0f, 0.0f)}) {
    target.setLocalPosition(at);
    frames(1);
    const glm::vec3 toTarget = glm::normalize(at - aim.position());
    EXPECT_NEAR(glm::dot(aim.forward(), toTarget), 1.0f, 1e-4f);
    const auto* line = aim.getComponent<gr::LineRenderer>();
    const glm::vec3 end = glm::vec3(aim.worldMatrix() * glm::vec4(line->points[1], 1.0f));
    EXPECT_NEAR(glm::length(end - at), 0.0f, 1e-4f);
  }
  target.destroy();
  frames(2);  // a lost target leaves the aim where it was
}

}  // namespace
}  // namespace widgets::test
