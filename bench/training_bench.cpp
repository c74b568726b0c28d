// One training-loop credit (EventAnimation::endOfAnimation) with every store write it makes:
// the two coin totals, the daily task, the strength and the level, plus its two floating labels
// (goal: under 100 us on the durable store); and a headless frame of the gym test scene with the
// character walking under the joystick (goal: under 100 us).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/input/virtual_joystick.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/scene/scene.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/register_game_components.h"
#include "game/state/common.h"

namespace {

using Ultility::common;

// The gym test scene on a durable store in a temporary folder (or the in-memory one).
class TrainingGym {
 public:
  explicit TrainingGym(bool durable) {
    gr::log::setMinLevel(gr::log::Level::Warning);
    registerGameComponents();
    common::resetToDefaults();
    if (durable) {
      std::string pattern = (std::filesystem::temp_directory_path() / "gr-training-bench-XXXXXX").string();
      if (::mkdtemp(pattern.data())) dir_ = pattern;
      auto store = gr::SqlitePrefs::open(dir_);
      if (!store) return;
      engine_.setPrefs(std::move(store));
    }
    common::attachPrefs(&engine_.prefs());
    if (!engine_.scene().loadNow("Scenes/GymTest")) return;
    engine_.frame(1.0f / 60.0f);
    ok_ = EventAnimation::Instants != nullptr;
    if (ok_) EventAnimation::Instants->updateInfoPlayer(EventAnimation::kLift);
  }
  ~TrainingGym() {
    engine_.shutdown();
    common::attachPrefs(nullptr);
    common::resetToDefaults();
    gr::log::setMinLevel(gr::log::Level::Info);
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  bool ok() const { return ok_; }
  gr::Engine& engine() { return engine_; }

 private:
  std::string dir_;
  gr::Engine engine_;
  bool ok_ = false;
};

void runLoops(benchmark::State& state, bool durable) {
  TrainingGym gym(durable);
  if (!gym.ok()) return state.SkipWithError("cannot load the gym test scene");
  EventAnimation& events = *EventAnimation::Instants;
  int credits = 0;
  for (auto _ : state) {
    events.endOfAnimation("lifting");
    // A loop ends every second or two in play: let frames retire the labels now and then.
    if (++credits % 64 == 0) {
      state.PauseTiming();
      for (int i = 0; i < 200; ++i) gym.engine().frame(1.0f / 60.0f);
      state.ResumeTiming();
    }
  }
  state.counters["level"] = common::save_current_level;
}

void BM_TrainingLoopCreditDurable(benchmark::State& state) { runLoops(state, true); }
BENCHMARK(BM_TrainingLoopCreditDurable)->Unit(benchmark::kMicrosecond);

void BM_TrainingLoopCreditInMemory(benchmark::State& state) { runLoops(state, false); }
BENCHMARK(BM_TrainingLoopCreditInMemory)->Unit(benchmark::kMicrosecond);

void BM_GymFrameWalking(benchmark::State& state) {
  TrainingGym gym(false);
  if (!gym.ok()) return state.SkipWithError("cannot load the gym test scene");
  gr::Node* stick = gym.engine().scene().findByName("joymove");
  auto* joystick = stick ? stick->getComponent<gr::VirtualJoystick>() : nullptr;
  if (!joystick) return state.SkipWithError("no joystick in the gym test scene");
  CharacterScript* player = CharacterScript::Instance();
  if (!player) return state.SkipWithError("no character in the gym test scene");
  int frame = 0;
  double walked = 0.0;
  for (auto _ : state) {
    // Back and forth across the free middle of the gym, two seconds each way.
    joystick->setOverride({(frame++ / 120) % 2 == 0 ? 1.0f : -1.0f, 0.0f});
    const glm::vec3 before = player->node().position();
    gym.engine().frame(1.0f / 60.0f);
    walked += glm::length(player->node().position() - before);
    if (frame % 600 == 0) {  // else the toilet stops the walk after 400 s and the rest stands
      state.PauseTiming();
      common::save_hungry = common::config_time_hungry;
      common::save_toilet = common::config_time_toilet;
      state.ResumeTiming();
    }
  }
  // Metres per second of game time: a frame that stopped walking would look cheap otherwise.
  state.counters["walk_speed"] = frame > 0 ? walked / (frame / 60.0) : 0.0;
}
BENCHMARK(BM_GymFrameWalking)->Unit(benchmark::kMicrosecond);

}  // namespace
