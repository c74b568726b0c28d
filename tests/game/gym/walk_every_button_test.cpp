// The dead-end walk, the gate for every later feature: from a fresh save on each gym map, with
// the run's ad services and store, press every button a player can reach on the HUD and in every panel it
// opens, and walk into every zone that is switched on. After each, Escape backs out of whatever
// is open, and the gym must be playable again: the top bars shown, the joystick moves the
// character, the lifting station accepts it. Nothing a player reaches may end in a log line
// only (gym::pendingCall: "(not built yet)"). Buttons and zones are read from the live scene, so
// what later work adds is walked too.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/automation/session.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "game/boosts/GiftReward.h"
#include "game/boosts/ItemFly.h"
#include "game/boosts/ItemFlyAround.h"
#include "game/boosts/ItemSkate.h"
#include "game/needs/SuggestToTraining.h"
#include "game/platform/ads_test_support.h"
#include "game/services/Advertisements.h"
#include "game/services/MasterLib.h"
#include "gym_fixture.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/local_ads.h"
#include "platform/purchases/local_store.h"
#include "platform/services.h"

namespace gym::test {
namespace {

using nlohmann::json;

constexpr const char* kNotBuilt = "(not built yet)";

class WalkEveryButton : public GymScene, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    platform::AdSettings settings = gr::test::testAdSettings();
    settings.simulation.rewardedDuration = 1.0;  // the walk is about where a video leads, not its length
    settings.simulation.interstitialDuration = 1.0;
    localAds_ = &services.setAds(std::make_unique<platform::LocalAds>(engine, settings));
    services.setPurchases(std::make_unique<platform::LocalStore>(engine, platform::LocalStoreSettings{}));
    prefs().setInt("LAN", 0);  // the loading scene asked the language (the chooser would cover the HUD)
    load(GetParam());
    engine.scene().instantiatePrefab("Services", nullptr)->setPersistent(true);
    frames(1);
    // The loading scene's service steps: the modules start, the remote configuration is read.
    Vondra::MasterLib::registered()->InitChildLib({});
    Advertisements::instant->loadRemoteConfig();
    seconds(6.0f);  // the scene's own start-up calls are behind us
  }

  json run(const json& cmd) {
    const json answer = json::parse(session.handle(cmd.dump()));
    return answer;
  }
  void key(const char* name) {
    run({{"cmd", "key"}, {"key", name}, {"down", true}});
    frames(2);
    run({{"cmd", "key"}, {"key", name}, {"down", false}});
    frames(2);
  }
  // Lets a full-screen ad the click started run out, and a reward land.
  void settle() {
    seconds(0.5f);
    for (int i = 0; i < 1200 && localAds_->overlay().fullScreenShowing(); ++i) frames(1);
    seconds(1.5f);
  }

