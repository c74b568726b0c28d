// The character in the gym test scene: walking, touches, training through the animator,
// body builds and the map flight.
#include "game/gym/CharacterScript.h"

#include <cmath>

#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "game/gym/Control_Lifting.h"
#include "game/gym/EquipmentHolder.h"
#include "game/services/Advertisements.h"
#include "gym_fixture.h"

namespace gym::test {
namespace {

// The scene is loaded in SetUp(), so each test starts with a running gym. The helpers act as a
// player would, through stick, touch and buttons, and leave it to the test to check what came of
// it.
class Character : public GymScene {
 protected:
  void SetUp() override { load(); }
  // Pushes the stick toward a gym point until the character stops or `limit` seconds pass.
  void walkToward(glm::vec2 xz, float limit) {
    // The direction is worked out again each frame from where the character stands, so it still
    // heads for the point after sliding off course. Entering a station sets is_stop_move and ends
    // the loop early; running out of time looks the same to the caller, which must check the
    // status. The point must not be where the character already stands, since a zero vector has no
    // direction.
    for (float t = 0.0f; t < limit && !character()->is_stop_move; t += kFrame) {
      glm::vec2 d(xz.x - at().x, xz.y - at().z);
      joystick().setOverride(glm::normalize(d));
      frames(1);
    }
    joystick().clearOverride();
  }
  // Frames run between press and release, so holdSeconds decides whether the touch counts as short
  // or long. The two frames at the end let the release be handled.
  void tap(glm::vec2 screen, float holdSeconds) {
    engine.input().injectTouch(3, gr::TouchPhase::Began, screen.x, screen.y);
    seconds(holdSeconds);
    engine.input().injectTouch(3, gr::TouchPhase::Ended, screen.x, screen.y);
    frames(2);
  }
  // The path starts at the canvas node. False means a missing node, a node without a button, or a
  // click the button did not take; true does not say that the game acted on it.
  bool click(const std::string& path) {
    gr::Node* n = canvas().node().find(path);
    auto* b = n ? n->getComponent<gr::Button>() : nullptr;
    return b && b->click();
  }
};

TEST_F(Character, ASmallPushWalksAsFastAsAFullOne) {
  for (float push : {0.25f, 1.0f}) {
    SCOPED_TRACE(push);
    // Both pushes start from the same spot, so the distance walked can be compared directly.
    character()->node().setLocalPosition({0.0f, 0.0f, 1.0f});
    frames(1);
    joystick().setOverride({0.0f, push});
    seconds(1.0f);
    joystick().clearOverride();
    EXPECT_NEAR(at().z - 1.0f, 0.5f, 0.03f);  // 0.5 units a second, the normal walking speed
    EXPECT_NEAR(at().x, 0.0f, 1e-3f);
  }
}

TEST_F(Character, TheCharacterFacesTheStick) {
  joystick().setOverride({1.0f, 0.0f});
  frames(3);
  const glm::vec3 f = character()->node().forward();  // the body is mounted turned 180 degrees
  // Pushing right would give +90 degrees for a node facing its way; with the body turned by 180
  // the node itself has to point to -90.
  EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), -90.0f, 0.5f);
  EXPECT_TRUE(character()->animator()->getBool("is_walk"));
}

TEST_F(Character, HungerSlowsTheWalkAndTheSkateSpeedsItUp) {
  struct SpeedCase {
    float hungry, toilet;
    bool skate;
    float speed;
    bool statusHungry;
  };
  // Hunger takes the walk from 0.5 to 0.2 and the skate from 1.0 to 0.5. The last two rows show
  // that an empty toilet value alone changes neither the speed nor the hunger flag.
  const SpeedCase cases[] = {{1000, 400, false, 0.5f, false}, {1000, 400, true, 1.0f, false},
                             {0, 400, false, 0.2f, true},     {0, 400, true, 0.5f, true},
                             {1000, 0, false, 0.5f, false},   {1000, 0, true, 1.0f, false}};
  canvas().hungerFalls = true;  // as once eating is built
  for (const SpeedCase& c : cases) {
    common::save_hungry = c.hungry;
    common::save_toilet = c.toilet;
    common::is_use_skate = c.skate;
    frames(1);
    EXPECT_FLOAT_EQ(character()->speed, c.speed);
    EXPECT_EQ(common::status_hungry, c.statusHungry);
  }
  // Hunger at zero would force the speed to 0.2 in a normal state, so a kept 3.0 shows that the
  // fight state is left out.
  common::save_hungry = 0.0f;
  character()->_status = STATUS::SLAPING;
  character()->speed = 3.0f;
  frames(1);
  EXPECT_FLOAT_EQ(character()->speed, 3.0f);  // a fight keeps its own pace
}

