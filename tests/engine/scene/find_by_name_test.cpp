// Scene::findByName keeps its answers: every change that could alter one is seen.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/scene/scene.h"

namespace gr {
namespace {

TEST(FindByName, KeptAnswersFollowMadeMovedRenamedReorderedAndFreedNodes) {
  Engine engine;
  Scene& scene = engine.scene();
  Node& root = scene.createNode("Root");
  Node& a = root.createChild("A");
  EXPECT_EQ(scene.findByName("Target"), nullptr);
  Node& late = a.createChild("Target");
  EXPECT_EQ(scene.findByName("Target"), &late) << "a miss is forgotten once a node is made";
  Node& early = root.createChild("Target");
  // Until this call A comes before early, so a depth-first walk would meet A/Target first; sibling
  // order alone can change the answer.
  early.setSiblingIndex(0);  // now first depth-first
  EXPECT_EQ(scene.findByName("Target"), &early);
  early.setName("Renamed");
  EXPECT_EQ(scene.findByName("Target"), &late);
  EXPECT_EQ(scene.findByName("Renamed"), &early);
  // late becomes a root here, so the lookup of its new name must cover the roots as well.
  late.setParent(nullptr);
  late.setName("Loose");
  EXPECT_EQ(scene.findByName("Loose"), &late);
  late.destroy();
  EXPECT_EQ(scene.findByName("Loose"), &late) << "still in the tree until the frame's end";
  // destroy() only queues the node. This frame frees it, and a pointer kept from the lookup above
  // would dangle.
  engine.frame(0.02f);
  EXPECT_EQ(scene.findByName("Loose"), nullptr) << "freed nodes are never answered";
}

}  // namespace
}  // namespace gr
