#pragma once
// Shared fixture of the animator tests: an engine over an empty content folder with small
// graphs and clip sets registered from memory, a node carrying an event recorder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/animation_event_receiver.h"
#include "engine/anim/animation_library.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"

namespace gr::test {

// Records every event as "function(string)"; optionally reacts to one.
class EventRecorder : public Behaviour, public AnimationEventReceiver {
 public:
  std::vector<std::string> calls;
  std::vector<AnimationEvent> events;
  std::function<void(const AnimationEvent&)> react;
  void onAnimationEvent(const AnimationEvent& e) override {
    calls.push_back(e.function + "(" + e.stringParameter + ")");
    events.push_back(e);
    if (react) react(e);
  }
  size_t count(const std::string& call) const {
    return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
  }
};

class AnimFixture : public ::testing::Test {
 protected:
  AnimFixture()
      : dir_(std::filesystem::temp_directory_path() /
             ("gr_anim_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        engine(makeConfig(dir_)) {
    log::setStderr(false);
    log::setCapture([this](log::Level level, std::string_view, std::string_view message) {
      if (level >= log::Level::Warning) logged.emplace_back(message);
    });
  }
  ~AnimFixture() override {
    log::setCapture(nullptr);
    log::setStderr(true);
    std::filesystem::remove_all(dir_);
  }

  static EngineConfig makeConfig(const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / "anim" / "clips");
    EngineConfig c;
    c.contentDir = dir.string();
    return c;
  }

  void writeFile(const std::string& relative, const std::string& text) {
    std::ofstream(dir_ / "anim" / relative) << text;
  }
  void addClips(const std::string& name, const std::string& text) {
    engine.animations().addClipSet(name, nlohmann::json::parse(text));
  }
  void addGraph(const std::string& name, const std::string& text) {
    engine.animations().addGraph(name, nlohmann::json::parse(text));
  }
  // A node with an event recorder and an animator on `controller`.
  Animator& makeAnimator(const std::string& controller) {
    Node& n = engine.scene().createNode("Hero");
    recorder = &n.addComponent<EventRecorder>();
    return n.addComponent<Animator>(controller);
  }
  // Whole frames of `dt` (exact binary fractions keep loop counts exact).
  void run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) engine.frame(dt);
  }
  bool loggedContaining(const std::string& a, const std::string& b = "") const {
    for (const auto& m : logged)
      if (m.find(a) != std::string::npos && m.find(b) != std::string::npos) return true;
    return false;
  }

  std::filesystem::path dir_;
  Engine engine;
  EventRecorder* recorder = nullptr;
  std::vector<std::string> logged;
};

}  // namespace gr::test
