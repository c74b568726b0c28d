// The ways into the ladders (the opponents' zones, the challenge list) and out of them: the
// close brings back a playable gym, nothing frozen, the HUD back, the zones on again.
#include "game/fights/EnemyBoxing.h"
#include "game/fights/EnemySlap.h"
#include "ladder_fixture.h"

namespace fights::test {
namespace {

struct ZoneCase {
  const char* zone;
  STATUS status;
  float returnX;  // the return walks to (x, 1.654)
};

class LadderZone : public LadderScene, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(LadderZone, TheZoneOpensItsLadderAndTheCloseWalksBackToAPlayableGym) {
  const ZoneCase& c = GetParam();
  enterZone(c.zone);
  frames(2);
  ASSERT_EQ(character()->_status, c.status);
  EXPECT_TRUE(panelShown("TapInfoBattle"));
  EXPECT_EQ(shownPanels(), std::vector<std::string>{"TapInfoBattle"});
  EXPECT_FALSE(canvas().TopMain->activeSelf());
  EXPECT_FALSE(character()->joystickOn());
  EXPECT_FALSE(trigger(c.zone).enabled());
  EXPECT_EQ(ladder().isBoxing, c.status == STATUS::FIGHTING);
  ASSERT_NE(EnemyBoxing::Instants, nullptr);
  ASSERT_NE(EnemySlap::Instance, nullptr);
  EXPECT_TRUE(EnemyBoxing::Instants->isGotoBattle);  // the gym opponents stand still meanwhile
  EXPECT_TRUE(EnemySlap::Instance->isGotoBattle);
  // Escape waits for the search: the close shows after it.
  EXPECT_EQ(canvas().topmostPanel(), nullptr);
  seconds(3.1f);
  ASSERT_EQ(canvas().topmostPanel(), &ladderPanel());
  escape();
  seconds(1.2f);
  expectPlayable();
  EXPECT_NEAR(at().x, c.returnX, 1e-3f);
  EXPECT_NEAR(at().z, 1.654f, 1e-3f);
  for (const char* t : {"NPC_slap", "NPC_fight"}) EXPECT_TRUE(trigger(t).enabled()) << t;
  EXPECT_FALSE(EnemyBoxing::Instants->isGotoBattle);
  EXPECT_FALSE(EnemySlap::Instance->isGotoBattle);
  EXPECT_TRUE(run({{"cmd", "walk_to"}, {"node", "lifting_area"}, {"timeout", 30}}).value("arrived", false));
  frames(2);
  EXPECT_EQ(character()->_status, STATUS::LIFT);
}

INSTANTIATE_TEST_SUITE_P(Zones, LadderZone,
                         ::testing::Values(ZoneCase{"NPC_slap", STATUS::SLAPING, 0.65f},
                                           ZoneCase{"NPC_fight", STATUS::FIGHTING, -1.24f}),
                         [](const auto& info) { return std::string(info.param.zone); });

TEST_F(LadderScene, WithTheToiletMeterEmptyTheOpponentsOnlyAskForTheToilet) {
  common::save_toilet = 0.0f;
  for (const char* zone : {"NPC_slap", "NPC_fight"}) {
    enterZone(zone);
    frames(1);
    EXPECT_EQ(message(), "你得去上厕所!!!");
    EXPECT_EQ(character()->_status, STATUS::WAIT);
    EXPECT_FALSE(panelShown("TapInfoBattle"));
    EXPECT_TRUE(trigger(zone).enabled());
  }
}

// From the challenge list the fight skips the toilet check, and its close leaves the
// character where it stands.
TEST_F(LadderScene, AChallengeFightClosesWhereTheCharacterStands) {
  common::isTutorialFirstToilet = 1;  // the first-toilet guide was seen: no speech panel on top
  common::save_toilet = 0.0f;
  gr::Node* challenge = canvas().node().find("MidMain/ButtonRight/btn_Challenge/onTouchChallenge");
  ASSERT_NE(challenge, nullptr);
  ASSERT_TRUE(click(pathOf(*challenge))) << "the challenge button is on the HUD";
  frames(2);
  ASSERT_TRUE(panelShown("Challenge_UI")) << testing::PrintToString(shownPanels()) << " " << pathOf(*challenge);
  const glm::vec3 before = at();
  ASSERT_TRUE(click(pathOf(*canvas().panel("Challenge_UI")->find("Box/onTouchSlapFight"))));
  frames(2);
  EXPECT_FALSE(panelShown("Challenge_UI"));
  EXPECT_TRUE(panelShown("TapInfoBattle"));
  EXPECT_EQ(character()->_status, STATUS::SLAPING);
  EXPECT_TRUE(common::gotoFromChallenge);
  seconds(3.1f);
  ASSERT_TRUE(click(pathOf(*ladder().bt_close->find("CloseInfoBattle"))));
  seconds(1.2f);
  EXPECT_FALSE(common::gotoFromChallenge);
  expectPlayable();
  EXPECT_NEAR(glm::length(at() - before), 0.0f, 1e-3f);
}

TEST_F(LadderScene, TheChallengeListClosesAndOpensNoFightForABusyCharacter) {
  canvas().onTouchChallenge();
  frames(1);
  ASSERT_TRUE(panelShown("Challenge_UI"));
  escape();
  EXPECT_FALSE(panelShown("Challenge_UI"));
  expectPlayable();
  character()->_status = STATUS::LIFT;  // a station's status: the list must not pull it away
  character()->is_stop_move = true;
  canvas().onTouchChallenge();
  frames(1);
  ASSERT_TRUE(click(pathOf(*canvas().panel("Challenge_UI")->find("Box/onTouchBoxingFight"))));
  frames(1);
  EXPECT_FALSE(panelShown("TapInfoBattle"));
  EXPECT_EQ(character()->_status, STATUS::LIFT);
  EXPECT_FALSE(common::gotoFromChallenge);
}

// A ladder hides the other ladder's opponent; the fight's own way back (the bout's continue
// returns the character) must bring it back, not only the ladder's close. Its node stays on,
// so what runs on it (the gym idle) keeps running.
TEST_F(LadderScene, TheOtherOpponentStandsAgainAfterTheFight) {
  withFightPanel();
  for (const char* figure : {"Enemy_Slap", "Enemy_Boxing"})
    if (!engine.scene().findByName(figure)) engine.scene().createNode(figure).createChild("Model");
  gr::Node& boxer = *node("Enemy_Boxing").children().front();
  openAndSearch(false);
  EXPECT_FALSE(boxer.activeSelf());
  EXPECT_TRUE(node("Enemy_Boxing").activeSelf());
  EXPECT_TRUE(node("Enemy_Slap").children().front()->activeSelf());
  ladder().touchStartFight();
  seconds(0.6f);
  character()->BackToNormal("fight_slap");
  seconds(1.2f);
  EXPECT_TRUE(boxer.activeSelf());
  expectPlayable();
}

TEST_F(LadderScene, DuringTheTutorialTheLadderStaysOpen) {
  openAndSearch(false);
  common::isTutorial = true;
  canvas().CloseInfoBattle();
  frames(1);
  EXPECT_TRUE(panelShown("TapInfoBattle"));
  EXPECT_EQ(character()->_status, STATUS::SLAPING);
  common::isTutorial = false;
}

}  // namespace
}  // namespace fights::test
