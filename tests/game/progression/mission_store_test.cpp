// What a mission claim leaves in the store: the reward and the rung in one transaction, so a
// kill can keep neither a paid rung that can be claimed again nor a rung taken without its pay.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/progression/GrantTransaction.h"
#include "mission_fixture.h"
#include "support/recording_prefs.h"

namespace progression::test {
namespace {

using gr::test::RecordingPrefs;

bool holds(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

class MissionStore : public MissionScene {
 protected:
  void TearDown() override { common::attachPrefs(&engine.prefs()); }
};

TEST_F(MissionStore, TheRewardAndTheRungAreStoredInOneTransaction) {
  common::save_number_goto_toilet = 1;  // a coin rung
  common::save_number_eat_food = 1;     // a strength rung
  open();
  struct Case {
    int mission;
    std::vector<std::string> grant;
  };
  const Case cases[] = {{5, {common::Total_Coin, common::Total_Coin_Full_Game}},
                        {4, {common::Save_EXP, common::Save_Level}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(handler(c.mission));
    RecordingPrefs store;
    common::attachPrefs(&store);
    press(c.mission);
    common::attachPrefs(&engine.prefs());
    ASSERT_EQ(store.batches.size(), 1u);
    std::vector<std::string> expected = c.grant;
    for (int i = 0; i < Control_mission::kMissions; ++i) expected.push_back(rungKey(i));
    for (const std::string& key : expected) {
      EXPECT_TRUE(holds(store.batches[0], key)) << key << " is not in the transaction";
      EXPECT_FALSE(holds(store.singles, key)) << key << " was stored on its own";
    }
    EXPECT_EQ(store.inner().getInt(rungKey(c.mission)), 1);
  }
}

// The transaction on its own: reads inside it see what it holds, nothing reaches the store
// before the commit, a nested one commits into the outer one, a NaN cannot spoil the batch.
TEST_F(MissionStore, AGrantTransactionCollectsUntilItCommits) {
  RecordingPrefs store;
  store.setInt("coins", 5);
  store.singles.clear();
  common::attachPrefs(&store);
  {
    GrantTransaction outer;
    common::prefs()->setInt("coins", 7);
    EXPECT_EQ(common::prefs()->getInt("coins"), 7);
    EXPECT_EQ(store.getInt("coins"), 5) << "nothing reaches the store before the commit";
    {
      GrantTransaction inner;
      common::prefs()->setInt("rung", 2);
      common::prefs()->setFloat("broken", NAN);
    }
    EXPECT_EQ(common::prefs()->getInt("rung"), 2);
    EXPECT_TRUE(store.batches.empty());
    EXPECT_TRUE(common::prefs()->hasKey("rung"));
  }
  EXPECT_EQ(common::prefs(), &store);
  ASSERT_EQ(store.batches.size(), 1u);
  EXPECT_EQ(store.batches[0], (std::vector<std::string>{"coins", "rung"}));
  EXPECT_EQ(store.getInt("coins"), 7);
  EXPECT_EQ(store.getInt("rung"), 2);
  EXPECT_EQ(store.singles, (std::vector<std::string>{"broken"})) << "the NaN went to the store alone";

  common::attachPrefs(nullptr);
  GrantTransaction none;  // no store: nothing to collect into, nothing breaks
  none.commit();
  EXPECT_EQ(common::prefs(), nullptr);
}

}  // namespace
}  // namespace progression::test
