// The named zones and their ways back, on the holiday map with the run's ad services: the
// champion's entry panel, the festive tree, the pool in and out, the fight ladder's close, and
// the back key (Escape, the gamepad's B) on what is open, on nothing, and during a toilet visit.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/automation/session.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "game/platform/ads_test_support.h"
#include "game/services/Advertisements.h"
#include "game/services/AudioAds.h"
#include "game/services/MasterLib.h"
#include "gym_fixture.h"
#include "platform/ads/local_ads.h"
#include "platform/audioads/local_audio_ads.h"
#include "platform/services.h"

namespace gym::test {
namespace {

using nlohmann::json;

// Shared setup and input helpers for the zone tests. Commands go through an automation session as
// a script would send them, while zone entries are usually faked by calling onTriggerEnter with
// the zone's collider, which skips the walk.
class NamedZones : public GymScene {
 protected:
  void SetUp() override {
    // The services object owns the ads; the pointer is kept only so that tests can read its
    // request counters.
    localAds_ = &services.setAds(std::make_unique<platform::LocalAds>(engine, gr::test::testAdSettings()));
    platform::AudioAdSettings icons;
    icons.simulation.initDelay = 0.1;
    icons.simulation.requestDelay = 0.1;
    services.setAudioAds(std::make_unique<platform::LocalAudioAds>(engine, icons));
    prefs().setInt("LAN", 0);  // the language was chosen (the chooser would cover the HUD)
    load("Scenes/Holliday2");
    // The local ad services are registered before this prefab is instantiated, and the libraries
    // are initialised after it, because registered() and Advertisements::instant are dereferenced
    // just below.
    engine.scene().instantiatePrefab("Services", nullptr)->setPersistent(true);
    frames(1);
    Vondra::MasterLib::registered()->InitChildLib({});
    Advertisements::instant->loadRemoteConfig();
    // Six seconds are 360 frames of kFrame. The character must have settled in WAIT by then, or
    // the test body does not run.
    seconds(6.0f);
    ASSERT_EQ(character()->_status, STATUS::WAIT);
  }

  // The answer is returned without checking its "ok" field, so a refused command shows up only in
  // the state the caller checks next. Tests that walk print the answer when that check fails.
  json run(const json& cmd) { return json::parse(session.handle(cmd.dump())); }
  // The key is released as well as pressed, with frames after both, so that a later call is a new
  // press and not a key still held down.
  void escape() {
    run({{"cmd", "key"}, {"key", "Escape"}, {"down", true}});
    frames(2);
    run({{"cmd", "key"}, {"key", "Escape"}, {"down", false}});
    frames(2);
  }
  // Goes straight to the engine's input rather than through the session, unlike escape().
  void gamepadB() {
    engine.input().injectGamepadButton(gr::GamepadButton::B, true);
    frames(2);
    engine.input().injectGamepadButton(gr::GamepadButton::B, false);
    frames(2);
  }
  // The button `name` anywhere below the panel, shown or not; null when it has none.
  gr::Button* button(const std::string& panelName, const std::string& name) {
    std::vector<gr::Button*> buttons;
    // The panel must exist, as the result is dereferenced unchecked. Passing true includes
    // inactive nodes, which lets a test find a button in order to prove it is hidden.
    canvas().panel(panelName)->getComponentsInChildren<gr::Button>(buttons, true);
    for (gr::Button* b : buttons)
      if (b->node().name() == name) return b;
    return nullptr;
  }
  void click(const std::string& panelName, const std::string& name) {
    gr::Button* b = button(panelName, name);
    // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
    ASSERT_NE(b, nullptr) << panelName << " has no " << name;
    ASSERT_TRUE(b->click());
    frames(2);
  }
  gr::Collider& trigger(const std::string& name) { return *node(name).getComponent<gr::Collider>(); }
  // The gym is playable: both top bars shown, the character free in `status`, the stick walks it.
  void expectPlayable(STATUS status = STATUS::WAIT) {
    EXPECT_TRUE(canvas().TopMain->activeInHierarchy());
    EXPECT_TRUE(canvas().MidMain->activeInHierarchy());
    EXPECT_EQ(character()->_status, status) << "status " << static_cast<int>(character()->_status);
    EXPECT_FALSE(character()->is_stop_move);
    // Flags alone could look right while the character is stuck, so the stick is held for half a
    // second (30 frames) and must move it more than 0.05. This shifts the character, so position
    // checks belong before the call.
    const glm::vec3 from = at();
    run({{"cmd", "joystick"}, {"x", 0.0}, {"y", -1.0}});
    seconds(0.5f);
    run({{"cmd", "joystick"}, {"x", 0.0}, {"y", 0.0}});
    frames(2);
    EXPECT_GT(glm::length(at() - from), 0.05f) << "the joystick moves nothing";
  }

