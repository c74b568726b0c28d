// The per-frame cost of a busy headless scene: 200 nodes, 100 running tweens, 50 routines and
// 20 rigid bodies kept moving (goal: under 50 us a frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweens.h"

namespace {

using namespace gr;

constexpr int kNodes = 200;
constexpr int kTweens = 100;
constexpr int kRoutines = 50;
constexpr int kBodies = 20;
constexpr float kDt = 1.0f / 60.0f;

// A routine that never ends: wakes up every few frames, as game loops do.
class Ticker : public Behaviour {
 public:
  int ticks = 0;
  void start() override { startRoutine(tick()); }

 private:
  Routine tick() {
    while (true) {
      co_await wait(0.05f);
      ++ticks;
      co_await nextFrame();
    }
  }
};

// Keeps its body moving (and awake) with a force that turns around, like a ball being kicked.
class Pusher : public Behaviour {
 public:
  void awake() override { body = node().getComponent<RigidBody>(); }
  void fixedUpdate() override {
    angle += 0.05f;
    body->addForce({std::cos(angle) * 8.0f, 0.0f, std::sin(angle) * 8.0f});
  }

 private:
  RigidBody* body = nullptr;
  float angle = 0.0f;
};

struct Parts {
  bool tweens = true;
  bool routines = true;
  bool bodies = true;
};

void buildScene(Engine& engine, Parts parts) {
  Scene& scene = engine.scene();
  Node& world = scene.createNode("World");
  Node& floor = world.createChild("Floor");
  floor.setLocalScale({40.0f, 0.2f, 40.0f});
  floor.addComponent<BoxCollider>();
  int made = 2;
  for (int i = 0; parts.bodies && i < kBodies; ++i, ++made) {
    Node& body = world.createChild("Body" + std::to_string(i));
    // Spread over the floor as a gym's balls and bags are, each touching only the floor.
    body.setLocalPosition({static_cast<float>(i % 5) * 3.0f - 6.0f, 0.6f, static_cast<float>(i / 5) * 3.0f - 6.0f});
    body.addComponent<BoxCollider>();
    body.addComponent<RigidBody>();
    body.addComponent<Pusher>();
  }
  for (int i = 0; parts.tweens && i < kTweens; ++i, ++made) {
    Node& n = world.createChild("Tweened" + std::to_string(i));
    tween::moveLocal(n, {0.0f, 1.0f, static_cast<float>(i)}, 0.5f + static_cast<float>(i % 7) * 0.1f)
        .loops(-1, LoopType::Yoyo);
  }
  for (int i = 0; parts.routines && i < kRoutines; ++i, ++made)
    world.createChild("Routine" + std::to_string(i)).addComponent<Ticker>();
  while (made < kNodes) world.createChild("Prop" + std::to_string(made++));
}

void runFrames(benchmark::State& state, Parts parts) {
  Engine engine;
  buildScene(engine, parts);
  for (int i = 0; i < 120; ++i) engine.frame(kDt);  // past start and the first settling
  for (auto _ : state) engine.frame(kDt);
  state.counters["nodes"] = static_cast<double>(engine.scene().nodeCount());
  state.counters["tweens"] = static_cast<double>(engine.tweens().activeCount());
  std::vector<Ticker*> tickers;
  std::vector<RigidBody*> bodies;
  for (Node* root : engine.scene().roots()) {
    root->getComponentsInChildren(tickers);
    root->getComponentsInChildren(bodies);
  }
  size_t routines = 0, awake = 0;
  for (Ticker* t : tickers) routines += t->routineCount();
  for (RigidBody* b : bodies) awake += b->isSleeping() ? 0 : 1;
  state.counters["routines"] = static_cast<double>(routines);
  state.counters["bodies"] = static_cast<double>(bodies.size());
  state.counters["awakeBodies"] = static_cast<double>(awake);
}
void BM_HeadlessFrame(benchmark::State& state) { runFrames(state, {}); }
BENCHMARK(BM_HeadlessFrame);

// The same 200 nodes with one part each, to see where a frame's time goes.
void BM_HeadlessFrameBodiesOnly(benchmark::State& state) { runFrames(state, {false, false, true}); }
BENCHMARK(BM_HeadlessFrameBodiesOnly);
void BM_HeadlessFrameTweensOnly(benchmark::State& state) { runFrames(state, {true, false, false}); }
BENCHMARK(BM_HeadlessFrameTweensOnly);
void BM_HeadlessFrameRoutinesOnly(benchmark::State& state) { runFrames(state, {false, true, false}); }
BENCHMARK(BM_HeadlessFrameRoutinesOnly);

}  // namespace