TEST_F(Character, AShortTapJumpsALongPressDoesNotAndTheTopLeftCornerIsIgnored) {
  // Held for 0.1 s this counts as a tap; the 0.5 s press further down is already too long.
  tap({960, 540}, 0.1f);
  EXPECT_TRUE(character()->is_jump);
  seconds(1.2f);  // the jump clip ends
  EXPECT_FALSE(character()->is_jump);
  EXPECT_FALSE(character()->start_count_jump);

  tap({960, 540}, 0.5f);
  EXPECT_FALSE(character()->is_jump);

  // Screen y grows upwards here, so 1080 - 100 lies near the top edge.
  tap({100, 1080 - 100}, 0.05f);  // among the top-left buttons
  EXPECT_FALSE(character()->is_jump);
  EXPECT_FALSE(character()->start_count_jump);

  // The same short tap as before at the same place; only the status now forbids the jump.
  character()->_status = STATUS::OPENTAP;
  tap({960, 540}, 0.05f);
  EXPECT_FALSE(character()->is_jump);
}

TEST_F(Character, WalkingIntoTheLiftingAreaTrainsThroughTheAnimatorAndTheBackButtonEndsIt) {
  // The only test here that walks into a station by stick; the others call onTriggerEnter() to
  // skip the way there.
  walkToward({-2.38f, 3.45f}, 15.0f);
  ASSERT_EQ(character()->_status, STATUS::LIFT);
  EXPECT_TRUE(panelShown("TapLifting"));
  ASSERT_NE(Control_Lifting::Instant, nullptr);
  EXPECT_EQ(Control_Lifting::Instant->priceUpdate->text, "75");
  seconds(0.6f);  // walk to the anchor
  EquipmentHolder* gear = character()->equipment();
  ASSERT_NE(gear, nullptr);
  EXPECT_TRUE(gear->TaLeft->activeSelf());

  const int startCoins = common::TotalCoin;
  // Three loops of 2 s fit into 6.05 s, at 4 coins each. Counting may start in the middle of a
  // clip, so two loops (8 coins) pass as well, and the remainder check shows that coins come in
  // whole loops.
  seconds(6.05f);  // the LIFT loops last 2 s
  const int normal = common::TotalCoin - startCoins;
  EXPECT_GE(normal, 8);
  EXPECT_LE(normal, 12);
  EXPECT_EQ(normal % 4, 0);

  ASSERT_TRUE(click("Panels/TapLifting/TabToSpeed"));
  EXPECT_EQ(character()->_status, STATUS::LIFTING_SPEED);
  EXPECT_FLOAT_EQ(character()->animator()->speed(), 2.0f);
  // The click itself succeeds, since the button is there; the refusal shows only in the panel
  // staying open.
  ASSERT_TRUE(click("Panels/TapLifting/BackHome"));  // refused during the repetition
  EXPECT_TRUE(panelShown("TapLifting"));
  const int fastStart = common::TotalCoin;
  // At double speed a loop takes 1 s, so at least two of them must finish within 3 s.
  seconds(3.0f);
  EXPECT_GE(common::TotalCoin - fastStart, 4 * 2);  // twice as many loops as at rest
  // No further tap was made, so 4.2 s after the last one the training must have dropped back to
  // its normal pace.
  seconds(1.2f);
  EXPECT_EQ(character()->_status, STATUS::LIFT);
  EXPECT_FLOAT_EQ(character()->animator()->speed(), 1.0f);

  ASSERT_TRUE(click("Panels/TapLifting/BackHome"));
  EXPECT_FALSE(panelShown("TapLifting"));
  seconds(1.1f);
  EXPECT_EQ(character()->_status, STATUS::WAIT);
  EXPECT_FALSE(gear->TaLeft->activeSelf());
  const int leftWith = common::TotalCoin;
  // Long enough for two more loops at normal speed, had the training clip kept running.
  seconds(4.0f);
  EXPECT_EQ(common::TotalCoin, leftWith);  // no loop credits after leaving
  EXPECT_EQ(prefs().getInt(common::Total_Coin), leftWith);
  // The stay lasted about 10.85 s (0.6 + 6.05 + 3.0 + 1.2) before the way out, so the stored time
  // must be above 8.
  EXPECT_GT(prefs().getInt(common::Show_Time_Upgrade_Lift), 8);
}

