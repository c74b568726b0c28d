#pragma once
// The widget test scene (content/scenes/Scenes_WidgetTest.json) in a headless engine, with a
// fresh `common` on the engine's in-memory store and an automation context.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/automation/context.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/platform/log_capture.h"
#include "game/register_game_components.h"
#include "game/state/common.h"

namespace widgets::test {

using Ultility::common;

inline constexpr float kFrame = 1.0f / 60.0f;

class WidgetScene : public ::testing::Test {
 protected:
  WidgetScene() : automation(engine) {
    registerGameComponents();
    common::resetToDefaults();
    common::attachPrefs(&engine.prefs());
  }
  ~WidgetScene() override {
    engine.frame(kFrame);
    engine.shutdown();
    common::attachPrefs(nullptr);
    common::resetToDefaults();
  }

  void load() {
    ASSERT_TRUE(engine.scene().loadNow("Scenes/WidgetTest"));
    for (const std::string& e : engine.scene().loadErrors()) ADD_FAILURE() << "load: " << e;
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

  gr::Node& node(const std::string& path) const {
    gr::Node* n = engine.scene().find(path);
    if (!n) throw std::runtime_error("no node " + path);
    return *n;
  }
  std::string text(const std::string& path) const {
    const auto* t = node(path).getComponentInChildren<gr::Text>(true);
    return t ? t->text : "<no text>";
  }
  // A node built from a scene-file description, under `parent` (a root when null).
  gr::Node& make(const nlohmann::json& desc, gr::Node* parent = nullptr) {
    return *engine.scene().instantiate(desc, parent, "test");
  }

  gr::Prefs& prefs() { return engine.prefs(); }

  gr::test::LogCapture logs;  // first: quiet before the engine starts
  mutable gr::Engine engine;
  gr::automation::Context automation;
};

}  // namespace widgets::test
