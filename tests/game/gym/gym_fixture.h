#pragma once
// The gym test scene (content/scenes/Scenes_GymTest.json) in a headless engine, with a fresh
// `common` on the engine's in-memory store and an automation context, as the game runs it.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animator.h"
#include "engine/automation/context.h"
#include "engine/engine.h"
#include "engine/input/virtual_joystick.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/gym/EventAnimation.h"
#include "game/platform/log_capture.h"
#include "game/register_game_components.h"
#include "game/state/MessageBox.h"
#include "game/state/common.h"

namespace gym::test {

using Ultility::common;

inline constexpr float kFrame = 1.0f / 60.0f;

class GymScene : public ::testing::Test {
 protected:
  GymScene() : automation(engine) {
    registerGameComponents();
    common::resetToDefaults();
    common::attachPrefs(&engine.prefs());
  }
  ~GymScene() override {
    // Back to what is built (the shop and its purchases are; the crowd is not).
    for (const char* gate : {"onClickThreeSome", "onTryThreePersion"}) CanvasManager::setGateBuilt(gate, false);
    for (const char* gate : {"onTouchShop", "onTouchShowIap", "onTouchNoads"}) CanvasManager::setGateBuilt(gate, true);
    // Tests call game code between frames; a frame carries out the destroys it asked for
    // (Scene::clear at shutdown reads nodes still pending destroy after freeing them).
    engine.frame(kFrame);
    engine.shutdown();
    common::attachPrefs(nullptr);
    common::resetToDefaults();
  }

  // Loads the scene and runs one frame, so every start has run.
  // A map scene loads with no load or bind error, and its controllers come up.
  void expectLoadsCleanly(const std::string& scene) {
    ASSERT_TRUE(engine.scene().loadNow(scene));
    for (const std::string& e : engine.scene().loadErrors()) ADD_FAILURE() << "load: " << e;
    for (const std::string& e : engine.scene().bindErrors()) ADD_FAILURE() << "bind: " << e;
    frames(1);
    EXPECT_NE(character(), nullptr);
    EXPECT_NE(CanvasManager::Instants, nullptr);
    EXPECT_NE(EventAnimation::Instants, nullptr);
  }

  void load(const std::string& scene = "Scenes/GymTest") {
    ASSERT_TRUE(engine.scene().loadNow(scene));
    ASSERT_TRUE(engine.scene().bindErrors().empty()) << engine.scene().bindErrors().front();
    frames(1);
    ASSERT_NE(character(), nullptr);
    ASSERT_NE(EventAnimation::Instants, nullptr);
    ASSERT_NE(CanvasManager::Instants, nullptr);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kFrame);
  }
  void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

  // The shop's handlers as they run once the shop is built: their gates open (closed again
  // when the test ends) and a bare, hidden "ShopMall" panel among the switchable panels.
  void withBuiltShop() {
    for (const char* gate : {"onTouchShop", "onTouchShowIap"}) CanvasManager::setGateBuilt(gate, true);
    gr::Node& shop = node("Panels").createChild("ShopMall");
    shop.setActive(false);
    canvas().list_UI.push_back(&shop);
  }

  // The crowd offer as it runs once the crowd merge is built (gates closed again at the end).
  static void withBuiltCrowd() {
    for (const char* gate : {"onClickThreeSome", "onTryThreePersion"}) CanvasManager::setGateBuilt(gate, true);
  }

  CharacterScript* character() const { return CharacterScript::Instance(); }
  EventAnimation& events() const { return *EventAnimation::Instants; }
  CanvasManager& canvas() const { return *CanvasManager::Instants; }
  gr::Node& node(const std::string& name) const {
    gr::Node* n = engine.scene().findByName(name);
    if (!n) throw std::runtime_error("no node " + name);
    return *n;
  }
  bool panelShown(const std::string& name) const {
    gr::Node* p = canvas().panel(name);
    return p && p->activeSelf();
  }
  std::vector<std::string> shownPanels() const {
    std::vector<std::string> out;
    for (gr::Node* p : canvas().list_UI)
      if (p->activeSelf()) out.push_back(p->name());
    return out;
  }
  std::string message() const { return MessageBox::Instance ? MessageBox::Instance->currentText() : ""; }
  gr::Prefs& prefs() { return engine.prefs(); }
  glm::vec3 at() const { return character()->node().localPosition(); }
  gr::VirtualJoystick& joystick() const { return *node("joymove").getComponent<gr::VirtualJoystick>(); }

  gr::test::LogCapture logs;  // first: quiet before the engine starts
  mutable gr::Engine engine;
  gr::automation::Context automation;
};

}  // namespace gym::test
