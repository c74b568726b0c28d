// The hunger meter, the thought bubble, the floor guide and where the
// first-toilet guide's continue button sits.
#include "engine/physics/collider.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_layout.h"
#include "needs_fixture.h"

namespace needs::test {
namespace {

class NeedsMeters : public NeedsScene {
 protected:
  void SetUp() override { load(); }
};

// Hunger falls with play time and is stored as whole seconds; a restart resumes the stored
// second, and an empty meter slows the character and shows the food in the bubble.
TEST_F(NeedsMeters, HungerFallsWithPlayTimeAndARestartResumesIt) {
  common::isTutorialFirstEating = common::isTutorialFirstToilet = 1;  // no guide holds the meters
  common::save_hungry = 30.0f;
  seconds(10.0f);
  EXPECT_NEAR(common::save_hungry, 20.0f, 0.1f);
  EXPECT_NEAR(prefs().getInt(common::Save_Hungry), 20, 1);
  restart();
  EXPECT_NEAR(common::save_hungry, 19.5f, 1.0f);  // the stored whole second
  common::isTutorialFirstEating = common::isTutorialFirstToilet = 1;
  seconds(21.0f);
  EXPECT_EQ(common::save_hungry, 0.0f);
  EXPECT_TRUE(common::status_hungry);
  EXPECT_EQ(character()->speed, 0.2f);
  EXPECT_TRUE(shown("Thinking_eat"));
}

TEST_F(NeedsMeters, OnceHungerFallsTheMeterRunsDownAgain) {
  canvas().hungerFalls = true;
  common::save_hungry = 10.0f;
  seconds(2.0f);
  EXPECT_NEAR(common::save_hungry, 8.0f, 0.05f);
}

// The bubble shows while a need is empty, with the picture of each empty need, hidden in races
// and fights, and hidden again once both are above zero.
TEST_F(NeedsMeters, TheBubbleShowsThePictureOfEachEmptyNeed) {
  canvas().hungerFalls = true;  // the food picture needs a meter that can empty
  common::isTutorialFirstToilet = common::isTutorialFirstEating = 1;
  struct BubbleCase {
    float hungry, toilet;
    STATUS status;
    bool bubble, eat, wc;
  };
  const BubbleCase cases[] = {
      {500, 400, STATUS::WAIT, false, false, false},   {500, 0, STATUS::WAIT, true, false, true},
      {0, 400, STATUS::WAIT, true, true, false},       {0, 0, STATUS::LIFT, true, true, true},
      {500, 0, STATUS::SLAPING, false, false, false},  {500, 0, STATUS::OLYMPIC_SWIM, false, false, false},
      {500, 0, STATUS::GOTOTOILET, true, false, true}, {500, 400, STATUS::WAIT, false, false, false},
  };
  for (const BubbleCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.hungry) + " " + std::to_string(c.toilet) + " status " +
                 std::to_string(static_cast<int>(c.status)));
    common::save_hungry = c.hungry;
    common::save_toilet = c.toilet;
    character()->_status = c.status;
    frames(1);
    EXPECT_EQ(shown("ThinkingPlayer"), c.bubble);
    if (!c.bubble) continue;
    EXPECT_EQ(shown("Thinking_eat"), c.eat);
    EXPECT_EQ(shown("Thinking_WC"), c.wc);
    // Two pictures stand side by side, one stands in the middle.
    const float eatX = node("Thinking_eat").localPosition().x, wcX = node("Thinking_WC").localPosition().x;
    if (c.eat && c.wc)
      EXPECT_GT(std::abs(eatX - wcX), 0.05f);
    else
      EXPECT_EQ(c.eat ? eatX : wcX, 0.0f);
  }
}

// However the character turns, the bubble keeps its side: its yaw undoes the character's.
TEST_F(NeedsMeters, TheBubbleKeepsFacingTheSameWay) {
  common::isTutorialFirstToilet = 1;
  common::save_toilet = 0.0f;
  frames(1);
  gr::Node& bubble = node("ThinkingPlayer");
  for (float yaw : {0.0f, 90.0f, 180.0f, -135.0f}) {
    character()->node().setLocalEulerAngles({0.0f, yaw, 0.0f});
    frames(2);
    const glm::vec3 facing = bubble.rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(facing.z, 1.0f, 1e-3f) << yaw;
  }
}

