// The fight button: once per opening, the ring, and the fight panel alone.
#include "engine/scene/scene.h"
#include "ladder_fixture.h"

namespace fights::test {
namespace {

float yawOf(const gr::Node& n) {
  const glm::vec3 f = n.localRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
  return glm::degrees(std::atan2(f.x, f.z));
}

struct RingCase {
  const char* name;
  bool boxing;
  glm::vec3 character;
  float yaw;
};

class LadderRing : public LadderScene, public ::testing::WithParamInterface<RingCase> {};

TEST_P(LadderRing, TheFightButtonTakesCharacterAndCameraToTheRingAndShowsTheFightAlone) {
  const RingCase& c = GetParam();
  gr::Node& fight = withFightPanel();
  openAndSearch(c.boxing);
  ASSERT_TRUE(shown(ladder().bt_fight));
  ASSERT_TRUE(click(pathOf(*ladder().bt_fight->find("touchStartFight"))));
  EXPECT_FALSE(shown(ladder().bt_close)) << "a close during the slide would leave the fight half started";
  seconds(0.6f);
  EXPECT_NEAR(glm::length(at() - c.character), 0.0f, 1e-3f);
  EXPECT_NEAR(yawOf(character()->node()), c.yaw, 0.5f);
  EXPECT_TRUE(fight.activeSelf());
  EXPECT_EQ(shownPanels(), std::vector<std::string>{InfoBattle::kFightPanel});
  EXPECT_FALSE(canvas().TopMain->activeSelf());
  EXPECT_EQ(character()->_status, c.boxing ? STATUS::FIGHTING : STATUS::SLAPING);
  EXPECT_TRUE(character()->is_stop_move);
  // The avatars went with the ladder, and its background is back in place for the next time.
  EXPECT_TRUE(ladder().Avatar1->children().empty());
  EXPECT_EQ(ladder().bgGame->rectTransform().anchoredPosition, ladder().pos_org);
}

INSTANTIATE_TEST_SUITE_P(Ladders, LadderRing,
                         ::testing::Values(RingCase{"Boxing", true, {-0.28f, 0.27f, 2.45f}, 90.0f},
                                           RingCase{"Slap", false, {-0.56f, 0.27f, 2.45f}, -90.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A double press used to spend two turns and start the fight twice.
TEST_F(LadderScene, ADoublePressOfTheFightButtonSpendsOneTurnAndStartsOneFight) {
  gr::Node& fight = withFightPanel();
  int shows = 0;
  openAndSearch(true);
  ladder().touchStartFight();
  ladder().touchStartFight();
  frames(1);
  ladder().touchStartFight();
  EXPECT_EQ(common::number_turn_fight, 0.0f);
  for (int i = 0; i < 60; ++i) {
    const bool before = fight.activeSelf();
    frames(1);
    shows += !before && fight.activeSelf();
  }
  EXPECT_EQ(shows, 1);
  // The next opening has its own press.
  canvas().onShowUI("TapInfoBattle", true);
  common::number_turn_fight = 1.0f;
  seconds(3.1f);
  ladder().touchStartFight();
  EXPECT_EQ(common::number_turn_fight, 0.0f);
  EXPECT_TRUE(ladder().fightStarted);
}

// Neither a press during the search nor one without a turn starts anything.
TEST_F(LadderScene, TheFightButtonWaitsForTheSearchAndForATurn) {
  gr::Node& fight = withFightPanel();
  character()->gotoBoxingFight();
  frames(1);
  ASSERT_TRUE(ladder().isSearching);
  EXPECT_FALSE(shown(ladder().bt_fight));
  EXPECT_FALSE(shown(ladder().bt_close));
  EXPECT_TRUE(shown(ladder().sp_search));
  ladder().touchStartFight();
  EXPECT_EQ(common::number_turn_fight, 1.0f);
  seconds(3.1f);
  EXPECT_FALSE(shown(ladder().sp_search));
  common::number_turn_fight = 0.0f;
  ladder().touchStartFight();
  seconds(1.0f);
  EXPECT_FALSE(fight.activeSelf());
  EXPECT_EQ(common::number_turn_fight, 0.0f);
}

// Until the bout's panel is in the scene the ladder offers no fight, only its way out.
TEST_F(LadderScene, WithoutTheFightPanelTheLadderOffersOnlyItsClose) {
  if (gr::Node* built = canvas().panel(InfoBattle::kFightPanel)) built->setName("not built");
  openAndSearch(false);
  EXPECT_FALSE(shown(ladder().bt_fight));
  EXPECT_FALSE(shown(ladder().bt_fight_reward));
  EXPECT_TRUE(shown(ladder().bt_close));
  ladder().touchStartFight();
  seconds(1.0f);
  EXPECT_TRUE(panelShown("TapInfoBattle"));
  EXPECT_EQ(canvas().topmostPanel(), &ladderPanel());
  escape();
  seconds(1.2f);
  expectPlayable();
}

}  // namespace
}  // namespace fights::test
