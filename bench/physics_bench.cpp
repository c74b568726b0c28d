// Physics per-step cost: the engine runs one of these every 0.02 s of game time.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigid_body.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/scene.h"

namespace {

// Builds small scenes through addBox and populate, then times a physics step with its callbacks, a
// character move, and a navmesh rebuild with one path query. Each benchmark owns a fresh engine,
// so no bodies carry over between them. They call the physics world or component directly rather
// than a whole engine frame, which keeps other frame work out of the timing.
gr::Node& addBox(gr::Engine& e, glm::vec3 pos, glm::vec3 size, bool trigger = false) {
  gr::Node& n = e.scene().createNode("Box");
  n.setLocalPosition(pos);
  auto& c = n.addComponent<gr::BoxCollider>();
  c.setSize(size);
  c.setTrigger(trigger);
  return n;
}

// 20 bodies dropped on a floor among a gym's worth of static walls and trigger zones.
void populate(gr::Engine& e, int statics) {
  addBox(e, {0, -0.5f, 0}, {40, 1, 40});
  // Rows of ten, 3 units apart; every third box is a trigger, so 100 statics give 34 triggers and
  // 66 walls.
  for (int i = 0; i < statics; ++i)
    addBox(e, {float(i % 10) * 3 - 15, 1, float(i / 10) * 3 - 15}, {1, 2, 1}, i % 3 == 0);
  for (int i = 0; i < 20; ++i) {
    gr::Node& n = e.scene().createNode("Body");
    // Five columns, four layers high: body 7 starts at x 0, y 2. One-unit spacing exceeds both
    // shapes' widths, so none overlap at the start.
    n.setLocalPosition({float(i % 5) - 2, 1.0f + float(i / 5), 5});
    if (i % 2)
      n.addComponent<gr::SphereCollider>().setRadius(0.4f);
    else
      n.addComponent<gr::BoxCollider>().setSize(glm::vec3(0.7f));
    n.addComponent<gr::RigidBody>();
  }
}

void BM_PhysicsStep20Bodies(benchmark::State& state) {
  gr::Engine e;
  populate(e, static_cast<int>(state.range(0)));
  for (int i = 0; i < 25; ++i) e.physics().step(0.02f);  // falling and colliding, not asleep yet
  for (auto _ : state) {
    e.physics().step(0.02f);
    e.physics().dispatchCallbacks();
  }
}
BENCHMARK(BM_PhysicsStep20Bodies)->Arg(0)->Arg(100);

void BM_CharacterMove(benchmark::State& state) {
  gr::Engine e;
  populate(e, 100);
  gr::Node& hero = e.scene().createNode("Hero");
  auto& cc = hero.addComponent<gr::CharacterController>();
  cc.setCenter({0, 1, 0});
  float dir = 1.0f;
  for (auto _ : state) {
    // Overshoot is under one 0.05 step, so a single unblocked step back re-enters the range: 10.03
    // returns to 9.98.
    if (hero.position().x > 10 || hero.position().x < -10) dir = -dir;
    cc.move({0.05f * dir, -0.05f, 0.01f});
  }
}
BENCHMARK(BM_CharacterMove);

void BM_NavMeshBakeAndPath(benchmark::State& state) {
  gr::Engine e;
  auto& surface = addBox(e, {0, -0.5f, 0}, {40, 1, 40}).addComponent<gr::NavMeshSurface>();
  for (int i = 0; i < 30; ++i) addBox(e, {float(i % 6) * 5 - 12, 1, float(i / 6) * 5 - 12}, {2, 2, 1});
  std::vector<glm::vec3> corners;
  for (auto _ : state) {
    surface.rebuild();
    // Fetched after each rebuild, so no mesh pointer is held across one.
    surface.navMesh()->calculatePath({-18, 0, -18}, {18, 0, 18}, corners);
  }
}
BENCHMARK(BM_NavMeshBakeAndPath)->Unit(benchmark::kMillisecond);

}  // namespace
