#pragma once
// EventAnimation: the accounting of training, on the character's animated model ("Body").
// - The clip events of the character's animator arrive here by name: "endOfAnimation" at the
//   end of each training loop credits coins and strength; the jump end, the power-up, the
//   footstep and treadmill sounds, the baseball throw and strike and the hammer hits too.
// - The instance with isPlayer registers itself as Instants; others (NPC models playing the
//   same clips) ignore every event.
// - The tables (income, damage, health, item multipliers, upgrade prices, level thresholds)
//   are rebuilt at every gym-scene start by prepareTrainingTables(), which the scene
//   controller calls when it starts.
// - Every credit is written through to the store at once, one key at a time.
//
// Split by topic: EventAnimation.cpp (tables, values, events, idle timer),
// EventAnimation_credit.cpp (loop credit, rewards, floating labels),
// EventAnimation_upgrade.cpp (station upgrades), EventAnimation_automation.cpp.
#include <string>
#include <vector>

#include "engine/anim/animation_event_receiver.h"
#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"

namespace gr {
class Node;
namespace automation {
class Registry;
}
}  // namespace gr

class EventAnimation : public gr::Behaviour, public gr::AnimationEventReceiver {
 public:
  static inline EventAnimation* Instants = nullptr;

  // Station types of updateInfoPlayer.
  static constexpr int kSwat = 0, kLift = 1, kRun = 2, kBoxing = 3, kNone = -1;
  static constexpr int kStationLevels = 70;  // entries of the income table and of the prices

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define EVENTANIMATION_FIELDS(X)                                                              \
  X(bool, isPlayer, true)                                                                     \
  X(std::vector<int>, list_rate_InCome_And_Exp_level, {}) /* 1, 2, ..., 70 */                 \
  X(std::vector<int>, list_rate_Attack_level, {})         /* 4, 6, ..., 102 (50 entries) */   \
  X(std::vector<int>, list_rate_HP_level, {})             /* 10, 15, ..., 255 (50 entries) */ \
  X(std::vector<float>, scale_training, {1.0f, 1.5f, 2.0f, 2.5f, 3.0f, 3.5f, 4.0f})           \
  X(std::vector<int>, gold_need_update, {})                                                   \
  X(std::vector<int>, list_rank_level, {})                                                    \
  X(float, Unit_Exp, 0.0f)                                                                    \
  X(int, Unit_InCome, 0)                                                                      \
  X(int, Unit_HP, 0)                                                                          \
  X(int, Unit_Dame, 0)                                                                        \
  X(bool, is_start_count_no_touch, false)                                                     \
  X(float, count_no_touch, 0.0f)
  EVENTANIMATION_FIELDS(GR_DECLARE_FIELD)

  // -- scene start (the scene controller calls it)
  void prepareTrainingTables();
  void StartDrawPlayer();
  void updateInfoPlayer(int type);

  // -- credits
  void endOfAnimation(const std::string& name);
  void addItemEarn(int Type, int Value, float time);
  void addItemHP(int Value, float time);
  // The threshold of the current level; -1 past the end of the table, where the level stops
  // rising (and the level bar stays full).
  int currentThreshold() const;
  float levelFill() const;

  // -- station upgrades (the panels' upgrade buttons)
  void onTouchUpdateLift();
  void onTouchUpdateSwat();
  void onTouchUpdateRun();
  void onTouchUpdateBoxing();
  bool CheckShowTutorialUpdateFreeItem();

  // -- idle timer of the training interstitial
  void startCountTimeNoTouchInTraining();
  void stopCountTimeNoTouchInTraining();

  // -- further animation events
  void endOfAnimationJump();
  void SfxSupper();
  void soundStepRunMain(const std::string& value);
  void soundRunTraining(const std::string& value);
  void throwBaseBall();
  void StrikeBall();
  void HammerEvent();
  void EndSuperHummer();

  // Sum of table entries 0..count-1; beyond the table's end each entry keeps the last step.
  static long long sumEntries(const std::vector<int>& table, int count);
  static int entry(const std::vector<int>& table, int index);

  // -- Behaviour
  void awake() override;
  void update() override;
  void onDestroy() override;
  void onAnimationEvent(const gr::AnimationEvent& e) override;
  void deserialize(const nlohmann::json& data) override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  struct Upgrade;
  void upgrade(const Upgrade& u);
  void refreshStationPanel(int type, bool effect);
  bool raiseLevelIfReached(bool fromTraining);
  void storeProgress();
  void creditCoins(int coins);
  // A floating label made from `templateName` under "Effect_earn" (null without the layer).
  gr::Node* spawnLabel(const std::string& templateName, const std::string& text);
  void riseAndVanish(gr::Node& label, float delay);
  void flyStrengthIcon(int icon);
  gr::Node* earnLayer() const;

  mutable gr::Node* earn_ = nullptr;
  mutable bool earnLooked_ = false;
};
