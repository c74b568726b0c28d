// The lucky-spin panel on the gym: opening, spending a turn (or a ticket), the wheel and the
// notice, the close refused mid-spin, each grant paid once from the stored draw, and the new
// day's opening while the character is free.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string>

#include "engine/prefs/prefs.h"
#include "engine/ui/button.h"
#include "game/gym/gym_fixture.h"
#include "game/progression/Control_dayly.h"
#include "game/state/counters.h"

namespace progression::test {
namespace {

using gym::test::GymScene;
using Ultility::common;

constexpr int64_t kT = 1767268800;  // 2026-01-01 12:00 UTC

// An angle in (-180, 180].
float wrapped(float degrees) {
  // fmod keeps the sign of its input and leaves a value strictly between -360 and 360, so a single
  // shift by 360 is enough. 350 becomes -10, -350 becomes 10, and -180 becomes 180 because the
  // lower bound is open.
  float a = std::fmod(degrees, 360.0f);
  if (a <= -180.0f) a += 360.0f;
  if (a > 180.0f) a -= 360.0f;
  return a;
}

// Tests reach the panel through the canvas, then compare three views of it: the live
// Control_dayly, the counters in common and the keys in prefs. setTurns() and open() come first;
// after a spin starts, runOut() carries it past its grant.
class SpinPanel : public GymScene {
 protected:
  void SetUp() override {
    load();
    common::isTutorialFirstToilet = 1;
    common::isTutorialFirstEating = 1;
  }
  Control_dayly& spin() const { return *Control_dayly::Instant; }
  void open() {
    canvas().onTouchLuckySpin();
    frames(1);
    ASSERT_TRUE(panelShown("TaySpinDaily"));
    ASSERT_NE(Control_dayly::Instant, nullptr);
    // Every bind error is reported as a non-fatal failure, so one run lists them all.
    for (const std::string& e : engine.scene().bindErrors()) ADD_FAILURE() << "bind: " << e;
  }
  // Memory and store are set to the same count, so a later difference in either can only come from
  // the panel.
  void setTurns(int n) {
    common::num_turn_daily = n;
    prefs().setInt(common::Save_Turn_Daily, n);
  }
  // -1 stands for "no draw stored". Zero could not, because sector 0 is a real prize.
  int storedPrize() { return prefs().getInt(Control_dayly::Save_Spin_Prize, -1); }
  // A node of the panel (names like "txt_content" recur in other panels).
  gr::Node& part(const char* name) const {
    gr::Node* n = canvas().panel("TaySpinDaily")->findDeep(name);
    // Throwing lets the callers use a plain reference, and GoogleTest reports the exception as a
    // failure that names the node.
    if (!n) throw std::runtime_error(std::string("no node ") + name + " in TaySpinDaily");
    return *n;
  }
  std::string label(const char* name) const { return part(name).getComponent<gr::Text>()->text; }
  bool spinButtonOn() const { return part("onTouchSpin").getComponent<gr::Button>()->interactable; }
  // Runs a started spin to its end (2 s of wheel, 3.8 s of notice).
  void runOut() { seconds(6.1f); }
};

TEST_F(SpinPanel, OpeningShowsTheTurnsAndTheIncomeAndStopsTheCharacter) {
  setTurns(3);
  common::Unit_InCome = 100;
  open();
  EXPECT_EQ(label("txt_turn"), "你有 3 幸运旋转");
  // The three labels are the income times 5, 15 and 45: an income of 100 gives 500, 1500 and 4500.
  EXPECT_EQ(label("txt_coin_1"), common::FormatMoneyK(500.0f));
  EXPECT_EQ(label("txt_coin_2"), common::FormatMoneyK(1500.0f));
  EXPECT_EQ(label("txt_coin_3"), common::FormatMoneyK(4500.0f));
  EXPECT_FLOAT_EQ(spin().coin_can_have, 100.0f);
  EXPECT_TRUE(part("Free").activeSelf());
  EXPECT_FALSE(part("Cost").activeSelf());
  EXPECT_TRUE(character()->is_stop_move);
  EXPECT_EQ(character()->_status, STATUS::OPENTAP);
  EXPECT_FALSE(canvas().TopMain->activeSelf());
  EXPECT_FALSE(canvas().MidMain->activeSelf());
  EXPECT_EQ(canvas().topmostPanel(), canvas().panel("TaySpinDaily")) << "the back key reaches its close";
  EXPECT_TRUE(canvas().onBackKey());
  frames(2);
  EXPECT_FALSE(panelShown("TaySpinDaily"));
  EXPECT_EQ(character()->_status, STATUS::WAIT);
  EXPECT_FALSE(character()->is_stop_move);
  EXPECT_TRUE(canvas().TopMain->activeSelf());
  EXPECT_TRUE(canvas().MidMain->activeSelf());
  EXPECT_FALSE(spin().onTouchSpin()) << "a closed panel spins nothing (automation can still call it)";
  EXPECT_EQ(common::num_turn_daily, 3);
}

// The button is disabled, yet onTouchSpin() is also called directly, so the refusal has to come
// from the method itself and not just from the button.
TEST_F(SpinPanel, WithNeitherATurnNorATicketTheSpinDoesNothing) {
  setTurns(0);
  common::num_ticket = 0;
  open();
  EXPECT_FALSE(spinButtonOn());
  EXPECT_FALSE(spin().onTouchSpin());
  frames(3);
  EXPECT_FALSE(spin().is_rotate);
  EXPECT_EQ(common::num_turn_daily, 0);
  // The test is for the key itself: a refused spin must not write a draw, or grantStoredPrize()
  // would find one to pay.
  EXPECT_FALSE(prefs().hasKey(Control_dayly::Save_Spin_Prize));
  EXPECT_TRUE(spin().onCloseDayly()) << "the close is the way out";
}

TEST_F(SpinPanel, ASpinStoresItsTurnWithItsPrizeTurnsTheWheelThereAndHoldsTheClose) {
  setTurns(2);
  common::Unit_InCome = 40;
  open();
  ASSERT_TRUE(spin().onTouchSpin());
  // One transaction: the spent turn and the drawn prize are both in the store at once.
  const Control_dayly::Prize* prize = Control_dayly::prizeByIndex(spin().save_reward);
  ASSERT_NE(prize, nullptr);
  EXPECT_EQ(common::num_turn_daily, 1);
  EXPECT_EQ(prefs().getInt(common::Save_Turn_Daily), 1);
  EXPECT_EQ(storedPrize(), prize->index);
  // The coin amount is fixed at the draw and stored beside the sector, so a later grant needs
  // neither the panel nor the income of that moment.
  EXPECT_EQ(prefs().getInt(Control_dayly::Save_Spin_Prize_Coin), Control_dayly::coinsOf(*prize, 40.0f));
  EXPECT_EQ(label("txt_turn"), "你有 1 幸运旋转");
  EXPECT_EQ(label("txt_content"), "<color=#FF000088>恭喜\n你收到了\n<#0000FF>" + spin().sReward);
  // The target is the prize's angle plus whole turns. A sector at 45 degrees with 8 turns gives
  // 2925, and (2925 - 45) / 360 is 8 again; a fraction here would mean the wheel stops off the
  // sector.
  const float fullTurns = (spin().targetAngle - prize->angle) / 360.0f;
  EXPECT_TRUE(fullTurns == 8.0f || fullTurns == 9.0f) << fullTurns;

  frames(1);
  const float early = spin().wheelAngle();
  seconds(0.5f);
  EXPECT_FALSE(spin().onTouchSpin()) << "a second spin while the wheel turns";
  EXPECT_EQ(common::num_turn_daily, 1);
  EXPECT_FALSE(spin().onCloseDayly()) << "the close while the wheel turns";
  // This fails only if the back key is reported as handled and the panel is gone. The key may be
  // swallowed or ignored, as long as the wheel stays on screen.
  EXPECT_FALSE(canvas().onBackKey() && !panelShown("TaySpinDaily"));
  EXPECT_NE(spin().wheelAngle(), early) << "the wheel turns";
  EXPECT_FLOAT_EQ(spin().noticeScale(), 0.0f);

  seconds(1.6f);  // 2.1 s: the wheel stands on the prize, the notice pops
  // The difference is wrapped because the wheel may still carry its full turns: 2880 degrees past
  // the prize counts as 0.
  EXPECT_NEAR(wrapped(spin().wheelAngle() - prize->angle), 0.0f, 0.01f);
  EXPECT_GT(spin().noticeScale(), 0.2f);
  seconds(0.5f);  // 2.6 s: the notice back at 1 and held
  EXPECT_NEAR(spin().noticeScale(), 1.0f, 1e-3f);
  EXPECT_FALSE(spin().onCloseDayly()) << "the close while the notice shows";
  EXPECT_TRUE(spin().is_rotate);
  // The draw stays in the store through the wheel and the notice, so a kill in that time leaves it
  // for grantStoredPrize() to pay.
  EXPECT_EQ(storedPrize(), prize->index) << "not granted before the notice ends";

  seconds(3.4f);  // 6 s: the notice gone, the prize granted
  EXPECT_FALSE(spin().is_rotate);
  EXPECT_FLOAT_EQ(spin().noticeScale(), 0.0f);
  EXPECT_EQ(storedPrize(), -1);
  EXPECT_TRUE(spinButtonOn()) << "one turn left";
  EXPECT_TRUE(spin().onCloseDayly());
}

// The draw varies, so the test spins until two coin prizes have come, with 40 turns as the limit,
// and skips the other kinds. The second one shows that the income of 100 still holds after an
// earlier spin has ended.
TEST_F(SpinPanel, TheCoinPrizeUsesTheIncomeCapturedAtOpening) {
  setTurns(40);
  common::Unit_InCome = 100;
  open();
  common::Unit_InCome = 1000;  // the income rises while the panel is open
  int coinPrizes = 0;
  for (int spins = 0; spins < 40 && coinPrizes < 2; ++spins) {
    const int before = common::TotalCoin;
    ASSERT_TRUE(spin().onTouchSpin());
    const Control_dayly::Prize& prize = *Control_dayly::prizeByIndex(spin().save_reward);
    runOut();
    if (prize.grant != Control_dayly::Grant::Coins) continue;
    ++coinPrizes;
    // A prize with amount 5 must pay 500 here; paying by the current income would give 5000.
    EXPECT_EQ(common::TotalCoin - before, prize.amount * 100) << "sector " << prize.index;
    EXPECT_EQ(prefs().getInt(common::Total_Coin), common::TotalCoin);
  }
  EXPECT_EQ(coinPrizes, 2);
}

// Every grant, through the stored draw a kill leaves behind: paid once, and the draw cleared in
// the same transaction as the value it changed.
TEST_F(SpinPanel, EachStoredPrizeIsGrantedOnce) {
  struct Case {
    int index;
    const char* what;
  } cases[] = {{6, "coins"},     {0, "coins"},     {3, "coins"}, {4, "1 ticket"},
               {1, "3 tickets"}, {5, "5 tickets"}, {7, "a hat"}, {2, "the meal"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " (sector " + std::to_string(c.index) + ")");
    // Each round starts from the same values, because the grant of the round before has changed
    // one of them.
    common::TotalCoin = 1000;
    common::num_ticket = 2;
    common::save_hungry = 10.0f;
    // Just one hat is locked, so whichever way a locked hat is picked, the result is known: "1_0"
    // turns into "1_2".
    common::list_my_hat = {"0_2", "1_0", "2_5"};
    prefs().setInt(Control_dayly::Save_Spin_Prize, c.index);
    // A coin amount is stored for every sector, also for tickets, hat and meal, to show that only
    // a coin sector pays it.
    prefs().setInt(Control_dayly::Save_Spin_Prize_Coin, 777);
    ASSERT_TRUE(Control_dayly::grantStoredPrize());
    EXPECT_EQ(storedPrize(), -1);
    const Control_dayly::Prize& p = *Control_dayly::prizeByIndex(c.index);
    const int coins = p.grant == Control_dayly::Grant::Coins ? 777 : 0;
    const int tickets = p.grant == Control_dayly::Grant::Tickets ? p.amount : 0;
    EXPECT_EQ(common::TotalCoin, 1000 + coins);
    // The store is checked only for the value this prize changes; the lines above set the others
    // in memory alone.
    if (coins) {
      EXPECT_EQ(prefs().getInt(common::Total_Coin), 1000 + coins);
    }
    EXPECT_EQ(common::num_ticket, 2 + tickets);
    if (tickets) {
      EXPECT_EQ(prefs().getInt(common::Save_Ticket), 2 + tickets);
    }
    const bool meal = p.grant == Control_dayly::Grant::Meal;
    EXPECT_FLOAT_EQ(common::save_hungry, meal ? common::config_time_hungry : 10.0f);
    if (meal) {
      EXPECT_EQ(prefs().getInt(common::Save_Hungry), static_cast<int>(common::config_time_hungry));
    }
    const bool hat = p.grant == Control_dayly::Grant::Skin;
    EXPECT_EQ(common::list_my_hat[1], hat ? "1_2" : "1_0") << "the one hat still locked";
    if (hat) {
      EXPECT_EQ(prefs().getString(common::Save_Lis_My_Hat), "0_2,1_2,2_5");
    }
    // Granted once: a second start finds nothing.
    EXPECT_FALSE(Control_dayly::grantStoredPrize());
    EXPECT_EQ(common::TotalCoin, 1000 + coins);
    EXPECT_EQ(common::num_ticket, 2 + tickets);
  }
}

// The coin amount beside the bad sector looks valid, yet nothing is paid. The draw is cleared all
// the same, so the next call does not meet it again.
TEST_F(SpinPanel, ADamagedStoredPrizeIsDroppedWithALogLine) {
  common::TotalCoin = 50;
  prefs().setInt(Control_dayly::Save_Spin_Prize, 42);
  prefs().setInt(Control_dayly::Save_Spin_Prize_Coin, 999);
  EXPECT_FALSE(Control_dayly::grantStoredPrize());
  EXPECT_EQ(storedPrize(), -1);
  EXPECT_EQ(common::TotalCoin, 50);
  EXPECT_FALSE(logs.matching("no such sector").empty());
}

// Tickets are sold and nothing else spends them: once the day's turns are gone, a spin costs one.
TEST_F(SpinPanel, WithoutATurnASpinCostsOneTicket) {
  setTurns(0);
  common::num_ticket = 2;
  prefs().setInt(common::Save_Ticket, 2);
  open();
  EXPECT_FALSE(part("Free").activeSelf());
  EXPECT_TRUE(part("Cost").activeSelf());
  ASSERT_TRUE(spin().onTouchSpin());
  EXPECT_EQ(common::num_turn_daily, 0);
  EXPECT_EQ(prefs().getInt(common::Save_Ticket), 1);
  // Read before runOut(), since the grant at the end of the notice clears the stored draw.
  EXPECT_EQ(storedPrize(), spin().save_reward);
  runOut();
  EXPECT_FALSE(spin().is_rotate);
}

TEST_F(SpinPanel, TurnsNeverGoBelowZero) {
  setTurns(1);
  common::num_ticket = 0;
  open();
  ASSERT_TRUE(spin().onTouchSpin());
  runOut();
  common::num_ticket = 0;  // the wheel may have paid tickets, which would buy the next spin
  prefs().setInt(common::Save_Ticket, 0);
  EXPECT_FALSE(spin().onTouchSpin()) << "the last turn is spent";
  EXPECT_EQ(common::num_turn_daily, 0);
  EXPECT_EQ(prefs().getInt(common::Save_Turn_Daily), 0);
  common::num_turn_daily = -3;  // a value set from outside (automation)
  EXPECT_FALSE(spin().onTouchSpin());
  spin().refreshLabels();
  // The label shows a negative count as 0, while the counter itself keeps its -3.
  EXPECT_EQ(label("txt_turn"), "你有 0 幸运旋转");
  EXPECT_EQ(common::num_turn_daily, -3) << "nothing spent from it";
  // A damaged stored count loads as 0.
  prefs().setInt(common::Save_Turn_Daily, -7);
  // -7 lies outside the allowed range of 0 to kIntMax.
  EXPECT_EQ(common::loadInt(common::Save_Turn_Daily, 0, 0, Ultility::kIntMax), 0);
}

// The hide comes 1 s into the 2 s of wheel, so the usual end of the spin is never reached. The
// second turn is there for the spin after it.
TEST_F(SpinPanel, APanelHiddenMidSpinPaysThePrizeAtOnce) {
  setTurns(2);
  open();
  ASSERT_TRUE(spin().onTouchSpin());
  seconds(1.0f);
  canvas().offAllUI();  // another panel takes the screen
  frames(1);
  EXPECT_FALSE(spin().is_rotate);
  EXPECT_EQ(storedPrize(), -1);
  // An empty draw alone would also fit a prize that was dropped; the log line shows it was
  // granted.
  EXPECT_FALSE(logs.matching("Granted the spin prize").empty());
  canvas().onTouchLuckySpin();
  frames(1);
  EXPECT_TRUE(spin().onTouchSpin()) << "the next spin starts";
}

TEST_F(SpinPanel, TheSpinButtonCountsTheTurnsLeft) {
  gr::Node& badge = *node("onTouchLuckySpin").find("Badge");
  const auto count = [&] { return badge.findDeep("Count")->getComponent<gr::Text>()->text; };
  struct Case {
    int turns;
    bool shown;
    const char* text;
  } cases[] = {{0, false, nullptr}, {3, true, "3"}, {12, true, "9+"}, {-2, false, nullptr}, {1, true, "1"}};
  for (const Case& c : cases) {
    common::num_turn_daily = c.turns;
    frames(1);
    EXPECT_EQ(badge.activeSelf(), c.shown) << c.turns;
    if (c.text) {
      EXPECT_EQ(count(), c.text) << c.turns;
    }
  }
}

// ---------------------------------------------------------------- the new day

class SpinNewDay : public SpinPanel {
 protected:
  // A stored day of the month other than the world time's, so the answer is a new day.
  void storeYesterday() {
    const std::time_t at = static_cast<std::time_t>(kT);
    std::tm local{};
    localtime_r(&at, &local);
    // The result is always a day from 1 to 28 and never the current one: 1 gives 2, 28 gives 1 and
    // 31 gives 4.
    prefs().setInt(common::SaveDayWinSteack, local.tm_mday % 28 + 1);
  }
};

TEST_F(SpinNewDay, ANewDayOpensThePanelWhileTheCharacterIsFree) {
  storeYesterday();
  ASSERT_TRUE(canvas().parserData(kT));
  frames(1);
  EXPECT_EQ(common::num_turn_daily, 1);
  EXPECT_TRUE(panelShown("TaySpinDaily"));
  EXPECT_EQ(label("txt_turn"), "你有 1 幸运旋转");
  EXPECT_TRUE(character()->is_stop_move);
}

// No day is stored here, which is the one difference from the test above: the turn is added, but
// the panel stays closed.
TEST_F(SpinNewDay, TheFirstDayEverAddsATurnButOpensNothing) {
  ASSERT_TRUE(canvas().parserData(kT));
  frames(1);
  EXPECT_EQ(common::num_turn_daily, 1);
  EXPECT_FALSE(panelShown("TaySpinDaily"));
}

TEST_F(SpinNewDay, ABusyCharacterGetsThePanelOnceItIsFree) {
  storeYesterday();
  ASSERT_TRUE(canvas().openShop(1));  // the food page: the character is busy
  character()->_status = STATUS::EATING;
  character()->is_stop_move = true;
  ASSERT_TRUE(canvas().parserData(kT));
  // A full second, not one frame, shows that the opening is held back for as long as the character
  // is busy.
  seconds(1.0f);
  EXPECT_FALSE(panelShown("TaySpinDaily")) << "nothing opens over a busy character";
  // Both steps are needed: the shop leaves the screen and the character returns to normal. Only
  // then may the waiting panel open, and it must be the only one shown.
  canvas().panel("ShopMall")->setActive(false);
  character()->BackToNormal("mission");
  frames(2);
  EXPECT_TRUE(panelShown("TaySpinDaily"));
  EXPECT_EQ(shownPanels(), std::vector<std::string>{"TaySpinDaily"});
}

TEST_F(SpinNewDay, ThePanelTheDayBringsOpensOnlyOnce) {
  storeYesterday();
  open();  // the player is on the wheel already
  ASSERT_TRUE(canvas().parserData(kT));
  // No frame runs between parserData() and this check, so the label must be refreshed within the
  // call.
  EXPECT_EQ(label("txt_turn"), "你有 1 幸运旋转") << "the new turn shows at once";
  ASSERT_TRUE(spin().onCloseDayly());
  // Time for an opening still waiting from the new day to show itself; having the panel open
  // already must have used it up.
  seconds(1.0f);
  EXPECT_FALSE(panelShown("TaySpinDaily")) << "closed by the player, not reopened";
}

}  // namespace
}  // namespace progression::test
