#pragma once
// Shared by the physics tests: an engine, node builders and a behaviour that writes down every
// physics callback it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"

namespace gr::test {

// "enter:<other tag>", "exit:<other tag>", "hit:<other tag>" in arrival order.
class PhysicsLog : public Behaviour {
 public:
  void onTriggerEnter(Collider& other) override { lines.push_back("enter:" + other.node().tag()); }
  void onTriggerExit(Collider& other) override { lines.push_back("exit:" + other.node().tag()); }
  void onCollisionEnter(const Collision& c) override {
    lines.push_back("hit:" + c.tag());
    collisions.push_back(c);
  }
  std::vector<std::string> take() { return std::exchange(lines, {}); }
  std::vector<std::string> lines;
  std::vector<Collision> collisions;
};

using Lines = std::vector<std::string>;

class PhysicsTest : public ::testing::Test {
 protected:
  Node& box(const std::string& tag, glm::vec3 pos, glm::vec3 size, bool trigger = false) {
    Node& n = engine.scene().createNode(tag);
    n.setTag(tag);
    n.setLocalPosition(pos);
    auto& c = n.addComponent<BoxCollider>();
    c.setSize(size);
    c.setTrigger(trigger);
    return n;
  }
  // A 40 x 40 floor whose top face is y = 0.
  Node& floor() { return box("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) engine.frame(0.02f);
  }
  PhysicsWorld& physics() { return engine.physics(); }
  Engine engine;
};

}  // namespace gr::test
