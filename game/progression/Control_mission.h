#pragma once
// Control_mission: the mission panel ("TapMission" under the HUD's "Panels"), six standing
// ladders of targets on the player's counters. Published in Instant from awake (once the panel
// has been shown).
// - Mission i (0 income per loop, 1 coins earned over the game, 2 character level, 3 equipment
//   bought, 4 meals eaten, 5 toilet visits) stands at its rung, which indexes both its target
//   list and its reward list. The lists are the fields below, fixed when the panel is created.
// - Shown: the six rungs are read from the store (absent 0; a negative stored rung is logged and
//   read as 0) and the view is refreshed. refreshView(): the label shows "counter/target", the
//   bar's size is counter / target, the claim caption shows once the counter has reached the
//   target and the ad icon while it has not; the reward shows the rung's amount.
// - A mission is finished once its rung has passed the end of either list (the level mission
//   has one reward more than targets): it shows its done caption, its reward is hidden, its
//   label keeps the last target, and its claim does nothing. No list is read past its end.
// - claim(i) (the buttons ReceiveIncomeGold .. ReceiveGotoWC): a reached rung is paid at once;
//   otherwise the ad policy plays a rewarded video of the mission's kind
//   (TYPE_REWARD_MISSON_INCOME .. TYPE_REWARD_MISSON_GOTO_WC) and the rung is paid when it
//   reports the reward. A claim never changes the counter.
// - onSuccessReceive(i): pays entry [rung] of the reward list through EventAnimation::addItemEarn
//   (coins for missions 0, 1, 5; strength for 2, 3, 4), moves the rung on and stores all six
//   rungs, the reward and the rungs in one store transaction (GrantTransaction); then refreshes.
//   A finished mission, or a number outside 0..5, only stores and refreshes. With no character
//   to pay (no EventAnimation) nothing is paid and the rung stays, logged.
// - onTouchClose(): hides the panel; the character walks free again ("mission"). While the
//   character's body changes (a level gained from a reward) the close waits for the change.
// Binds (relative to its node): per mission the row "Box/List/<row>" (rows "income",
//   "total_gold", "level_character", "buy_weapon", "eat_food", "goto_wc") with "Progress" (a
//   Scrollbar, the bar), "Progress/Value" (Text, the label), "Reward/Value" (Text) and the claim
//   Button named after its handler, holding "Receive" (the claim caption), "Video" (the ad icon)
//   and "Done" (the finished caption); the close Button "Box/btn_Close".
#include <array>
#include <string>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"

namespace gr {
class Button;
class Image;
class Scrollbar;
class Text;
namespace automation {
class Registry;
}
}  // namespace gr

class Control_mission : public gr::Behaviour {
 public:
  static inline Control_mission* Instant = nullptr;
  static constexpr int kMissions = 6;
  enum class State { Reached, NotReached, Finished };

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define CONTROL_MISSION_FIELDS(X)                                                                                     \
  X(int, level_reward_income, 0)                                                                                      \
  X(int, level_reward_totalgold, 0)                                                                                   \
  X(int, level_reward_lvl_character, 0)                                                                               \
  X(int, level_reward_buy_weapon, 0)                                                                                  \
  X(int, level_reward_eat_food, 0)                                                                                    \
  X(int, level_reward_gotoilet, 0)                                                                                    \
  X(std::vector<int>, rank_income_reward,                                                                             \
    {20, 60, 220, 480, 840, 1300, 1860, 2520, 3280, 4140, 5100, 6500, 9000, 12000})                                   \
  X(std::vector<int>, rank_total_gold_reward,                                                                         \
    {500, 1100, 2500, 4400, 10000, 28000, 52000, 125000, 255000, 675000, 1450000, 2275000, 3950000, 4900000, 6000000, \
     8750000, 10000000})                                                                                              \
  X(std::vector<int>, rank_level_character, {2, 3, 4, 5, 6, 7, 8, 9, 10})                                             \
  X(std::vector<int>, rank_buy_weapon, steps(30, 1, 1))                                                               \
  X(std::vector<int>, rank_eat_food, {1, 3, 5, 10, 15, 20, 30, 40, 50, 100, 150, 200, 300, 500, 800, 1000, 1500})     \
  X(std::vector<int>, rank_gotoToilet, {1, 3, 5, 10, 15, 20, 30, 40, 50, 70, 100, 150, 200, 300, 400, 500, 800})      \
  X(std::vector<int>, receive_reward_income,                                                                          \
    {155, 255, 655, 1055, 1555, 2155, 3755, 4955, 6555, 8755, 11255, 15855, 21255, 29855})                            \
  X(std::vector<int>, receive_reward_totalgold,                                                                       \
    {155, 255, 655, 1055, 1555, 2155, 3755, 4955, 6555, 8755, 11255, 15855, 21255, 29855, 38755, 53655, 88855})       \
  X(std::vector<int>, receive_exp_level_character, {50, 150, 350, 800, 1500, 3000, 5000, 8000, 15000, 25000})         \
  X(std::vector<int>, receive_exp_buy_weapon, steps(30, 50, 125))                                                     \
  X(std::vector<int>, receive_exp_eat_food, steps(17, 50, 125))                                                       \
  X(std::vector<int>, receive_reward_goto_toilet,                                                                     \
    {655, 1055, 1555, 2155, 3755, 4955, 6555, 8755, 11255, 15855, 21255, 29855, 38755, 53655, 88855, 124055, 185355})
  CONTROL_MISSION_FIELDS(GR_DECLARE_FIELD)

  // Scene links per mission (null where the panel lacks the node).
  std::array<gr::Text*, kMissions> list_text{};
  std::array<gr::Scrollbar*, kMissions> list_scrollbar{};
  std::array<gr::Node*, kMissions> list_text_receive{};
  std::array<gr::Node*, kMissions> list_img_reward{};
  std::array<gr::Node*, kMissions> list_done{};
  std::array<gr::Text*, kMissions> list_reward_value{};
  std::array<gr::Button*, kMissions> list_button{};

  // -- the claim buttons (missions 0 to 5)
  void ReceiveIncomeGold() { claim(0); }
  void ReceiveTotalGold() { claim(1); }
  void ReceiveLevelCharacter() { claim(2); }
  void ReceiveBuyWeapon() { claim(3); }
  void ReceiveEatFood() { claim(4); }
  void ReceiveGotoWC() { claim(5); }
  void claim(int mission);
  void onSuccessReceive(int mission);
  void onTouchClose();

  void loadRungs();
  void saveRungs();
  void refreshView();

  // -- what a mission stands at (0 for a number outside 0..5)
  static int counter(int mission);     // the player's counter (common)
  int& rung(int mission);              // a number outside 0..5 reaches a spare
  int rungOf(int mission) const;       // 0 for a number outside 0..5
  int target(int mission) const;       // the current target; the last one once finished (0: none)
  int reward(int mission) const;       // the current reward; 0 once finished
  static int rewardKind(int mission);  // addItemEarn's Type: 0 coins, 1 strength
  State state(int mission) const;
  bool finished(int mission) const;

  void awake() override;
  void onEnable() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  // first, first + step, ... (count entries)
  static std::vector<int> steps(int count, int first, int step);
  const std::vector<int>& targets(int mission) const;
  const std::vector<int>& rewards(int mission) const;
  void refreshRow(int mission);
  gr::Routine closeAfterBodyChange();
  void close();
  int spareRung_ = 0;
  bool closing_ = false;  // a close waits for the body change to end
};
