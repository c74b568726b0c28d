// The gym's light cycle (dimming, brightening, the phase turns) and the day/night sky.
#include <gtest/gtest.h>

#include "engine/automation/registry.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "game/widgets/ControlSkyBox.h"
#include "widgets_fixture.h"

namespace widgets::test {
namespace {

// The fixture loads the scene before each test and reaches the sky box through its static
// Instance, so counters, lights and camera are those of the component the scene itself runs. A
// test writes isDimming and count_frame directly to jump to any point of the cycle, since a whole
// dimming takes 100000 frames.
class SkyCycle : public WidgetScene {
 protected:
  void SetUp() override {
    load();
    // A fatal failure in SetUp makes gtest skip the test body, so sky() can dereference Instance
    // without checking it again.
    ASSERT_NE(ControlSkyBox::Instance, nullptr);
  }
  ControlSkyBox& sky() const { return *ControlSkyBox::Instance; }
  glm::vec3 light(const std::string& name) const {
    return node("/Environment/" + name).getComponent<gr::Light>()->color;
  }
  gr::Camera& camera() const { return *node("/Environment/Main_Camera").getComponent<gr::Camera>(); }
};

// Dimming moves a light linearly from its day colour to (10, 10, 10) over 100000 frames, and
// brightening goes back over 200. Light 2 at frame 50000 is halfway: (255 + 10) / 2 = 132.5, (233
// + 10) / 2 = 121.5, (170 + 10) / 2 = 90. Past the end the ramp keeps rising until each channel is
// capped: at 400, red would be 10 + 2 * 245 = 500 and stops at 255.
TEST(SkyColours, DimFromDayToNightAndBrightenBack) {
  const struct {
    int light;
    bool dimming;
    double count;
    glm::vec3 rgb255;
  } cases[] = {
      {0, true, 0, {255, 245, 218}},    {1, true, 0, {255, 233, 170}},    {2, true, 50000, {132.5, 121.5, 90}},
      {0, true, 100000, {10, 10, 10}},  {0, false, 0, {10, 10, 10}},      {1, false, 100, {132.5, 121.5, 90}},
      {0, false, 200, {255, 245, 218}}, {0, false, 400, {255, 255, 255}},  // past its 200 frames it tops out at white
      {7, true, 0, {255, 233, 170}},                                       // a light past the table uses its last entry
  };
  for (const auto& c : cases) {
    const glm::vec3 got = ControlSkyBox::colorAt(c.light, c.dimming, c.count) * 255.0f;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], c.rgb255[k], 1e-3f) << c.light << " " << c.count << " ch " << k;
  }
}

// Each row sets both fields itself, so no row depends on the one before. The turn comes on the
// step that reaches the phase's length: 99999 + 1 = 100000 flips the phase and restarts the count
// at 0, so the count never rests at 100000 or 200.
TEST_F(SkyCycle, DimmingTurnsToBrighteningAtNightRedAndBack) {
  const struct {
    bool dimming;
    int count;
    bool dimmingAfter;
    int countAfter;
  } steps[] = {
      {true, 0, true, 1},   {true, 99998, true, 99999}, {true, 99999, false, 0},
      {false, 0, false, 1}, {false, 198, false, 199},   {false, 199, true, 0},
  };
  for (const auto& s : steps) {
    sky().isDimming = s.dimming;
    sky().count_frame = s.count;
    sky().stepLights();
    EXPECT_EQ(sky().isDimming, s.dimmingAfter) << s.dimming << " " << s.count;
    EXPECT_EQ(sky().count_frame, s.countAfter) << s.dimming << " " << s.count;
  }
}

TEST_F(SkyCycle, FramesDriveTheLights) {
  sky().count_frame = 49999;  // the frame of load() counted one already
  frames(1);
  // One dimming frame moves red by 245 / 100000 = 0.00245, so the 0.01 tolerance accepts a colour
  // taken just before or just after the count advances.
  EXPECT_NEAR(light("Sun").r * 255.0f, 132.5f, 0.01f);
  EXPECT_NEAR(light("Lamp1").g * 255.0f, 121.5f, 0.01f);
  EXPECT_NEAR(light("Lamp2").b * 255.0f, 90.0f, 0.01f);
  sky().count_frame = 99999;
  frames(1);
  EXPECT_FALSE(sky().isDimming);
  EXPECT_NEAR(light("Sun").r * 255.0f, 10.0f, 0.01f);
  frames(200);  // a whole brightening
  EXPECT_TRUE(sky().isDimming);
  EXPECT_EQ(sky().count_frame, 0);
  // Compared exactly: the last brightening step must land on the day colour itself, with no
  // rounding left over.
  EXPECT_EQ(light("Sun"), ControlSkyBox::dayColor(0));
}

TEST_F(SkyCycle, NightSkyAndBackToDay) {
  sky().changeSkyNight(true);
  EXPECT_EQ(camera().skyTop, sky().skies[1].top);
  EXPECT_EQ(camera().skyHorizon, sky().skies[1].horizon);
  EXPECT_EQ(camera().fogColor, sky().skies[1].fog);
  ASSERT_TRUE(automation.registry().call("ControlSkyBox", "changeSkyNight", {false}).ok());
  EXPECT_EQ(camera().skyTop, sky().skies[0].top);
  EXPECT_EQ(camera().fogColor, sky().skies[0].horizon);  // no fog given: the horizon colour
}

TEST_F(SkyCycle, ASceneWithoutSettingsTakesItsLightsCameraAndOwnDaySky) {
  // Set before the second sky box exists, because that component takes the camera's current sky as
  // its day sky.
  camera().skyTop = {0.1f, 0.2f, 0.3f};  // a map's own sky
  camera().skyHorizon = {0.4f, 0.5f, 0.6f};
  gr::Node& other = make({{"name", "Other"}, {"components", {{{"type", "ControlSkyBox"}}}}});
  auto* box = other.getComponent<ControlSkyBox>();
  frames(1);
  ASSERT_EQ(box->lights.size(), 3u);
  box->changeSkyNight(true);  // the built-in night
  // The map's own blue is 0.3, so a value below 0.2 proves the night was applied and the restore
  // below has something to undo.
  EXPECT_LT(camera().skyTop.b, 0.2f);
  box->changeSkyNight(false);  // back to exactly what the map had
  EXPECT_EQ(camera().skyTop, glm::vec3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(camera().skyHorizon, glm::vec3(0.4f, 0.5f, 0.6f));
}

TEST_F(SkyCycle, BadSettingsAreReportedAndDefaulted) {
  std::vector<std::string> errors;
  const nlohmann::json desc = {
      {"name", "Broken"},
      {"components", {{{"type", "ControlSkyBox"}, {"lights", 5}, {"camera", 3}, {"skies", {{{"top", "nope"}}}}}}}};
  gr::Node* n = engine.scene().instantiate(desc, nullptr, "test", &errors);
  ASSERT_FALSE(errors.empty());
  // All three checks read the first entry, so one message has to gather every bad setting of the
  // component instead of stopping at the first.
  EXPECT_NE(errors.front().find("lights"), std::string::npos) << errors.front();
  EXPECT_NE(errors.front().find("camera"), std::string::npos) << errors.front();
  EXPECT_NE(errors.front().find("skies[0]"), std::string::npos) << errors.front();
  ASSERT_NE(n->getComponent<ControlSkyBox>(), nullptr);
  frames(1);  // still runs with its defaults
  EXPECT_EQ(n->getComponent<ControlSkyBox>()->lights.size(), 3u);
}

}  // namespace
}  // namespace widgets::test