// The guide stops within 0.5 of its target, picks its next one a second later, and prefers the
// toilet while its meter is empty.
TEST_F(NeedsMeters, TheFloorGuideStopsAtItsTargetAndTurnsToTheToiletWhenNeeded) {
  SuggestToTraining& guide = *SuggestToTraining::Instants;
  ASSERT_EQ(guide.list_target.size(), 4u);
  ASSERT_EQ(guide.target_toilet, "GotoToilet");
  seconds(0.6f);
  EXPECT_TRUE(guide.isSuggestToTraining);
  EXPECT_GE(linePoints(), 2);  // a training station from the start
  guide.target = guide.target_Npc_slap;
  node(guide.target).getComponent<gr::Collider>()->setEnabled(false);  // arriving, not entering the ladder
  const glm::vec3 slap = node(guide.target).position();
  character()->node().setPosition({slap.x + 0.3f, 0.0f, slap.z});
  seconds(0.6f);
  EXPECT_FALSE(guide.isSuggestToTraining);
  EXPECT_EQ(linePoints(), 0);
  common::isTutorialFirstToilet = 1;
  common::save_toilet = 0.0f;
  seconds(1.1f);
  EXPECT_TRUE(guide.isSuggestToTraining);
  EXPECT_EQ(guideTarget(), "GotoToilet");
  seconds(0.6f);
  EXPECT_GE(linePoints(), 2);
  // Refilled without walking there (a visit elsewhere): training gets the guide back.
  common::save_toilet = common::config_time_toilet;
  seconds(0.6f);
  EXPECT_NE(guideTarget(), "GotoToilet");
}

// The meters ask for the toilet every frame; one re-aim waits at a time and the asks never push
// it back: it lands 0.2 s after the first ask, and the guide then stays on, redrawing.
TEST_F(NeedsMeters, OneReAimWaitsAtATimeAndTheFramesAsksNeverPushItBack) {
  common::isTutorialFirstEating = common::isTutorialFirstToilet = 1;
  SuggestToTraining& guide = *SuggestToTraining::Instants;
  seconds(0.6f);
  ASSERT_NE(guideTarget(), "GotoToilet");
  common::save_toilet = 0.0f;
  frames(1);
  EXPECT_FALSE(guide.isSuggestToTraining);
  EXPECT_TRUE(guide.isInvoking());
  for (int i = 0; i < 20; ++i) guide.suggestPosFoodOrToilet();  // more asks in the same frame
  seconds(0.25f);
  EXPECT_EQ(guideTarget(), "GotoToilet");
  EXPECT_TRUE(guide.isSuggestToTraining);
  EXPECT_FALSE(guide.isInvoking()) << "no second re-aim left behind";
  for (int i = 0; i < 90; ++i) {
    frames(1);
    ASSERT_TRUE(guide.isSuggestToTraining) << "frame " << i;
  }
  EXPECT_GE(linePoints(), 2);
}

// The collapsible banner collapses to a strip at the bottom: the speech box and its continue
// button stay above it on every screen shape, and the toilet panel stays whole on screen.
TEST_F(NeedsMeters, TheGuideButtonSitsAboveTheBannerAndThePanelFitsTheScreen) {
  constexpr float kBannerArea = 130.0f;  // reference pixels of the banner strip at the bottom
  common::save_toilet = 0.0f;
  frames(1);
  canvas().onShowUI("TapGoToToilet", false);
  frames(30);  // past the pop-ins
  for (const auto& [w, h] :
       {std::pair{1920, 1080}, std::pair{1024, 768}, std::pair{2400, 1080}, std::pair{1280, 720}}) {
    engine.ui().setScreenSize(w, h);
    const gr::UiRect button = gr::referenceRectOf(*canvas().node().find("Panels/TutorialUI/Box/ContinousTutorial"));
    EXPECT_GE(button.min.y, kBannerArea) << w << "x" << h;
    const gr::UiRect box = gr::screenRectOf(*canvas().node().find("Panels/TapGoToToilet/Box"));
    EXPECT_TRUE(box.min.x >= 0.0f && box.min.y >= 0.0f && box.max().x <= static_cast<float>(w) &&
                box.max().y <= static_cast<float>(h))
        << w << "x" << h;
    const gr::UiRect panelBox = gr::referenceRectOf(*canvas().node().find("Panels/TapGoToToilet/Box"));
    EXPECT_GE(panelBox.min.y, kBannerArea) << w << "x" << h;
  }
}

}  // namespace
}  // namespace needs::test
