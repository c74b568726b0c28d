// The gym's controllers as the automation protocol reaches them.
#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "engine/automation/session.h"
#include "engine/physics/collider.h"
#include "game/gym/Control_Lifting.h"
#include "game/state/common_automation.h"
#include "gym_fixture.h"

namespace gym::test {
namespace {

// Loading happens in SetUp because load() uses fatal assertions: when one fails there, GoogleTest
// skips the test body instead of running it on a half-loaded scene.
class GymAutomation : public GymScene {
 protected:
  void SetUp() override { load(); }
  gr::automation::Registry& registry() { return automation.registry(); }
};

TEST_F(GymAutomation, TheSceneLoadsWithoutErrors) {
  EXPECT_TRUE(engine.scene().loadErrors().empty());
  for (const auto& line : logs.lines())
    EXPECT_NE(line.level, gr::log::Level::Error) << line.category << ": " << line.text;
}

TEST_F(GymAutomation, EveryRegisteredFieldOfTheGymReads) {
  int gym = 0;
  for (const auto& f : registry().fields()) {
    // rfind with position 0 matches at the start of the name only, so this is a prefix test.
    const bool ours = f.name.rfind("CharacterScript.", 0) == 0 || f.name.rfind("EventAnimation.", 0) == 0 ||
                      f.name.rfind("CanvasManager.", 0) == 0 || f.name.rfind("Sound_Manager.", 0) == 0;
    if (!ours) continue;
    ++gym;
    EXPECT_TRUE(registry().get(f.name).ok()) << f.name << ": " << registry().get(f.name).error;
  }
  // Keeps the loop from passing without checking anything, for instance after the name prefixes
  // changed.
  EXPECT_GT(gym, 60);
}

// A script may write back what it read: every writable field with an instance in the gym
// (the gym's controllers, `common`) takes its own value and answers it again unchanged.
TEST_F(GymAutomation, EveryWritableFieldTakesBackTheValueItReads) {
  Ultility::registerCommonAutomation(registry());
  std::set<std::string> written;  // targets
  for (const auto& f : registry().fields()) {
    const bool builtIn = f.name.find('.') == std::string::npos;  // "scene" would reload it
    if (builtIn || f.type.ends_with("(read-only)")) continue;
    const gr::automation::Result read = registry().get(f.name);
    if (!read.ok()) continue;  // no instance in this scene
    const gr::automation::Result write = registry().set(f.name, read.value);
    ASSERT_TRUE(write.ok()) << f.name << ": " << write.error;
    EXPECT_EQ(registry().get(f.name).value, read.value) << f.name;
    written.insert(f.name.substr(0, f.name.rfind('.')));
  }
  for (const char* target : {"common", "CanvasManager", "CharacterScript", "EventAnimation", "Sound_Manager"})
    EXPECT_TRUE(written.count(target)) << target;
}

TEST_F(GymAutomation, ScriptsDriveTrainingByName) {
  ASSERT_TRUE(registry().call("EventAnimation", "updateInfoPlayer", {gr::Value(1)}).ok());
  // The end of one lifting loop pays 4 coins from the fresh state, which shows that the call by
  // name reached the real method.
  ASSERT_TRUE(registry().call("EventAnimation", "endOfAnimation", {gr::Value("lifting")}).ok());
  EXPECT_EQ(common::TotalCoin, 4);
  EXPECT_EQ(registry().get("CharacterScript._status").value, gr::Value(0));
  // The enum crosses the registry as a plain integer; 4 is read back below as STATUS::LIFT.
  ASSERT_TRUE(registry().set("CharacterScript._status", gr::Value(4)).ok());
  EXPECT_EQ(character()->_status, STATUS::LIFT);
  ASSERT_TRUE(registry().call("CanvasManager", "onShowUI", {gr::Value("TapLifting"), gr::Value(true)}).ok());
  EXPECT_TRUE(panelShown("TapLifting"));
  EXPECT_TRUE(registry().call("Control_Lifting", "updateInfoUpdate", {}).ok());
  EXPECT_FALSE(registry().call("CharacterScript", "BackToNormal", {gr::Value(3)}).ok());  // a string is expected
}

TEST_F(GymAutomation, WalkToFindsThePlayerAndSeesTheJoystickTakenAway) {
  ASSERT_TRUE(automation.player);
  EXPECT_EQ(automation.player(), &character()->node());
  EXPECT_FALSE(automation.joystickBlocked());
  // Calls the trigger handler directly in place of walking there, so only the zone's own effect on
  // the joystick is tested.
  character()->onTriggerEnter(*node("lifting_area").getComponent<gr::Collider>());
  EXPECT_TRUE(automation.joystickBlocked());
}

// As a script plays: walk into the lifting area, train, tap, leave.
TEST_F(GymAutomation, AScriptWalksIntoTheLiftingAreaTrainsAndLeaves) {
  withBuiltCrowd();
  gr::automation::Session session(automation, kFrame);
  auto run = [&](const nlohmann::json& cmd) {
    const nlohmann::json answer = nlohmann::json::parse(session.handle(cmd.dump()));
    EXPECT_TRUE(answer.value("ok", false)) << cmd.dump() << " -> " << answer.dump();
    return answer;
  };
  const auto walk = run({{"cmd", "walk_to"}, {"node", "lifting_area"}, {"timeout", 20}});
  EXPECT_EQ(walk["outcome"], "arrived");  // stepped in; the zone then took the joystick away
  EXPECT_EQ(character()->_status, STATUS::LIFT);
  run({{"cmd", "advance"}, {"seconds", 5}});
  EXPECT_GE(common::TotalCoin, 8);
  run({{"cmd", "click"}, {"path", "Canvas/Panels/TapLifting/TabToSpeed"}});
  EXPECT_EQ(character()->_status, STATUS::LIFTING_SPEED);
  run({{"cmd", "advance"}, {"seconds", 5}});
  // Ten seconds at a station bring the crowd offer's notice; the player declines it.
  EXPECT_TRUE(panelShown("NoticeThreePerson"));
  run({{"cmd", "click"}, {"name", "onHideNoticeThreePersion"}, {"under", "NoticeThreePerson"}});
  run({{"cmd", "click"}, {"path", "Canvas/Panels/TapLifting/BackHome"}});
  run({{"cmd", "advance"}, {"seconds", 1.5}});
  EXPECT_EQ(character()->_status, STATUS::WAIT);
  EXPECT_EQ(prefs().getInt(common::Total_Coin), common::TotalCoin);
  EXPECT_EQ(prefs().getInt(common::Save_EXP), static_cast<int>(common::save_current_exp));
}

}  // namespace
}  // namespace gym::test