  // Paths (below the canvas) of the buttons a player can press now: shown, interactable, of
  // a visible size, and not covered (the hit test at their centre reaches them).
  std::vector<std::string> reachableButtons() {
    std::vector<std::string> out;
    std::vector<gr::Button*> buttons;
    canvas().node().getComponentsInChildren<gr::Button>(buttons, false);
    for (gr::Button* b : buttons) {
      if (!b->interactable || !b->node().activeInHierarchy() || tiny(b->node())) continue;
      out.push_back(pathOf(b->node()));
    }
    return out;
  }
  static bool tiny(const gr::Node& n) {
    for (const gr::Node* p = &n; p; p = p->parent())
      if (p->localScale().x < 0.05f || p->localScale().y < 0.05f) return true;
    return false;
  }
  std::string pathOf(const gr::Node& n) const {
    std::string path = n.name();
    for (const gr::Node* p = n.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
  }
  // Names of the zones that are on: a trigger with a dispatched tag, shown and enabled.
  std::vector<std::string> activeZones() {
    std::vector<std::string> out;
    for (const std::string& tag : CharacterScript::zoneTags())
      for (gr::Node* n : engine.scene().findAllWithTag(tag)) {
        auto* trigger = n->getComponent<gr::Collider>();
        if (trigger && trigger->enabled() && n->activeInHierarchy()) out.push_back(n->name());
      }
    return out;
  }

  // Escape until nothing is open; an activity with nothing open to close (a toilet visit)
  // brings the character back by itself, so it is waited out. A guide's speech panel has no
  // back button (Escape passes over it): a player taps its continue button.
  void backToTheGym() {
    dismissNoAdPopup();
    for (int i = 0; i < 6 && canvas().topmostPanel(); ++i) {
      key("Escape");
      settle();
    }
    // A panel whose way out comes after a moment (the fight ladder's search) is backed out of
    // as soon as its close shows.
    for (int i = 0; i < 40 && character()->_status != STATUS::WAIT; ++i) {
      if (!canvas().topmostPanel()) {
        seconds(0.5f);
        continue;
      }
      key("Escape");
      settle();
    }
    seconds(1.5f);
    continueTheGuide();
  }
  // The ad manager's "no ad" popup lies over everything, outside "Panels" (the back key passes
  // it over): a player taps its OK.
  void dismissNoAdPopup() {
    gr::Node* popup = engine.scene().findByName("PopUpNoAd");
    if (!popup || !popup->activeInHierarchy()) return;
    run({{"cmd", "click"}, {"path", pathOf(*popup) + "/Panel/BtnOk"}});
    seconds(0.3f);
  }
  bool guideShown() const { return canvas().TutorialUI && canvas().TutorialUI->activeInHierarchy(); }
  // Walks into `node` as a player does: what the game opens on the way and stops the walk for
  // (a pickup's offer, a guide) is backed out of, and the walk goes on.
  json walkInto(const char* node) {
    json walk;
    for (int i = 0; i < 3; ++i) {
      walk = run({{"cmd", "walk_to"}, {"node", node}, {"timeout", 40}});
      seconds(0.3f);
      const bool stoppedByAPanel = walk.value("outcome", "") == "blocked" && character()->_status == STATUS::WAIT &&
                                   (canvas().topmostPanel() || guideShown());
      if (!stoppedByAPanel) break;
      backToTheGym();
    }
    return walk;
  }
  void continueTheGuide() {
    if (!guideShown()) return;
    const json tap = run({{"cmd", "click"}, {"path", pathOf(*canvas().TutorialUI) + "/Box/ContinousTutorial"}});
    EXPECT_TRUE(tap.value("ok", false)) << "the guide's continue button: " << tap.dump();
    seconds(0.5f);
  }

  // With the toilet meter empty a station refuses, and the game's way out is taken as a player
  // takes it: the floor guide points at the toilet, its zone opens the building's panel, its
  // button sends the character in, and it comes back out with the meter full. (The joystick
  // check may have walked it into the toilet zone already.)
  void visitTheToilet() {
    SCOPED_TRACE("the toilet meter is empty");
    continueTheGuide();  // the first time the meter empties, wherever the character is
    json walk;
    if (character()->_status == STATUS::WAIT) {
      walkInto(kAreas[station_ % 4]);
      EXPECT_EQ(character()->_status, STATUS::WAIT) << "a station took the character with the meter empty";
      EXPECT_EQ(message(), "你得去上厕所!!!");
      continueTheGuide();
      // An empty food meter comes first: the guide then points at the food counter.
      if (SuggestToTraining* guide = SuggestToTraining::Instants) {
        EXPECT_EQ(guide->target, common::save_hungry > 0.0f ? guide->target_toilet : guide->target_food);
      }
      walk = walkInto("GotoToilet");
      seconds(0.2f);
    }
    ASSERT_EQ(character()->_status, STATUS::GOTOTOILET)
        << "the toilet zone did not take the character: " << walk.dump();
    gr::Node* button = canvas().panel("TapGoToToilet")->find("gotoToilet");
    if (!button) {  // the button may sit deeper in the panel
      std::vector<gr::Button*> buttons;
      canvas().panel("TapGoToToilet")->getComponentsInChildren<gr::Button>(buttons, false);
      for (gr::Button* b : buttons)
        if (b->node().name() == "gotoToilet") button = &b->node();
    }
    ASSERT_NE(button, nullptr);
    const json tap = run({{"cmd", "click"}, {"path", pathOf(*button)}});
    ASSERT_TRUE(tap.value("ok", false)) << tap.dump();
    settle();
    for (int i = 0; i < 40 && character()->_status != STATUS::WAIT; ++i) seconds(0.5f);
    seconds(1.5f);
    EXPECT_EQ(character()->_status, STATUS::WAIT) << "the toilet visit did not bring the character back";
    EXPECT_GT(common::save_toilet, 0.0f);
    ++toiletVisits_;
  }

  // The gym is playable: bars shown, the stick walks, a station takes the character.
  void expectPlayable(const std::string& what) {
    SCOPED_TRACE(what);
    ASSERT_NE(CanvasManager::Instants, nullptr);
    EXPECT_TRUE(canvas().TopMain->activeInHierarchy());
    EXPECT_TRUE(canvas().MidMain->activeInHierarchy());
    EXPECT_EQ(character()->_status, STATUS::WAIT) << "status " << static_cast<int>(character()->_status);
    EXPECT_FALSE(character()->is_stop_move);
    const glm::vec3 from = at();
    walkDirection_ = -walkDirection_;  // back and forth, away from the walls
    run({{"cmd", "joystick"}, {"x", 0.0}, {"y", walkDirection_}});
    seconds(0.6f);
    run({{"cmd", "joystick"}, {"x", 0.0}, {"y", 0.0}});
    frames(2);
    EXPECT_GT(glm::length(at() - from), 0.05f) << "the joystick moves nothing";
    // A station takes the character: the next one in turn, walked to as a player does. The
    // joystick check may have walked it into one. The toilet meter may be empty, or empty on the
    // way: the refusal then sends the character to the toilet first, as a player goes.
    if (character()->_status == STATUS::GOTOTOILET && common::save_toilet <= 0.0f) visitTheToilet();
    const char* area = kAreas[station_++ % 4];
    json walk;
    for (int tries = 0; tries < 2 && character()->_status == STATUS::WAIT; ++tries) {
      if (common::save_toilet <= 0.0f) visitTheToilet();
      walk = walkInto(area);
    }
    if (kRequireStation) {
      EXPECT_TRUE(character()->is_stop_move && character()->_status != STATUS::WAIT)
          << "no station takes the character: " << walk.dump() << " at " << at().x << ", " << at().z;
    }
    if (character()->_status == STATUS::WAIT) return;
    backToTheGym();
    EXPECT_EQ(character()->_status, STATUS::WAIT) << "Escape did not bring the character back from " << area;
  }

  // What a press left in the log that only says it was asked for.
  void expectNoLogOnly(size_t before, const std::string& what) {
    // The gym's own clocks run on meanwhile; what they ask for is not the press's outcome.
    // (and a new map's scene start after the flight).
    static const char* const kClocks[] = {
        "calculatorPosEnableItemSkate", "hide the skate pickup", "ItemFlyAround",  "daily-task countdown",
        "offline income check",         "world-time request",    "List_enemy_slap"};
    const auto lines = logs.matching(kNotBuilt);
    for (size_t i = before; i < lines.size(); ++i) {
      bool clock = false;
      for (const char* c : kClocks) clock = clock || lines[i].find(c) != std::string::npos;
      if (!clock) ADD_FAILURE() << what << " ends in a log line: " << lines[i];
    }
  }

  // Presses `path` (and then each button it brought up, one per visit), backs out, checks.
  void walkButton(const std::string& path, const std::set<std::string>& hud) {
    const size_t before = logs.matching(kNotBuilt).size();
    CanvasManager* scene = CanvasManager::Instants;
    const json click = run({{"cmd", "click"}, {"path", path}});
    if (!click.value("ok", false)) {  // covered, or gone: not reachable
      std::printf("skip %s: %s\n", path.c_str(), click.dump().c_str());
      return;
    }
    ++pressed_;
    settle();
    if (CanvasManager::Instants == scene) expectNoLogOnly(before, path);
    std::vector<std::string> opened;
    for (const std::string& p : reachableButtons())
      if (!hud.count(p)) opened.push_back(p);
    backToTheGym();
    expectPlayable("after " + path);
    for (const std::string& inner : opened) {
      if (CanvasManager::Instants != scene) break;  // the press changed the map
      if (!run({{"cmd", "click"}, {"path", path}}).value("ok", false)) break;
      settle();
      const size_t mark = logs.matching(kNotBuilt).size();
      if (!run({{"cmd", "click"}, {"path", inner}}).value("ok", false)) {
        backToTheGym();  // the panel stays open otherwise, and its button cannot be pressed again
        continue;
      }
      ++pressed_;
      settle();
      expectNoLogOnly(mark, path + " then " + inner);
      backToTheGym();
      expectPlayable("after " + path + " then " + inner);
    }
  }

  // Other zones on the way (a station, the toilet) would take the character first: a player
  // walks round them, so the walk switches them off until it has arrived. They are found again
  // afterwards by tag and name: the walk may have replaced the scene.
  json approach(const std::string& zone) {
    const auto others = [&](bool on, std::set<std::string>& names) {
      for (const std::string& tag : CharacterScript::zoneTags())
        for (gr::Node* n : engine.scene().findAllWithTag(tag)) {
          auto* trigger = n->getComponent<gr::Collider>();
          if (n->name() == zone || !trigger || trigger->enabled() == on) continue;
          if (on && !names.count(tag + "/" + n->name())) continue;
          trigger->setEnabled(on);
          names.insert(tag + "/" + n->name());
        }
    };
    std::set<std::string> off;
    others(false, off);
    json walk = run({{"cmd", "walk_to"}, {"node", zone}, {"timeout", 30}});
    // Already standing in it (a return that leaves the character in place): the zone comes
    // anew, as a step out and back in would bring it.
    if (walk.value("frames", -1) == 0)
      if (gr::Node* n = engine.scene().findByName(zone))
        if (auto* trigger = n->getComponent<gr::Collider>(); trigger && trigger->enabled()) {
          trigger->setEnabled(false);
          frames(2);
          trigger->setEnabled(true);
          frames(2);
        }
    others(true, off);
    return walk;
  }

  // Walks into `zone`, presses each button its panel brings (one per visit), backs out, checks.
  void walkZone(const std::string& zone, const std::set<std::string>& hud) {
    const size_t before = logs.matching(kNotBuilt).size();
    approach(zone);
    settle();
    expectNoLogOnly(before, "zone " + zone);
    std::vector<std::string> opened;
    for (const std::string& p : reachableButtons())
      if (!hud.count(p)) opened.push_back(p);
    backToTheGym();
    expectPlayable("after zone " + zone);
    pressEach(
        opened, [&] { approach(zone); }, 1.0f, "zone " + zone);
  }

  // Presses each of `opened`, one per showing (`show`, then `wait` seconds), backing out and
  // checking the gym after each; a button the showing did not bring back is passed over.
  void pressEach(const std::vector<std::string>& opened, const std::function<void()>& show, float wait,
                 const std::string& what) {
    for (const std::string& inner : opened) {
      show();
      seconds(wait);
      const size_t mark = logs.matching(kNotBuilt).size();
      if (!run({{"cmd", "click"}, {"path", inner}}).value("ok", false)) {
        backToTheGym();
        continue;
      }
      ++pressed_;
      settle();
      expectNoLogOnly(mark, what + " then " + inner);
      backToTheGym();
      expectPlayable("after " + what + " then " + inner);
    }
  }

  // Brings a feature up with `show` (a pickup flown in, a panel opened, a walk into it), then
  // presses each button it opened, one per showing, backing out and checking the gym each time.
  void walkOffer(const std::string& what, const std::function<void()>& show, const std::set<std::string>& hud) {
    SCOPED_TRACE(what);
    const size_t before = logs.matching(kNotBuilt).size();
    show();
    settle();
    expectNoLogOnly(before, what);
    std::vector<std::string> opened;
    for (const std::string& p : reachableButtons())
      if (!hud.count(p)) opened.push_back(p);
    EXPECT_TRUE(what.starts_with("walk") || !opened.empty()) << what << " brought up no button";
    backToTheGym();
    expectPlayable("after " + what);
    pressEach(opened, show, 0.5f, what);
  }

  platform::Services& services = platform::services(engine);
  platform::LocalAds* localAds_ = nullptr;
  gr::automation::Session session{automation, kFrame};
  float walkDirection_ = 1.0f;
  static constexpr const char* kAreas[] = {"lifting_area", "running_area", "swat_area", "boxing_area"};
  int station_ = 0;
  int toiletVisits_ = 0;
  static constexpr bool kRequireStation = true;
  int pressed_ = 0;
};

TEST_P(WalkEveryButton, EveryReachableButtonAndZoneLeadsBackToAPlayableGym) {
  expectPlayable("at the start");
  const std::vector<std::string> hudList = reachableButtons();
  const std::set<std::string> hud(hudList.begin(), hudList.end());
  ASSERT_FALSE(hud.empty());
  for (const std::string& path : hudList) walkButton(path, hud);
  const std::vector<std::string> zones = activeZones();
  EXPECT_FALSE(zones.empty());
  for (const std::string& zone : zones) walkZone(zone, hud);
  EXPECT_GE(pressed_, 8);
  // The toilet's way out is walked at least once: a walk too short to empty the meter empties it.
  if (toiletVisits_ == 0) {
    common::save_toilet = 0.0f;
    frames(2);
    backToTheGym();
    expectPlayable("with the toilet meter emptied");
  }
  EXPECT_GE(toiletVisits_, 1);
  std::printf("pressed %d buttons, walked %zu zones, %d toilet visits\n", pressed_, zones.size(), toiletVisits_);
  // A button of an unbuilt feature is not on screen, whatever showed the HUD.
  for (const auto& gate : CanvasManager::buttonGates())
    for (const std::string& path : reachableButtons())
      if (!gate.built) {
        EXPECT_EQ(path.find(gate.handler), std::string::npos) << path << " waits for " << gate.feature;
      }
}

// What the idle loop turned on, brought up on purpose (the walk above meets them only when their
// clocks happen to): a flying pickup, the skate pickup and its offer, the gift box, a balloon,
// the festive hat's notice and the offline-income panel.
TEST_P(WalkEveryButton, EveryPickupAndOfferOfTheIdleLoopLeadsBackToAPlayableGym) {
  expectPlayable("at the start");
  const std::vector<std::string> hudList = reachableButtons();
  const std::set<std::string> hud(hudList.begin(), hudList.end());
  ItemFlyAround* flying = ItemFlyAround::Instant;
  ASSERT_NE(flying, nullptr);
  walkOffer(
      "a flying pickup",
      [&] {
        flying->removeAllChildFly();
        frames(1);
        flying->randonItemFly();
        frames(1);
        ASSERT_FALSE(flying->flyingItems().empty());
        const json tap = run({{"cmd", "click"}, {"path", pathOf(flying->flyingItems().front()->node())}});
        EXPECT_TRUE(tap.value("ok", false)) << tap.dump();
      },
      hud);
  ASSERT_NE(ItemSkate::Instant, nullptr);
  walkOffer(
      "the skate pickup",
      [&] {
        ItemSkate::Instant->place(at());
        frames(1);
        // "item_skate" also names the HUD's boost item, so the character is put on the pickup,
        // from a step away: the pickup may come back where the character still stands.
        const glm::vec3 spot = ItemSkate::Instant->node().position();
        character()->node().setPosition({spot.x + 1.5f, at().y, spot.z});
        seconds(0.2f);
        character()->node().setPosition({spot.x, at().y, spot.z});
        seconds(0.2f);
        EXPECT_TRUE(panelShown("TapSkate"));
      },
      hud);
  // The gift box pays once its block from any earlier gift is over.
  bool firstShowing = true;
  walkOffer(
      "walk into the gift box",
      [&] {
        seconds(boosts::kGiftResetSeconds + 0.5f);
        const int coins = common::TotalCoin;
        walkInto("Chest");
        settle();  // an interstitial may come first
        if (firstShowing) {
          EXPECT_GT(common::TotalCoin, coins) << "the gift box paid nothing";
        }
        firstShowing = false;
      },
      hud);
  walkOffer(
      "walk into a balloon", [&] { walkInto("Balloon_0"); }, hud);
  walkOffer(
      "the festive hat's notice",
      [&] {
        canvas().onTouchShop();
        canvas().onShowUI("newItemShopOpen", false);
      },
      hud);
  walkOffer(
      "the offline income",
      [&] {
        common::is_open_game = true;
        common::isCheckMoneyInCome = true;
        const int64_t now = static_cast<int64_t>(engine.deviceClock().unixTime());
        prefs().setString(common::DataKey_Time_Quit_Game, std::to_string(now - 3600));
        canvas().checkMoneyInCome();
        EXPECT_TRUE(panelShown("OfflineIncom"));
      },
      hud);
}

INSTANTIATE_TEST_SUITE_P(Maps, WalkEveryButton, ::testing::Values("Scenes/Swiming", "Scenes/Holliday2"),
                         [](const auto& info) { return std::string(info.param).substr(7); });

}  // namespace
}  // namespace gym::test