TEST_F(Character, AutoTrainingTapsEveryStepAtRest) {
  character()->onTriggerEnter(*node("running_area").getComponent<gr::Collider>());
  // No touch is injected after this: the speed state can only come from the automatic tap.
  common::is_autoClick = true;
  frames(2);
  EXPECT_EQ(character()->_status, STATUS::RUNNING_SPEED);
}

TEST_F(Character, ReachingLevelThreeWhileSquattingSwapsTheBodyOnceAndResumesTheVariant) {
  common::save_current_level = 2;
  // One loop adds a point of strength: 279.5 + 1 passes 280, so the level goes to 3 and the body
  // index from 0 to 1.
  common::save_current_exp = 279.5f;  // level 2 is left at 280
  character()->onTriggerEnter(*node("swat_area").getComponent<gr::Collider>());
  // Remembered before the swap, because the new body's animator must be given the same squat
  // variant again.
  const int variant = character()->save_type_swat;
  seconds(0.6f);
  events().endOfAnimation("swating");
  EXPECT_EQ(common::save_current_level, 3);
  EXPECT_TRUE(character()->isChangeBody);
  seconds(0.3f);
  ASSERT_NE(character()->skin(), nullptr);
  EXPECT_EQ(character()->skin()->name(), "Skin_1");
  // A single child means that the old model was removed and not just covered by the new one.
  EXPECT_EQ(character()->body()->children().size(), 1u);
  EXPECT_EQ(common::save_avatar, 1);
  EXPECT_TRUE(character()->animator()->getBool("is_swat_" + std::to_string(variant)));
  seconds(1.5f);
  EXPECT_FALSE(character()->isChangeBody);
  character()->showEffectBoomAndChangeBody();  // same index: nothing to do
  EXPECT_FALSE(character()->isChangeBody);
}

TEST_F(Character, ABodyChangeAtTheSandbagLeavesOnePunchLoop) {
  common::save_current_level = 2;
  common::save_current_exp = 279.5f;  // level 2 is left at 280
  character()->onTriggerEnter(*node("boxing_area").getComponent<gr::Collider>());
  seconds(1.0f);
  // The number of routines during normal punching is the yardstick. If the swap started a second
  // punch loop without ending the first, the count after it would be higher.
  const size_t punching = character()->routineCount();
  ASSERT_GE(punching, 1u);
  // Computes the boxing station's values first, as the loop end credits what was computed last.
  events().updateInfoPlayer(EventAnimation::kBoxing);
  events().endOfAnimation("boxing");
  ASSERT_EQ(common::save_current_level, 3);
  ASSERT_TRUE(character()->isChangeBody);
  seconds(2.0f);  // the new body is on and punching
  EXPECT_EQ(character()->skin()->name(), "Skin_1");
  EXPECT_EQ(character()->routineCount(), punching);
}

TEST_F(Character, TheJoystickHidesUnderSettingsAndFullPanelsAndComesBackAsItWas) {
  gr::Node& stick = joystick().node();
  ASSERT_TRUE(stick.activeSelf());
  // The brackets are part of the node's name, which is looked up as it stands.
  gr::Node* close = canvas().node().findDeep("onTouchSetting(false)");
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(click("TopMain/onTouchSetting"));
  frames(1);
  EXPECT_FALSE(stick.activeSelf());
  ASSERT_TRUE(close->getComponent<gr::Button>()->click());
  frames(1);
  EXPECT_TRUE(stick.activeSelf());
  // A full panel (a backdrop that takes every tap) covers it too; a notice without one does not.
  for (const char* panel : {"NoAdsUI", "TapSkate", "TutorialUpdateUI"}) {
    SCOPED_TRACE(panel);
    canvas().panel(panel)->setActive(true);
    frames(1);
    EXPECT_FALSE(stick.activeSelf());
    canvas().panel(panel)->setActive(false);
    frames(1);
    EXPECT_TRUE(stick.activeSelf());
  }
  canvas().panel("NoticeShowAdsInterstitial")->setActive(true);
  frames(1);
  EXPECT_TRUE(stick.activeSelf());
  canvas().panel("NoticeShowAdsInterstitial")->setActive(false);
  // At a station the stick is off: settings opened and closed there leave it off.
  character()->onTriggerEnter(*node("lifting_area").getComponent<gr::Collider>());
  frames(1);
  EXPECT_FALSE(stick.activeSelf());
  // Settings are opened while the stick is already off. Closing them must bring back the earlier
  // state, not simply switch the stick on.
  canvas().onTouchSetting(true);
  frames(1);
  canvas().onTouchSetting(false);
  frames(1);
  EXPECT_FALSE(stick.activeSelf());
  // Only leaving the station gives the stick back, after the way out has been walked.
  character()->BackToNormal("lifting");
  seconds(1.5f);
  EXPECT_TRUE(stick.activeSelf());
}

