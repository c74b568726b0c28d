// The opponent tables: health, damage and prize by ladder and level, the remote factors, and
// what the ladder puts into the fight's common fields when it opens.
#include "ladder_fixture.h"

namespace fights::test {
namespace {

struct TableCase {
  const char* name;
  bool boxing;
  int level;
  float rateHp, rateAttack;
  int hp, dame, reward;
};

class OpponentTable : public ::testing::TestWithParam<TableCase> {
 protected:
  void SetUp() override { common::resetToDefaults(); }
  void TearDown() override { common::resetToDefaults(); }
};

TEST_P(OpponentTable, TheRowOfTheLevelScaledByTheRemoteFactors) {
  const TableCase& c = GetParam();
  common::rate_hp_boss = c.rateHp;
  common::rate_attack_boss = c.rateAttack;
  const InfoBattle tables;
  const InfoBattle::Opponent o = c.boxing ? tables.boxingOpponent(c.level) : tables.slapOpponent(c.level);
  EXPECT_EQ(o.hp, c.hp);
  EXPECT_EQ(o.dame, c.dame);
  EXPECT_EQ(o.reward, c.reward);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, OpponentTable,
    ::testing::Values(TableCase{"BoxingFirst", true, 1, 1.0f, 1.0f, 100, 20, 500},
                      TableCase{"BoxingFourWithHealthFactor", true, 4, 1.5f, 1.0f, 1200, 175, 4250},
                      TableCase{"BoxingFive", true, 5, 1.0f, 1.0f, 1200, 300, 5500},
                      TableCase{"BoxingLast", true, 23, 1.0f, 1.0f, 10000000, 150000, 280000},
                      TableCase{"BoxingBeyondRepeatsTheLast", true, 60, 1.0f, 1.0f, 10000000, 150000, 280000},
                      TableCase{"BoxingFactorsTruncate", true, 2, 1.25f, 0.33f, 250, 16, 1750},
                      TableCase{"SlapFirst", false, 1, 1.0f, 1.0f, 100, 20, 500},
                      TableCase{"SlapBossFiveHitsNothing", false, 5, 1.0f, 1.0f, 1000, 0, 5500},
                      TableCase{"SlapBossWithFactors", false, 5, 2.0f, 3.0f, 2000, 0, 5500},
                      TableCase{"SlapLast", false, 30, 1.0f, 1.0f, 10000000, 0, 2000000},
                      TableCase{"SlapBeyond", false, 31, 1.5f, 1.0f, 15000000, 0, 2000000},
                      // A damaged stored level below 1 reads the first row, never outside the table.
                      TableCase{"LevelZeroReadsTheFirstRow", false, 0, 1.0f, 1.0f, 100, 20, 500},
                      TableCase{"NegativeLevelReadsTheFirstRow", true, -4, 1.0f, 1.0f, 100, 20, 500}),
    [](const auto& info) { return std::string(info.param.name); });

// Opening the ladder fills the fight's fields from the table of its level.
TEST_F(LadderScene, OpeningALadderSetsTheOpponentOfItsLevel) {
  withFightPanel();
  common::save_enemy_boxing = 4;
  common::rate_hp_boss = 1.5f;
  common::save_my_health = 321;
  openAndSearch(true);
  EXPECT_EQ(common::HP_Enemy, 1200);
  EXPECT_EQ(common::dame_enemy, 175);
  EXPECT_EQ(common::reward_win_enemy, 4250);
  EXPECT_EQ(common::health_when_fight, 321);
  EXPECT_FALSE(common::nick_enemy.empty());
  EXPECT_EQ(text("bgGame/Player1/Nick"), common::nick_enemy);  // boxing: the opponent on the left
  EXPECT_EQ(text("bgGame/Player1/Dame"), "175");
  EXPECT_EQ(text("bgGame/Player2/Nick"), common::save_nickname);
  EXPECT_EQ(text("bgGame/LevelBox/txt_level"), "Lv.4");
  EXPECT_EQ(ladder().Avatar1->children().size(), 1u);
  EXPECT_EQ(ladder().Avatar2->children().size(), 1u);
}

TEST_F(LadderScene, TheTutorialsSlapFightKeepsItsOwnOpponentHealth) {
  withFightPanel();
  common::isTutorial = true;
  common::HP_Enemy = 45;
  common::save_enemy_slap = 3;
  openAndSearch(false);
  EXPECT_EQ(common::HP_Enemy, 45);
  EXPECT_EQ(common::dame_enemy, 100);
  EXPECT_EQ(common::reward_win_enemy, 3000);
  common::isTutorial = false;
}

// A restart reads the ladder's level from the store: the next opponent is the one after the
// last win.
TEST_F(LadderScene, TheLadderLevelOutlivesARestart) {
  prefs().setInt(common::Save_Enemy_Slap, 7);
  prefs().setInt(common::Save_Enemy_Boxing, 12);
  common::save_enemy_slap = 1;
  common::save_enemy_boxing = 1;
  load();  // the gym starts again and loads the stored state
  common::save_toilet = 400.0f;
  EXPECT_EQ(common::save_enemy_slap, 7);
  EXPECT_EQ(common::save_enemy_boxing, 12);
  openAndSearch(false);
  EXPECT_EQ(common::HP_Enemy, 2000);
  EXPECT_EQ(common::dame_enemy, 400);
  EXPECT_EQ(text("bgGame/LevelBox/txt_level"), "Lv.7");
}

}  // namespace
}  // namespace fights::test