  platform::Services& services = platform::services(engine);
  platform::LocalAds* localAds_ = nullptr;
  // Built from the base fixture's `automation`, which is constructed before this class's members
  // and destroyed after them.
  gr::automation::Session session{automation, kFrame};
};

// ---------------------------------------------------------------- champion

enum class WayBack { Escape, GamepadB, CloseButton };
// Indexed by the numeric value of WayBack, so both lists must keep the same order.
constexpr const char* kWayNames[] = {"Escape", "GamepadB", "CloseButton"};

class ChampionWayBack : public NamedZones, public ::testing::WithParamInterface<WayBack> {
 protected:
  // The three ways share one test body, so a key press and the panel's own button are held to the
  // same result.
  void press(WayBack way) {
    switch (way) {
      case WayBack::Escape: escape(); return;
      case WayBack::GamepadB: gamepadB(); return;
      case WayBack::CloseButton: click("TapChampion", "onQuitChampion"); return;
    }
  }
};

TEST_P(ChampionWayBack, TheChampionOpensItsPanelWithoutAPlayButtonAndItsCloseReturnsTheGym) {
  character()->onTriggerEnter(trigger("NPC_Champion"));
  frames(2);
  ASSERT_EQ(character()->_status, STATUS::OPENTAP);
  EXPECT_TRUE(character()->is_stop_move);
  // The stick counts as taken away if its node is hidden or its component is disabled; either is
  // enough.
  EXPECT_FALSE(joystick().node().activeInHierarchy() && joystick().enabled());
  EXPECT_EQ(shownPanels(), std::vector<std::string>{"TapChampion"});
  EXPECT_EQ(canvas().topmostPanel(), canvas().panel("TapChampion"));
  // The button has to exist but be hidden. A missing button would fail the first check instead of
  // passing as hidden.
  gr::Button* play = button("TapChampion", "onTouchGotoChampion");
  ASSERT_NE(play, nullptr);
  EXPECT_FALSE(play->node().activeInHierarchy()) << "the arena is not built: no play button";

  press(GetParam());
  EXPECT_FALSE(panelShown("TapChampion"));
  expectPlayable();
}

INSTANTIATE_TEST_SUITE_P(Ways, ChampionWayBack,
                         ::testing::Values(WayBack::Escape, WayBack::GamepadB, WayBack::CloseButton),
                         [](const auto& info) { return std::string(kWayNames[static_cast<int>(info.param)]); });

// ---------------------------------------------------------------- festive tree

TEST_F(NamedZones, TheFestiveTreeAsksForTheCollapsibleBannerAndTheIconAdAndTheCharacterWalksOn) {
  common::config_banner_adaptive = false;
  common::showCollapsibleBanner = true;
  common::banner_CB1_on_off = true;
  common::list_collap_check = {1};
  Advertisements::instant->canShowBannerFirst = true;
  Advertisements::instant->canShowCollap = true;
  ASSERT_NE(AudioAds::Instant, nullptr);
  AudioAds::Instant->ids = {"3f2a9c1e-7b4d-4e8a-9c21-5d6f8a0b1e73", "482913657", "gR7kP2mXq9TzL4vNb8WcYd"};
  common::Audio_Ad_capping = 1;
  for (int key = 0; key < 2; ++key) Advertisements::instant->checkCappingAudioAds();  // both remote keys in
  // Two seconds comfortably outlast the 0.1 s initialisation and 0.1 s request delays set in
  // SetUp, so an icon can be ready.
  seconds(2.0f);
  ASSERT_TRUE(AudioAds::Instant->canShowAudioAds);
  // Startup may already have requested ads, so the counts are taken just before the trigger and
  // compared by difference: exactly one more of each.
  const int banners = localAds_->second().bannerRequests();
  const int icons = AudioAds::Instant->iconsShown();

  character()->onTriggerEnter(trigger("TreeNoel"));
  seconds(0.5f);
  EXPECT_EQ(localAds_->second().bannerRequests(), banners + 1);
  EXPECT_EQ(AudioAds::Instant->iconsShown(), icons + 1);
  EXPECT_EQ(canvas().topmostPanel(), nullptr);
  expectPlayable();
}

// ---------------------------------------------------------------- pool

TEST_F(NamedZones, ThePoolTakesTheCharacterInLetsItSwimAndClimbsItOutFree) {
  node("collider_not_swim").setActive(true);  // off in the maps until the pool outing exists
  character()->onTriggerEnter(trigger("goSwim"));
  EXPECT_TRUE(character()->is_stop_move);
  // Going in swaps the two colliders. The first was switched on by hand above, so this check sees
  // a real change.
  EXPECT_FALSE(node("collider_not_swim").activeSelf());
  EXPECT_TRUE(node("collider_swim").activeSelf()) << "the way out is open";
  seconds(1.1f);
  EXPECT_EQ(character()->_status, STATUS::GOTO_SWIM);
  seconds(2.8f);
  // About 3.9 seconds after the trigger the character must be at the start position and free
  // again. The target is read from the scene, so moving that node in the map does not break the
  // test.
  const glm::vec3 start = node("pos_start_swim").localPosition();
  EXPECT_NEAR(glm::length(at() - start), 0.0f, 0.05f) << "at " << at().x << ", " << at().z;
  EXPECT_FALSE(character()->is_stop_move);
  // swimming: the stick moves it in the water
  const glm::vec3 from = at();
  run({{"cmd", "joystick"}, {"x", 1.0}, {"y", 0.0}});
  seconds(0.3f);
  run({{"cmd", "joystick"}, {"x", 0.0}, {"y", 0.0}});
  frames(2);
  EXPECT_GT(glm::length(at() - from), 0.02f) << "the swimmer does not move";

  character()->onTriggerEnter(trigger("outSwim"));
  EXPECT_TRUE(character()->is_stop_move);
  // Leaving swaps the colliders back at once, before the climb out has run.
  EXPECT_TRUE(node("collider_not_swim").activeSelf());
  EXPECT_FALSE(node("collider_swim").activeSelf());
  seconds(3.2f);
  EXPECT_NEAR(at().x, 1.7f, 0.01f);
  EXPECT_NEAR(at().y, 0.0f, 0.01f);
  EXPECT_NEAR(at().z, 9.3f, 0.01f);
  // The status after the pool is SWIMMING_POOL and not the default WAIT, yet the character must
  // walk freely in it.
  expectPlayable(STATUS::SWIMMING_POOL);
}

// ---------------------------------------------------------------- fight ladder close

struct LadderCase {
  const char* name;
  bool fromChallenge;
  STATUS status;
  bool staysPut;
  float returnX;  // where the ladder's return walks to, z 1.654
};

// Runs the close once for each origin of the ladder; the flag and the status together select where
// the character ends up.
class LadderClose : public NamedZones, public ::testing::WithParamInterface<LadderCase> {};

TEST_P(LadderClose, ClosingTheLadderFreesTheCharacterAndSwitchesTheFightTriggersOn) {
  const LadderCase& c = GetParam();
  // As a fight leaves the gym: the character held, the HUD off, the fight triggers (on in the
  // map once the fights exist) switched off.
  for (const char* t : {"NPC_slap", "NPC_fight"}) node(t).setActive(true);
  character()->is_stop_move = true;
  character()->_status = c.status;
  canvas().offUIMainMenu();
  for (const char* t : {"NPC_slap", "NPC_fight"}) trigger(t).setEnabled(false);
  common::gotoFromChallenge = c.fromChallenge;
  // Taken before the close, so that the case that stays put can be compared with it after 1.2
  // seconds.
  const glm::vec3 before = at();

  canvas().CloseInfoBattle();
  EXPECT_FALSE(common::gotoFromChallenge);
  // The triggers are already back on when the close returns, before any frame of the walk has run.
  for (const char* t : {"NPC_slap", "NPC_fight"}) EXPECT_TRUE(trigger(t).enabled()) << t;
  seconds(1.2f);
  if (c.staysPut) {
    EXPECT_NEAR(glm::length(at() - before), 0.0f, 1e-3f);
  } else {
    EXPECT_NEAR(at().x, c.returnX, 1e-3f);
    EXPECT_NEAR(at().z, 1.654f, 1e-3f);
  }
  expectPlayable();
}

// Without the challenge flag the status picks the return point: FIGHTING ends at x -1.24, SLAPING
// at x 0.65. The challenge case is also FIGHTING but stays where it is, so the flag takes
// precedence; its returnX of 0 is not read.
INSTANTIATE_TEST_SUITE_P(Branches, LadderClose,
                         ::testing::Values(LadderCase{"FromTheChallengeList", true, STATUS::FIGHTING, true, 0.0f},
                                           LadderCase{"BoxingFight", false, STATUS::FIGHTING, false, -1.24f},
                                           LadderCase{"SlapFight", false, STATUS::SLAPING, false, 0.65f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A return asked for during a body change is ignored: the panel that asked must stay up so the
// player can ask again, or the character is left stopped with nothing to press.
TEST_F(NamedZones, AClosePressedDuringABodyChangeKeepsItsPanelForAnotherPress) {
  struct Close {
    const char* panel;
    std::function<void()> open;
    std::function<void()> press;
  };
  // Added to list_UI because the canvas looks up its switchable panels there.
  canvas().list_UI.push_back(&node("Panels").createChild("TapInfoBattle"));  // the ladder, bare
  const Close closes[] = {
      {"TapChampion", [&] { character()->onTriggerEnter(trigger("NPC_Champion")); }, [&] { escape(); }},
      {"TapInfoBattle",
       [&] {
         character()->is_stop_move = true;
         character()->_status = STATUS::FIGHTING;
         canvas().onShowUI("TapInfoBattle", true);
       },
       [&] { canvas().CloseInfoBattle(); }},
  };
  for (const Close& c : closes) {
    SCOPED_TRACE(c.panel);
    c.open();
    frames(2);
    ASSERT_TRUE(panelShown(c.panel));
    // Set by hand to stand for a body change in progress. The first press must leave the panel up;
    // once the flag is cleared, the same press must close it.
    character()->isChangeBody = true;
    c.press();
    EXPECT_TRUE(panelShown(c.panel)) << "the close was swallowed: nothing left to press";
    character()->isChangeBody = false;
    c.press();
    seconds(1.2f);
    EXPECT_FALSE(panelShown(c.panel));
    // Also leaves the gym in a normal state for the next panel in the loop.
    expectPlayable();
  }
}

TEST_F(NamedZones, DuringTheTutorialTheLadderCloseDoesNothing) {
  common::isTutorial = true;
  character()->is_stop_move = true;
  character()->_status = STATUS::FIGHTING;
  common::gotoFromChallenge = true;
  canvas().CloseInfoBattle();
  EXPECT_EQ(character()->_status, STATUS::FIGHTING);
  EXPECT_TRUE(character()->is_stop_move);
  // The flag surviving shows that the close stopped before its first effects, since a normal close
  // clears it.
  EXPECT_TRUE(common::gotoFromChallenge);
}

// ---------------------------------------------------------------- back key

TEST_F(NamedZones, TheBackKeyClosesOnlyTheTopmostOfTwoOpenPanels) {
  common::save_toilet = 100.0f;
  const json walk = run({{"cmd", "walk_to"}, {"node", "lifting_area"}, {"timeout", 30}});
  seconds(0.6f);
  ASSERT_EQ(character()->_status, STATUS::LIFT) << walk.dump();
  // Opened on top of the station panel, so two panels are up and the order of closing matters.
  canvas().onTouchSetting(true);  // the settings over the station panel
  ASSERT_EQ(canvas().topmostPanel(), canvas().panel("TapSetting"));

  // One press removes the settings only. The second press, from the gamepad, then reaches the
  // station panel, which shows that both keys follow the same order.
  escape();
  EXPECT_EQ(shownPanels(), std::vector<std::string>{"TapLifting"});
  EXPECT_EQ(character()->_status, STATUS::LIFT) << "the station under the settings was left";
  EXPECT_EQ(canvas().topmostPanel(), canvas().panel("TapLifting"));
  gamepadB();  // the station's own back
  seconds(1.2f);
  EXPECT_TRUE(shownPanels().empty());
  expectPlayable();
}

TEST_F(NamedZones, EscapeWithNothingOpenChangesNothing) {
  ASSERT_EQ(canvas().topmostPanel(), nullptr);
  const glm::vec3 before = at();
  escape();
  gamepadB();
  EXPECT_TRUE(shownPanels().empty());
  // Position is compared before expectPlayable(), which walks the character itself.
  EXPECT_NEAR(glm::length(at() - before), 0.0f, 1e-4f);
  expectPlayable();
}

TEST_F(NamedZones, EscapeDuringAToiletVisitDoesNothingAndTheVisitEnds) {
  common::save_toilet = 10.0f;
  const json walk = run({{"cmd", "walk_to"}, {"node", "GotoToilet"}, {"timeout", 40}});
  seconds(0.3f);
  ASSERT_EQ(character()->_status, STATUS::GOTOTOILET) << walk.dump();
  click("TapGoToToilet", "gotoToilet");
  seconds(0.5f);
  ASSERT_EQ(canvas().topmostPanel(), nullptr) << "nothing is open during the visit";
  // The status is recorded rather than named, so the test requires only that the keys leave it
  // unchanged, whatever stage the visit has reached.
  const STATUS during = character()->_status;
  const bool hudShown = canvas().TopMain->activeInHierarchy();

  escape();
  gamepadB();
  EXPECT_EQ(character()->_status, during);
  EXPECT_TRUE(character()->is_stop_move);
  EXPECT_EQ(canvas().TopMain->activeInHierarchy(), hudShown);
  EXPECT_TRUE(shownPanels().empty());
  // Waits in half-second steps for at most 20 seconds and stops as soon as the status is WAIT. A
  // visit that never ends is then caught by expectPlayable().
  for (int i = 0; i < 40 && character()->_status != STATUS::WAIT; ++i) seconds(0.5f);
  seconds(1.5f);
  expectPlayable();
  // The value started at 10, so a completed visit must have raised it.
  EXPECT_GT(common::save_toilet, 10.0f);
}

}  // namespace
}  // namespace gym::test