TEST_F(Character, ALevelUpFromOneToTwoKeepsTheSceneModel) {
  gr::Node* before = character()->skin();
  // 39.5 + 1 passes level 1's limit of 40. Levels 1 and 2 share body index 0, so the model must
  // stay the very same node.
  common::save_current_exp = 39.5f;
  events().updateInfoPlayer(EventAnimation::kLift);
  events().endOfAnimation("lifting");
  frames(2);
  EXPECT_EQ(common::save_current_level, 2);
  EXPECT_FALSE(character()->isChangeBody);
  EXPECT_EQ(character()->skin(), before);
}

TEST_F(Character, BodyIndexFollowsTheLevelBands) {
  // The pairs sit on the edges of the bands: 7 is the last level of index 2 and 8 the first of
  // index 3. From 18 on the index stays at 5.
  const std::pair<int, int> bands[] = {{1, 0}, {2, 0},  {3, 1},  {4, 1},  {5, 2},  {7, 2},
                                       {8, 3}, {11, 3}, {12, 4}, {17, 4}, {18, 5}, {40, 5}};
  for (auto [level, index] : bands) EXPECT_EQ(CharacterScript::bodyIndexForLevel(level), index) << level;
}

TEST_F(Character, TheSkateSwapsTheAnimationSetAndStationsPutItAway) {
  character()->use_skete(true);
  EXPECT_EQ(character()->animator()->animationSet(), "ride");
  EXPECT_TRUE(node("SkateHolder").activeSelf());
  // Counts the active boards: the holder may have several, but just one may be seen.
  int shown = 0;
  for (gr::Node* board : node("SkateHolder").children()) shown += board->activeSelf();
  EXPECT_EQ(shown, 1);
  EXPECT_NEAR(character()->body()->localPosition().y, 0.0125f, 1e-6f);
  // The station hides the board without clearing is_use_skate, and that flag is how BackToNormal()
  // knows to show it again.
  character()->onTriggerEnter(*node("boxing_area").getComponent<gr::Collider>());
  EXPECT_FALSE(node("SkateHolder").activeSelf());
  EXPECT_TRUE(common::is_use_skate);  // only hidden for the training
  character()->BackToNormal("boxing");
  EXPECT_TRUE(node("SkateHolder").activeSelf());
}

TEST_F(Character, TheMapFlightFlipsTheMapFlagAndLoadsTheOtherGym) {
  gr::Node& services = engine.scene().createNode("Services");
  services.setPersistent(true);  // as the real service objects are: the flight loads a new scene
  auto& ads = services.addComponent<Advertisements>();
  for (bool holiday : {false, true}) {
    SCOPED_TRACE(holiday ? "back from the holiday map" : "to the holiday map");
    // The flag is set before the flight, as it decides which map is the target: false leads to
    // Holliday2, true back to Swiming.
    ads.is_holliday = holiday;
    character()->flytoChangeMap();
    EXPECT_EQ(character()->_status, STATUS::CHANGE_MAP);
    EXPECT_TRUE(character()->is_stop_move);
    const glm::vec3 from = at();
    // The flag must hold at 1.4 s and be flipped by 1.6 s, which pins the map change to the end of
    // the flight.
    seconds(1.4f);
    EXPECT_EQ(ads.is_holliday, holiday);
    seconds(0.2f);
    EXPECT_EQ(ads.is_holliday, !holiday);
    const char* next = holiday ? "scene 'Scenes/Swiming'" : "scene 'Scenes/Holliday2'";
    EXPECT_FALSE(logs.matching(next).empty());
    if (engine.scene().name() != "Scenes/GymTest") return;  // the real map exists: it replaced us
    EXPECT_NEAR(at().y, from.y + 2.0f, 1e-3f);
    // The flight leaves the character 2 units higher, so it is put back for the second pass.
    character()->node().setLocalPosition(from);
  }
}

}  // namespace
}  // namespace gym::test
