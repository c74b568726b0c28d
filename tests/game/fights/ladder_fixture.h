#pragma once
// The gym test scene with the run's ad services and the bout's panel (a bare stand-in while the
// scene has none), so the ladder's whole way is walked: zone or challenge list, search,
// fight button, ring, the fight panel alone; or the close, back to a playable gym.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/automation/session.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/fights/InfoBattle.h"
#include "game/gym/gym_fixture.h"
#include "game/localization/LanguageManager.h"
#include "game/platform/ads_test_support.h"
#include "game/services/Advertisements.h"
#include "game/services/MasterLib.h"
#include "platform/ads/local_ads.h"
#include "platform/services.h"

namespace fights::test {

using nlohmann::json;
using Ultility::common;

class LadderScene : public gym::test::GymScene {
 protected:
  void SetUp() override {
    platform::AdSettings settings = gr::test::testAdSettings();
    settings.simulation.rewardedDuration = 1.0;
    localAds_ = &services.setAds(std::make_unique<platform::LocalAds>(engine, settings));
    prefs().setInt("LAN", static_cast<int>(Vondra::LanguageName::ZH));  // the texts as the game ships them
    load();
    engine.scene().instantiatePrefab("Services", nullptr)->setPersistent(true);
    frames(1);
    Vondra::MasterLib::registered()->InitChildLib({});
    Advertisements::instant->loadRemoteConfig();
    seconds(6.0f);
    common::save_toilet = 400.0f;
    ASSERT_EQ(character()->_status, STATUS::WAIT);
  }

  // The bout's panel, shown alone by the fight button: the scene's, or a bare stand-in.
  gr::Node& withFightPanel() {
    if (gr::Node* built = canvas().panel(InfoBattle::kFightPanel)) return *built;
    gr::Node& fight = node("Panels").createChild(InfoBattle::kFightPanel);
    fight.setActive(false);
    canvas().list_UI.push_back(&fight);
    return fight;
  }

  json run(const json& cmd) { return json::parse(session.handle(cmd.dump())); }
  void escape() {
    run({{"cmd", "key"}, {"key", "Escape"}, {"down", true}});
    frames(2);
    run({{"cmd", "key"}, {"key", "Escape"}, {"down", false}});
    frames(2);
  }
  bool click(const std::string& path) { return run({{"cmd", "click"}, {"path", path}}).value("ok", false); }

  std::string pathOf(const gr::Node& n) const {
    std::string path = n.name();
    for (const gr::Node* p = n.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
  }
  gr::Collider& trigger(const std::string& name) { return *node(name).getComponent<gr::Collider>(); }
  void enterZone(const std::string& name) { character()->onTriggerEnter(trigger(name)); }

  InfoBattle& ladder() const { return *InfoBattle::Instants; }
  gr::Node& ladderPanel() const { return *canvas().panel("TapInfoBattle"); }
  std::string text(const std::string& path) const {
    gr::Node* n = ladderPanel().find(path);
    auto* t = n ? n->getComponent<gr::Text>() : nullptr;
    return t ? t->text : "<no text " + path + ">";
  }
  bool shown(gr::Node* n) const { return n && n->activeInHierarchy(); }
  // Opens a ladder the way the player does and waits the search out (3 s at most).
  void openAndSearch(bool boxing) {
    if (boxing)
      character()->gotoBoxingFight();
    else
      character()->gotoSlapFight();
    frames(1);
    ASSERT_NE(InfoBattle::Instants, nullptr);
    seconds(3.1f);
    ASSERT_FALSE(ladder().isSearching);
  }

  // The gym is playable: bars back, the character free, the joystick on.
  void expectPlayable() {
    EXPECT_TRUE(canvas().TopMain->activeInHierarchy());
    EXPECT_TRUE(canvas().MidMain->activeInHierarchy());
    EXPECT_EQ(character()->_status, STATUS::WAIT);
    EXPECT_FALSE(character()->is_stop_move);
    EXPECT_TRUE(character()->joystickOn());
    EXPECT_FALSE(panelShown("TapInfoBattle"));
  }

  platform::Services& services = platform::services(engine);
  platform::LocalAds* localAds_ = nullptr;
  gr::automation::Session session{automation, gym::test::kFrame};
};

}  // namespace fights::test
