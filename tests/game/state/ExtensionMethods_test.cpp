/*
 * Checks that a nav agent just added to a node, with no path yet, reports a remaining distance of
 * -1.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/scene/scene.h"
#include "game/state/ExtensionMethods.h"

namespace {

TEST(ExtensionMethodsTest, AnAgentWithoutAPathReportsMinusOne) {
  gr::Engine engine;
  auto& agent = engine.scene().createNode("Walker").addComponent<gr::NavAgent>();
  EXPECT_EQ(ExtensionMethods::GetPathRemainingDistance(agent), -1.0f);
}

}  // namespace
