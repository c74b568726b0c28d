// What the player sees at the stations on the real gym map: the character's training loop, the
// clip events' sounds, the equipment models, the floating gains and the camera's clearances.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/null/null_audio.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/humanoid_visual.h"
#include "game/gym/Control_Lifting.h"
#include "game/gym/FollowCharacter.h"
#include "game/gym/Sound_Manager.h"
#include "game/widgets/earn_spread.h"
#include "gym_fixture.h"

namespace gym::test {
namespace {

struct Station {
  const char* zone;
  const char* area;   // BackToNormal's name
  const char* state;  // the animator state the loop plays in (the first letters)
};

const Station kStations[] = {{"running_area", "running", "Run"},
                             {"swat_area", "swating", "Swat"},
                             {"boxing_area", "boxing", ""},  // punches and kicks take turns
                             {"lifting_area", "lifting", "Lift"}};

class StationVisuals : public GymScene {
 protected:
  void SetUp() override { load("Scenes/Swiming"); }

  void enter(const Station& s) {
    character()->onTriggerEnter(*node(s.zone).getComponent<gr::Collider>());
    seconds(1.2f);  // the walk to the anchor, and the pose starts
  }
  void leave(const Station& s) {
    character()->BackToNormal(s.area);
    seconds(1.5f);
  }
  gr::HumanoidVisual& figure() const { return *character()->skin()->getComponent<gr::HumanoidVisual>(); }
  // The figure's joints, as the renderer samples them before drawing.
  std::vector<glm::vec3> joints() const {
    figure().refreshPose();
    std::vector<glm::vec3> out;
    for (gr::Joint j :
         {gr::Joint::Head, gr::Joint::HandL, gr::Joint::HandR, gr::Joint::FootL, gr::Joint::FootR, gr::Joint::Hips})
      out.push_back(glm::vec3(figure().jointWorld(j)[3]) - character()->node().position());
    return out;
  }
  static float largestMove(const std::vector<glm::vec3>& a, const std::vector<glm::vec3>& b) {
    float most = 0.0f;
    for (size_t i = 0; i < a.size(); ++i) most = std::max(most, glm::length(a[i] - b[i]));
    return most;
  }
  gr::NullAudio& audio() const { return dynamic_cast<gr::NullAudio&>(engine.audio()); }
  size_t playedCount(const std::string& clip) const {
    const auto p = audio().played(gr::AudioPlayer::Effects);
    return static_cast<size_t>(std::count(p.begin(), p.end(), clip));
  }
  gr::Node& camera() const { return node("Main_Camera"); }
  // Scenery between the camera and the head or the feet: solid colliders or the camera blockers.
  bool sceneryInView() const {
    const glm::vec3 head = FollowCharacter::focusOf(*character());
    const glm::vec3 to = camera().position() - head;
    gr::QueryFilter solid, blockers;
    solid.ignore = blockers.ignore = &character()->node();
    blockers.hitTriggers = true;
    blockers.layerMask = 1u << FollowCharacter::kBlockerLayer;
    const glm::vec3 feet = character()->node().position() + glm::vec3(0.0f, 0.02f, 0.0f);
    const glm::vec3 toFeet = camera().position() - feet;
    gr::RaycastHit hit;
    for (const gr::QueryFilter* f : {&solid, &blockers})
      if (engine.physics().raycast(head, to, glm::length(to), hit, *f) ||
          engine.physics().raycast(feet, toFeet, glm::length(toFeet), hit, *f))
        return true;
    return !engine.physics().overlapSphere(camera().position(), 0.02f, blockers).empty();
  }
  // Screen height share from the top edge of the highest of the head (hat included) and what
  // the hands hold, as posed now.
  float headTopFromTop() const {
    figure().refreshPose();
    const auto* cam = camera().getComponent<gr::Camera>();
    float top = 1.0f;
    const glm::vec3 reach{0.0f, FollowCharacter::kHeldReach, 0.0f};
    for (const glm::vec3& p : {glm::vec3(figure().attachmentWorld(gr::Attach::Hat)[3]),
                               glm::vec3(figure().attachmentWorld(gr::Attach::HoldL)[3]) + reach,
                               glm::vec3(figure().attachmentWorld(gr::Attach::HoldR)[3]) + reach})
      top = std::min(top, cam->worldToScreen(p, {1920, 1080}).y / 1080.0f);
    return top;
  }
};

TEST_F(StationVisuals, EveryStationPlaysItsLoopOnTheCharacterFrameToFrame) {
  for (const Station& s : kStations) {
    SCOPED_TRACE(s.zone);
    enter(s);
    const std::string state = character()->animator()->currentStateName();
    EXPECT_EQ(state.rfind(s.state, 0), 0u) << state;
    const std::vector<glm::vec3> first = joints();
    std::vector<glm::vec3> before = first;
    int moving = 0;
    float widest = 0.0f;
    for (int i = 0; i < 8; ++i) {
      frames(6);  // a tenth of a second
      const std::vector<glm::vec3> now = joints();
      if (largestMove(before, now) > 0.004f) ++moving;
      widest = std::max(widest, largestMove(first, now));
      before = now;
    }
    // The figure is about 0.6 m tall: a joint moves in most tenths (a curl holds at the top)
    // and travels a few centimetres over the loop.
    EXPECT_GE(moving, 4);
    EXPECT_GT(widest, 0.04f);
    leave(s);
  }
}

TEST_F(StationVisuals, TheFigureStandsStillWhenTheCharacterWaits) {
  seconds(0.5f);
  const std::vector<glm::vec3> a = joints();
  frames(6);
  EXPECT_LT(largestMove(a, joints()), 0.02f);  // idle breathing only
}

TEST_F(StationVisuals, FootstepsTreadmillAndPowerUpPlayFromTheirClips) {
  const size_t steps = playedCount("clip_footstep");
  joystick().setOverride({0.0f, 1.0f});
  seconds(1.0f);  // one walk loop: two steps
  joystick().clearOverride();
  EXPECT_GE(playedCount("clip_footstep") - steps, 2u);

  enter(kStations[0]);
  const size_t belt = playedCount("clip_treadmill");
  seconds(0.8f);  // one run loop: two footfalls on the belt
  EXPECT_GE(playedCount("clip_treadmill") - belt, 2u);
  leave(kStations[0]);

  const size_t power = playedCount(Sound_Manager::Instance->clip_power_up);
  ASSERT_TRUE(character()->animator()->play("SuperKick0"));
  seconds(0.4f);
  EXPECT_EQ(playedCount(Sound_Manager::Instance->clip_power_up) - power, 1u);
  EXPECT_TRUE(node("SfxSupper").activeSelf());
  seconds(1.6f);
  EXPECT_FALSE(node("SfxSupper").activeSelf());
  EXPECT_NEAR(character()->node().localScale().x, 2.0f, 1e-3f);  // the bounce ends at 2
}

TEST_F(StationVisuals, WithSoundOffTheClipEventsAreSilent) {
  common::isSound = false;
  joystick().setOverride({0.0f, 1.0f});
  seconds(1.0f);
  joystick().clearOverride();
  EXPECT_EQ(playedCount("clip_footstep"), 0u);
}

}  // namespace

// The models standing at a station show the equipped item, from the scene's start on.
class StationModels : public GymScene {
 protected:
  std::vector<bool> shown(const std::string& group) const {
    std::vector<bool> out;
    for (gr::Node* m : node(group).children()) out.push_back(m->activeSelf());
    return out;
  }
  static std::vector<bool> only(int item) {
    std::vector<bool> v(7, false);
    v[static_cast<size_t>(item)] = true;
    return v;
  }
};

TEST_F(StationModels, TheStoredItemShowsBeforeAnyPanelOpensAndABuyShowsTheNewOne) {
  prefs().setInt(common::Save_Item_Run, 3);
  prefs().setInt(common::Save_Item_Box, 6);
  load("Scenes/Swiming");
  EXPECT_EQ(shown("list_item_lift"), only(0));
  EXPECT_EQ(shown("list_item_run"), only(3));
  EXPECT_EQ(shown("list_item_box"), only(6));

  character()->onTriggerEnter(*node("lifting_area").getComponent<gr::Collider>());
  frames(1);
  ASSERT_NE(Control_Lifting::Instant, nullptr);
  common::TotalCoin = 20000;
  Control_Lifting::Instant->onTouchChangeItem(2);
  EXPECT_EQ(shown("list_item_lift"), only(2));
  Control_Lifting::Instant->onTouchChangeItem(0);  // owned: equipped again
  EXPECT_EQ(shown("list_item_lift"), only(0));
}

TEST_F(StationModels, ADamagedStoredItemShowsTheStarter) {
  prefs().setInt(common::Save_Item_Lift, -4);
  load("Scenes/Holliday2");
  EXPECT_EQ(shown("list_item_lift"), only(0));
}

namespace {

class FloatingGains : public GymScene {
 protected:
  void SetUp() override { load("Scenes/Swiming"); }
  std::vector<gr::Node*> flying() const {
    std::vector<gr::Node*> out;
    for (gr::Node* n : node("Effect_earn").children())
      if (n->activeSelf() && n->name().find("(Clone)") != std::string::npos) out.push_back(n);
    return out;
  }
};

TEST_F(FloatingGains, TheGainLayerIsDrawnUnderThePanels) {
  const auto& layers = canvas().node().children();
  const auto index = [&](const std::string& name) {
    return std::find_if(layers.begin(), layers.end(), [&](gr::Node* n) { return n->name() == name; }) - layers.begin();
  };
  EXPECT_LT(index("Effect_earn"), index("Panels"));
  EXPECT_LT(index("Panels"), index("MessageBox"));  // messages stay on top
}

TEST_F(FloatingGains, GainsCreditedTogetherDoNotStack) {
  events().addItemEarn(0, 1500, 0.0f);
  events().addItemEarn(1, 30, 0.0f);
  events().endOfAnimation("lifting");  // a coin label and a strength icon
  const std::vector<gr::Node*> labels = flying();
  ASSERT_EQ(labels.size(), 4u);
  for (size_t i = 0; i < labels.size(); ++i)
    for (size_t j = i + 1; j < labels.size(); ++j)
      EXPECT_GE(earn_spread::separation(labels[i]->rect->anchoredPosition, labels[i]->rect->sizeDelta,
                                        labels[j]->rect->anchoredPosition, labels[j]->rect->sizeDelta),
                1.0f)
          << labels[i]->name() << " and " << labels[j]->name();
}

TEST(EarnSpread, APickStaysInItsAreaAndAvoidsTheLabelsFlyingAndOnlyThem) {
  gr::Engine engine;
  gr::Node& layer = engine.scene().createNode("Effect_earn");
  gr::Node& other = layer.createChild("pre_coin(Clone)");
  other.rectTransform().sizeDelta = {220.0f, 72.0f};
  gr::Node& hidden = layer.createChild("template");
  hidden.rectTransform().sizeDelta = {2000.0f, 2000.0f};  // covers everything, but inactive
  hidden.setActive(false);
  for (int i = 0; i < 50; ++i) {
    const glm::vec2 p = earn_spread::pick(layer, nullptr, {220.0f, 72.0f}, engine.random());
    EXPECT_GE(p.x, -earn_spread::kHalfWidth);
    EXPECT_LT(p.x, earn_spread::kHalfWidth);
    EXPECT_GE(p.y, -earn_spread::kHalfHeight);
    EXPECT_LT(p.y, earn_spread::kHalfHeight);
    EXPECT_GE(earn_spread::separation(p, {220.0f, 72.0f}, {0.0f, 0.0f}, {220.0f, 72.0f}), 1.0f);
  }
}

class Camera : public StationVisuals {};

TEST_F(Camera, LeavingTheLiftingBenchNeverPutsTheCameraInsideOrBehindScenery) {
  enter(kStations[3]);
  character()->BackToNormal("lifting");
  for (int i = 0; i < 150; ++i) {  // the walk back and the follow afterwards
    frames(1);
    ASSERT_FALSE(sceneryInView()) << "frame " << i << " camera at " << camera().position().x << ", "
                                  << camera().position().y << ", " << camera().position().z;
  }
  EXPECT_EQ(character()->_status, STATUS::WAIT);
}

TEST_F(Camera, TheFollowCameraResumesAfterAStationEvenBackOnTheSameSpot) {
  character()->node().setLocalPosition({0.97f, 0.0f, 3.0f});  // the treadmill's return point
  seconds(0.5f);
  enter(kStations[0]);
  leave(kStations[0]);
  seconds(0.5f);
  const glm::vec3 t = character()->node().position();
  EXPECT_NEAR(camera().position().y, 1.25f, 0.02f);
  EXPECT_NEAR(camera().position().z, t.z - 1.8f, 0.02f);
  EXPECT_NEAR(camera().eulerAngles().x, 25.0f, 0.1f);
}

TEST_F(Camera, NoRackPostCrossesTheLineToTheSquattersFace) {
  enter(kStations[1]);
  const glm::vec3 head = FollowCharacter::focusOf(*character());
  const glm::vec3 eye = camera().position();
  gr::Node& rack = node("SquatRack");
  // The rack's four posts (its mesh: at x +-0.62, z +-0.36, 0.08 thick, in the rack's space).
  for (float x : {-0.62f, 0.62f})
    for (float z : {-0.36f, 0.36f}) {
      const glm::vec3 post = glm::vec3(rack.worldMatrix() * glm::vec4(x, 0.0f, z, 1.0f));
      // Where the line of sight passes the post's height, how far it is from the post's axis.
      const glm::vec2 a{eye.x, eye.z}, b{head.x, head.z}, p{post.x, post.z};
      const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
      EXPECT_GT(glm::length(a + (b - a) * t - p), 0.04f * 0.33f + 0.03f) << "post " << x << ", " << z;
    }
  EXPECT_LT(headTopFromTop(), 0.5f);  // and the face is in the picture's upper half, not cut off
  EXPECT_GT(headTopFromTop(), FollowCharacter::kHudTop - 0.015f);
}

TEST_F(Camera, EveryLiftVariantKeepsTheDumbbellsUnderTheTopHudRow) {
  enter(kStations[3]);
  for (int variant = 0; variant < 4; ++variant) {
    SCOPED_TRACE(variant);
    for (int i = 0; i < 4; ++i) character()->animator()->setBool("is_lift_" + std::to_string(i), i == variant);
    for (int i = 0; i < 120; ++i) {  // one loop settles the camera on the highest reach
      frames(1);
      headTopFromTop();  // the renderer's sampling, once a frame
    }
    float highest = 1.0f;
    for (int i = 0; i < 120; ++i) {
      frames(1);
      highest = std::min(highest, headTopFromTop());
    }
    EXPECT_GT(highest, FollowCharacter::kHudTop - 0.015f);
    EXPECT_FALSE(sceneryInView());
  }
}

TEST_F(Camera, AtEveryStationTheHeadStaysUnderTheTopHudRow) {
  for (const Station& s : kStations) {
    SCOPED_TRACE(s.zone);
    enter(s);
    for (int i = 0; i < 4; ++i) {
      for (int f = 0; f < 10; ++f) {
        frames(1);
        headTopFromTop();  // the renderer's sampling, once a frame: the camera reads that pose
      }
      EXPECT_GT(headTopFromTop(), FollowCharacter::kHudTop - 0.005f);
      EXPECT_FALSE(sceneryInView());
    }
    leave(s);
  }
}

}  // namespace
}  // namespace gym::test
