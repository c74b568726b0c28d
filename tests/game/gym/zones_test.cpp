// Zone entry and BackToNormal, on the gym test scene.
#include <cmath>

#include "engine/physics/collider.h"
#include "gym_fixture.h"

namespace gym::test {
namespace {

// Smallest angle between two headings, from 0 to 180. fmod keeps the sign of its dividend, so the
// added 540 (a full turn plus the 180 taken off again) keeps the sum positive for headings between
// -180 and 180. With 179 and -179: 358 + 540 = 898, fmod leaves 178, minus 180 is -2, so the gap
// is 2.
float angleGap(float a, float b) { return std::abs(std::fmod(a - b + 540.0f, 360.0f) - 180.0f); }

class Zones : public GymScene {
 protected:
  void SetUp() override { load(); }
  gr::Collider& zone(const std::string& name) { return *node(name).getComponent<gr::Collider>(); }
  // Calls the trigger handler directly, so a test enters a zone without walking the character into
  // its volume.
  void enter(const std::string& name) { character()->onTriggerEnter(zone(name)); }
  // From the facing: euler angles read a yaw past 90 degrees as (180, 180 - yaw, 180).
  float yaw() const {
    // +z reads as 0, +x as 90 and -x as -90. Facing -z can come out as 180 or -180, so headings
    // are compared through angleGap and not by subtraction.
    const glm::vec3 f = character()->node().forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  // The second component of xz is the world z; the height comes separately and defaults to the
  // floor at 0.
  void expectAt(glm::vec2 xz, float y = 0.0f) {
    EXPECT_NEAR(at().x, xz.x, 1e-3f);
    EXPECT_NEAR(at().y, y, 1e-3f);
    EXPECT_NEAR(at().z, xz.y, 1e-3f);
  }
};

// The zone is a scene node, the area is the string BackToNormal takes. They differ ("swat_area"
// against "swating"), so a row needs both. The anchor holds x and z.
struct StationCase {
  const char* zone;
  const char* area;
  STATUS status;
  const char* panel;
  glm::vec2 anchor;
  float y;
  float yaw;
};

const StationCase kStations[] = {
    {"boxing_area", "boxing", STATUS::BOXING, "TapBoxing", {2.4f, 1.45f}, 0.0f, -90.0f},
    {"running_area", "running", STATUS::RUNNING, "TapRunning", {0.97f, 3.8f}, 0.06f, 180.0f},
    {"swat_area", "swating", STATUS::SWAT, "TapSwat", {-2.3f, 1.7f}, 0.02f, -90.0f},
    {"lifting_area", "lifting", STATUS::LIFT, "TapLifting", {-2.38f, 3.38f}, 0.04f, 0.0f},
};

TEST_F(Zones, AStationWithToiletTimeLeftStopsTheCharacterAndOpensItsPanel) {
  for (const StationCase& c : kStations) {
    SCOPED_TRACE(c.zone);
    enter(c.zone);
    EXPECT_EQ(character()->_status, c.status);
    EXPECT_TRUE(character()->is_stop_move);
    EXPECT_FALSE(character()->joystickOn());
    EXPECT_FALSE(zone(c.zone).enabled());
    EXPECT_EQ(shownPanels(), std::vector<std::string>{c.panel});
    EXPECT_FALSE(node("btn_Shop").activeSelf());
    EXPECT_TRUE(node("BottomMain").activeSelf());
    // Longer than the move to the anchor, so position and heading are read at rest.
    seconds(1.1f);
    expectAt(c.anchor, c.y);
    EXPECT_LT(angleGap(yaw(), c.yaw), 0.5f);
    // The stations share one scene. Without this return and the wait after it, the character would
    // still be stopped and the next entry would be ignored.
    character()->BackToNormal(c.area);
    seconds(1.1f);
  }
}

TEST_F(Zones, AStationWithTheToiletTimeExhaustedIsRefusedWithTheMessage) {
  common::save_toilet = 0.0f;
  for (const StationCase& c : kStations) {
    SCOPED_TRACE(c.zone);
    // Clears the text left by the previous station, which would otherwise satisfy the message
    // check even if this entry showed nothing.
    MessageBox::Instance->showMessage("");
    enter(c.zone);
    EXPECT_EQ(message(), "你得去上厕所!!!");
    EXPECT_EQ(character()->_status, STATUS::WAIT);
    EXPECT_FALSE(character()->is_stop_move);
    EXPECT_TRUE(zone(c.zone).enabled());
    EXPECT_TRUE(shownPanels().empty());
  }
}

TEST_F(Zones, ActivitiesBuiltLaterOnlyLogTheirFirstEntryButKeepTheToiletRule) {
  struct LaterCase {
    const char* zone;
    bool needsToilet;
  };
  // With needsToilet false, the expected message is empty for both toilet values.
  const LaterCase later[] = {{"minigame", false}};
  for (float toilet : {0.0f, 400.0f}) {
    common::save_toilet = toilet;
    for (const LaterCase& c : later) {
      SCOPED_TRACE(std::string(c.zone) + (toilet > 0 ? " with toilet time" : " without toilet time"));
      MessageBox::Instance->showMessage("");
      enter(c.zone);
      enter(c.zone);
      EXPECT_EQ(message(), c.needsToilet && toilet <= 0 ? "你得去上厕所!!!" : "");
      EXPECT_EQ(character()->_status, STATUS::WAIT);
      EXPECT_FALSE(character()->is_stop_move);
      EXPECT_TRUE(character()->joystickOn());
    }
  }
  // The zone was entered four times, twice for each toilet value, so one line in total shows that
  // the log is not repeated when the toilet time changes.
  EXPECT_EQ(logs.matching("zone 'minigame'").size(), 1u);
}

TEST_F(Zones, TheTutorialAdvancesAtTheLiftingAreaEvenWhenTheEntryIsRefused) {
  common::isTutorial = true;
  // Forces the refusal, so the test shows that the tutorial step does not depend on the entry
  // being accepted.
  common::save_toilet = 0.0f;
  enter("lifting_area");
  EXPECT_EQ(logs.matching("Tutorial: advance at the lifting area").size(), 1u);
  EXPECT_EQ(message(), "你得去上厕所!!!");
}

TEST_F(Zones, AStoppedCharacterEntersNothing) {
  character()->is_stop_move = true;
  enter("lifting_area");
  EXPECT_EQ(character()->_status, STATUS::WAIT);
}

TEST_F(Zones, OnTheHolidayMapTheTreadmillTurnsAtOnce) {
  canvas().is_holliday = true;
  enter("running_area");
  // Checked before any time passes: the turn has to happen inside the entry call, while the
  // position is only expected after the wait.
  EXPECT_LT(angleGap(yaw(), -145.0f), 0.5f);
  seconds(1.1f);
  expectAt({1.9f, 4.333f}, 0.06f);
}

TEST_F(Zones, SquatsPickTheirVariantAtEntryAndPoseItOnArrival) {
  enter("swat_area");
  const int r = character()->save_type_swat;
  // Fatal checks, because r becomes part of the animator parameter name below: 2 reads
  // "is_swat_2".
  ASSERT_GE(r, 1);
  ASSERT_LE(r, 3);
  EXPECT_FLOAT_EQ(common::Unit_Exp, 1.0f);  // the squat values were computed at entry
  seconds(0.6f);
  EXPECT_TRUE(character()->animator()->getBool("is_swat_" + std::to_string(r)));
}

// `at` is the return point as x and z. The camera's expected place is derived from it too.
struct ReturnCase {
  const char* area;
  bool holiday;
  glm::vec2 at;
  float yaw;
  STATUS status;
};

// The toilet, eating and Olympic rows repeat the same point for both maps; the four stations have
// one for each map. Olympic is the only area that ends in a status other than WAIT.
const ReturnCase kReturns[] = {
    {"boxing", false, {2.1f, 1.6f}, 90.0f, STATUS::WAIT},
    {"boxing", true, {3.9f, 1.23f}, 90.0f, STATUS::WAIT},
    {"running", false, {0.97f, 3.0f}, 0.0f, STATUS::WAIT},
    {"running", true, {1.361f, 3.659f}, 0.0f, STATUS::WAIT},
    {"swating", false, {-1.7f, 1.7f}, -90.0f, STATUS::WAIT},
    {"swating", true, {-4.193f, 1.374f}, -90.0f, STATUS::WAIT},
    {"lifting", false, {-2.38f, 3.0f}, 0.0f, STATUS::WAIT},
    {"lifting", true, {-2.034f, 3.492f}, 0.0f, STATUS::WAIT},
    {"gototoilet", false, {0.39f, 4.5f}, 0.0f, STATUS::WAIT},
    {"gototoilet", true, {0.39f, 4.5f}, 0.0f, STATUS::WAIT},
    {"eating", false, {1.38f, 0.655f}, 180.0f, STATUS::WAIT},
    {"eating", true, {1.38f, 0.655f}, 180.0f, STATUS::WAIT},
    {"Olympic", false, {1.6f, 10.5f}, 0.0f, STATUS::SWIMMING_POOL},
    {"Olympic", true, {1.6f, 10.5f}, 0.0f, STATUS::SWIMMING_POOL},
};

TEST_F(Zones, BackToNormalWalksToTheAreasReturnPointOnEachMap) {
  // The holiday return points lie inside this test scene's station areas: take them away.
  node("Areas").destroy();
  frames(1);
  for (const ReturnCase& c : kReturns) {
    SCOPED_TRACE(std::string(c.area) + (c.holiday ? " (holiday)" : ""));
    canvas().is_holliday = c.holiday;
    // Each row starts from the same place, stopped and in OPENTAP, so nothing the previous row
    // left behind can pass for the result of this return.
    character()->node().setLocalPosition({0.0f, 0.0f, 1.0f});
    character()->is_stop_move = true;
    character()->_status = STATUS::OPENTAP;
    // Turned off here so that the check below can tell which area turns it on again.
    zone("GotoToilet").setEnabled(false);
    canvas().onShowUI("TapSwat", true);
    character()->BackToNormal(c.area);
    EXPECT_TRUE(character()->joystickOn());
    // The camera is checked halfway: by now it must already stand at its final place, 0.82 up and
    // 1.64 behind the return point. For boxing at z 1.6 that is z -0.04.
    seconds(0.55f);
    const glm::vec3 camera = node("Main_Camera").position();
    EXPECT_NEAR(camera.x, c.at.x, 1e-3f);
    EXPECT_NEAR(camera.y, 0.82f, 1e-3f);
    EXPECT_NEAR(camera.z, c.at.y - 1.64f, 1e-3f);
    EXPECT_LT(angleGap(yaw(), c.yaw), 0.5f);
    seconds(0.5f);
    expectAt(c.at);
    EXPECT_EQ(character()->_status, c.status);
    EXPECT_FALSE(character()->is_stop_move);
    // Olympic leaves the panels up; the toilet trigger returns with its own area.
    EXPECT_EQ(panelShown("TapSwat"), std::string(c.area) == "Olympic");
    EXPECT_EQ(zone("GotoToilet").enabled(), std::string(c.area) == "gototoilet");
    EXPECT_TRUE(node("TopMain").activeSelf());
    EXPECT_FALSE(node("BottomMain").activeSelf());
  }
}

TEST_F(Zones, BackToNormalFromAStationBringsTheAreasBackAndEndsThePose) {
  enter("lifting_area");
  seconds(0.6f);
  character()->BackToNormal("lifting");
  EXPECT_FALSE(zone("lifting_area").enabled());  // back only once the character stands outside
  seconds(1.1f);
  EXPECT_TRUE(zone("lifting_area").enabled());
  // Lifting poses are numbered from 0 to 3, unlike the squats, which start at 1. None may stay
  // set, whichever one the entry chose.
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(character()->animator()->getBool("is_lift_" + std::to_string(i)));
  EXPECT_TRUE(node("FlyToChangeMap").activeSelf());
  EXPECT_TRUE(node("btn_Shop").activeSelf());  // the shop is built: its button is back too
}

TEST_F(Zones, AnUnknownAreaStaysPutAndKeepsItsHeadingAndHeight) {
  // Position and heading are away from zero, so a reset to the origin or to heading 0 would fail
  // the checks.
  character()->node().setLocalPosition({0.5f, 0.3f, 2.0f});
  character()->node().setEulerAngles({0.0f, 33.0f, 0.0f});
  character()->BackToNormal("somewhere");
  seconds(1.1f);
  EXPECT_NEAR(at().x, 0.5f, 1e-3f);
  EXPECT_NEAR(at().z, 2.0f, 1e-3f);
  EXPECT_LT(angleGap(yaw(), 33.0f), 0.5f);
  EXPECT_EQ(character()->_status, STATUS::WAIT);
}

TEST_F(Zones, AReturnDuringABodyChangeIsIgnored) {
  enter("boxing_area");
  // Set after the entry, so the station is active and the return is the call that gets ignored:
  // status and stop flag must both survive it.
  character()->isChangeBody = true;
  character()->BackToNormal("boxing");
  seconds(1.1f);
  EXPECT_EQ(character()->_status, STATUS::BOXING);
  EXPECT_TRUE(character()->is_stop_move);
}

TEST_F(Zones, MissionReturnsAtOnceWithoutMoving) {
  character()->is_stop_move = true;
  character()->_status = STATUS::OPENTAP;
  const glm::vec3 before = at();
  canvas().onShowUI("TapRunning", true);
  character()->BackToNormal("mission");
  EXPECT_EQ(character()->_status, STATUS::WAIT);
  EXPECT_FALSE(character()->is_stop_move);
  EXPECT_TRUE(shownPanels().empty());
  seconds(0.5f);
  // Exact comparison without a tolerance: even the start of a walk within the half second would
  // fail it.
  EXPECT_EQ(at(), before);
}

TEST_F(Zones, FightReturnsWalkToTheirOwnSpot) {
  // e is the x of the return point; both fights share z 1.654. The flag is set again in each pass
  // because the return clears it.
  for (auto [area, e] : {std::pair{"fighting", -1.24f}, std::pair{"fight_slap", 0.65f}}) {
    SCOPED_TRACE(area);
    common::gotoFromChallenge = true;
    character()->is_stop_move = true;
    character()->_status = STATUS::FIGHTING;
    character()->BackToNormal(area);
    EXPECT_FALSE(common::gotoFromChallenge);
    EXPECT_LT(angleGap(yaw(), 0.0f), 0.5f);
    seconds(1.1f);
    expectAt({e, 1.654f});
    EXPECT_EQ(character()->_status, STATUS::WAIT);
  }
}

TEST_F(Zones, LeavingTheMinigameVolumeAllowsItAgain) {
  character()->isCanPlayMinigame = false;
  character()->onTriggerExit(zone("minigame"));
  EXPECT_TRUE(character()->isCanPlayMinigame);
}

}  // namespace
}  // namespace gym::test
