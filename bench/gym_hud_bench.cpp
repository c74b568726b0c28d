// A headless frame of the real gym map (Scenes/Swiming) with its HUD, the services of a run and
// the lifting panel open while the character trains there (goal: under 150 us a frame).
// The character walks in through the automation protocol, as a player does; the needs are
// refilled between timed stretches so the toilet never ends the training mid-run.
// Counters: training (share of timed frames spent at the station: 1 when the run measured what
// it says), nodes (the scene's size). BM_GymFrameIdle: the same gym with the character standing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game_services.h"
#include "app/options.h"
#include "engine/automation/context.h"
#include "engine/automation/session.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "game/register_game_components.h"
#include "game/services/QuickStart.h"
#include "game/state/common.h"
#include "platform/services.h"

namespace {

using nlohmann::json;
using Ultility::common;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kRefillEvery = 600;  // frames: ten seconds of training

class TrainingAtLifting {
 public:
  // `train`: walk to the lifting station; otherwise the character stands where the gym starts.
  explicit TrainingAtLifting(bool train = true) {
    gr::log::setMinLevel(gr::log::Level::Error);
    std::string pattern = (std::filesystem::temp_directory_path() / "gr-gym-hud-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) dir_ = pattern;
    gr::EngineConfig config;
    config.seed = 1;
    config.headless = true;
    engine_ = std::make_unique<gr::Engine>(config);
    context_ = std::make_unique<gr::automation::Context>(*engine_);
    session_ = std::make_unique<gr::automation::Session>(*context_, kDt);
    registerGameComponents();
    gr::app::Options options;
    options.headless = true;
    options.remoteConfig = "off";
    std::string error;
    std::unique_ptr<platform::Services> services = gr::app::buildServices(*engine_, options, dir_, &error);
    if (!services) {
      error_ = error;
      return;
    }
    engine_->setServices(std::move(services));
    gr::app::registerServiceAutomation(*context_);
    QuickStartOptions start;
    start.scene = "Scenes/Swiming";
    if (!quickStart(*engine_, start)) {
      error_ = "the gym did not load";
      return;
    }
    if (!train) {
      ask({{"cmd", "advance"}, {"seconds", 2}});
      return;
    }
    const json walk = ask({{"cmd", "walk_to"}, {"node", "lifting_area"}, {"timeout", 30}});
    ask({{"cmd", "advance"}, {"seconds", 2}});
    if (walk.value("outcome", "") != "arrived" || !panelShown()) error_ = "no training at lifting: " + walk.dump();
  }

  ~TrainingAtLifting() {
    session_.reset();
    engine_->shutdown();
    engine_->setServices(nullptr);
    context_.reset();
    engine_.reset();
    gr::log::setMinLevel(gr::log::Level::Info);
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }

  const std::string& error() const { return error_; }
  gr::Engine& engine() { return *engine_; }

  json ask(const json& cmd) { return json::parse(session_->handle(cmd.dump()), nullptr, false); }

  bool panelShown() { return ask({{"cmd", "node"}, {"name", "TapLifting"}}).value("activeInHierarchy", false); }
  bool training() {
    const json status = ask({{"cmd", "get"}, {"path", "CharacterScript._status"}})["value"];
    return status == 4 || status == 7 || status == 33;  // lifting: plain, sped up, with the crowd
  }
  void refillNeeds() {
    common::save_hungry = common::config_time_hungry;
    common::save_toilet = common::config_time_toilet;
  }

 private:
  std::string dir_, error_;
  std::unique_ptr<gr::Engine> engine_;
  std::unique_ptr<gr::automation::Context> context_;
  std::unique_ptr<gr::automation::Session> session_;
};

void BM_GymFrameTrainingWithHud(benchmark::State& state) {
  TrainingAtLifting gym;
  if (!gym.error().empty()) {
    state.SkipWithError(gym.error().c_str());
    return;
  }
  int frames = 0, trainingChecks = 0, trainingHeld = 0;
  for (auto _ : state) {
    gym.engine().frame(kDt);
    if (++frames % kRefillEvery == 0) {
      state.PauseTiming();
      ++trainingChecks;
      if (gym.training()) ++trainingHeld;
      gym.refillNeeds();
      state.ResumeTiming();
    }
  }
  state.counters["training"] = trainingChecks ? static_cast<double>(trainingHeld) / trainingChecks : 1.0;
  state.counters["nodes"] = static_cast<double>(gym.engine().scene().nodeCount());
}
BENCHMARK(BM_GymFrameTrainingWithHud)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

namespace {

// The idle gym: the HUD up, the character standing, no touch (goal: under 3 us a frame).
void BM_GymFrameIdle(benchmark::State& state) {
  TrainingAtLifting gym(false);
  if (!gym.error().empty()) {
    state.SkipWithError(gym.error().c_str());
    return;
  }
  int frames = 0;
  for (auto _ : state) {
    gym.engine().frame(kDt);
    if (++frames % kRefillEvery == 0) {  // so the needs never send the character away
      state.PauseTiming();
      gym.refillNeeds();
      state.ResumeTiming();
    }
  }
  state.counters["nodes"] = static_cast<double>(gym.engine().scene().nodeCount());
}
BENCHMARK(BM_GymFrameIdle)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
