// Tween costs per frame: 100 running tweens, sequences, and the start/finish churn of a busy UI.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/tween/tweens.h"

namespace gr {
namespace {

// Times the tween system by calling its update directly with a fixed step of 1/60 s, without
// running whole engine frames. Two benchmarks keep endless tweens or sequences running, so their
// load stays constant; the third creates and finishes its tweens inside the timed loop. All three
// report 100 items per iteration, which makes their rates comparable.
constexpr float kFrame = 1.0f / 60.0f;

std::vector<Node*> makeNodes(Engine& engine, int count) {
  std::vector<Node*> nodes;
  for (int i = 0; i < count; ++i) nodes.push_back(&engine.scene().createNode("N" + std::to_string(i)));
  return nodes;
}

void BM_Update100Tweens(benchmark::State& state) {
  Engine engine;
  const auto nodes = makeNodes(engine, 100);
  for (size_t i = 0; i < nodes.size(); ++i) {
    Node& n = *nodes[i];
    // Gives 25 nodes to each kind of tween; endless yoyo loops keep all 100 alive however long the
    // run lasts.
    switch (i % 4) {
      case 0: tween::move(n, {1, 2, 3}, 1.0f).loops(-1, LoopType::Yoyo); break;
      case 1: tween::rotateLocal(n, {0, 180, 0}, 0.7f).loops(-1, LoopType::Yoyo); break;
      case 2: tween::scale(n, 2.0f, 0.5f).ease(Ease::OutBack).loops(-1, LoopType::Yoyo); break;
      default: tween::jumpLocal(n, {2, 0, 0}, 1.0f, 2, 1.3f).loops(-1, LoopType::Yoyo); break;
    }
  }
  // One untimed update first, so work done just on a tween's first update stays out of the figure.
  engine.tweens().update(kFrame, kFrame);
  for (auto _ : state) engine.tweens().update(kFrame, kFrame);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Update100Tweens);

void BM_Update10Sequences(benchmark::State& state) {
  Engine engine;
  const auto nodes = makeNodes(engine, 10);
  int calls = 0;
  for (Node* n : nodes) {
    Sequence s = tween::sequence(*n);
    for (int k = 0; k < 5; ++k) {
      // append starts the move after the previous pair and join runs the scale beside it. Five
      // pairs of 0.2 s make a 1 s loop; at k = 3 the node heads for x = 3 and scale 1.3.
      s.append(tween::moveLocalX(*n, float(k), 0.2f)).join(tween::scale(*n, 1.0f + 0.1f * k, 0.2f));
      s.appendCallback([&calls] { ++calls; });
    }
    s.loops(-1);
  }
  engine.tweens().update(kFrame, kFrame);
  for (auto _ : state) engine.tweens().update(kFrame, kFrame);
  benchmark::DoNotOptimize(calls);
  // Ten sequences of five moves and five scales hold 100 tweens.
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Update10Sequences);

// Short tweens that finish and are replaced every frame: the pool must recycle, not grow.
void BM_StartAndFinishChurn(benchmark::State& state) {
  Engine engine;
  const auto nodes = makeNodes(engine, 100);
  for (auto _ : state) {
    // With zero duration, the single update below finishes them all.
    for (Node* n : nodes) tween::moveLocalY(*n, 1.0f, 0.0f);
    engine.tweens().update(kFrame, kFrame);
  }
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_StartAndFinishChurn);

}  // namespace
}  // namespace gr
