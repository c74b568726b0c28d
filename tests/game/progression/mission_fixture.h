#pragma once
// The mission panel on the gym test scene, opened through its zone, with the run's simulated ad
// network so a claim by video plays a real (short) video.
#include <memory>
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/text.h"
#include "game/needs/needs_fixture.h"
#include "game/platform/ads_test_support.h"
#include "game/progression/Control_mission.h"
#include "game/services/Advertisements.h"
#include "game/services/MasterLib.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/local_ads.h"
#include "platform/services.h"

namespace progression::test {

using Ultility::common;

class MissionScene : public needs::test::NeedsScene {
 protected:
  void SetUp() override {
    platform::AdSettings settings = gr::test::testAdSettings();
    settings.simulation.rewardedDuration = 1.0;
    ads_ = &platform::services(engine).setAds(std::make_unique<platform::LocalAds>(engine, settings));
    prefs().setInt("LAN", 0);  // the loading scene asked the language (the chooser would cover the panel)
    load();
    engine.scene().instantiatePrefab("Services", nullptr)->setPersistent(true);
    frames(1);
    Vondra::MasterLib::registered()->InitChildLib({});
    Advertisements::instant->loadRemoteConfig();
    seconds(3.0f);  // the network has started and a video is loaded
    common::isTutorialFirstToilet = 1;
    common::isTutorialFirstEating = 1;
  }

  // Opens the panel as the zone does (the zone's own test walks there).
  void open() {
    character()->onTriggerEnter(*node("mission").getComponent<gr::Collider>());
    frames(1);
    ASSERT_TRUE(panelShown("TapMission"));
    ASSERT_NE(Control_mission::Instant, nullptr);
  }
  Control_mission& panel() const { return *Control_mission::Instant; }

  void outcome(platform::RewardedOutcome o) { ads_->network().simulation().rewarded = o; }
  // Lets a video the claim started run out and its reward land.
  void settle() {
    seconds(0.5f);
    for (int i = 0; i < 1200 && ads_->overlay().fullScreenShowing(); ++i) frames(1);
    seconds(1.5f);
  }
  bool videoOnScreen() const { return ads_->overlay().fullScreenShowing(); }

  std::string label(int i) const { return panel().list_text[i]->text; }
  float bar(int i) const { return panel().list_scrollbar[i]->size(); }
  std::string rewardText(int i) const { return panel().list_reward_value[i]->text; }
  bool caption(int i) const { return panel().list_text_receive[i]->activeSelf(); }
  bool adIcon(int i) const { return panel().list_img_reward[i]->activeSelf(); }
  bool done(int i) const { return panel().list_done[i]->activeSelf(); }
  // Presses claim button i as a player does.
  void press(int i) { click(handler(i), "TapMission"); }
  static std::string handler(int i) {
    static const char* const kHandlers[Control_mission::kMissions] = {"ReceiveIncomeGold",     "ReceiveTotalGold",
                                                                      "ReceiveLevelCharacter", "ReceiveBuyWeapon",
                                                                      "ReceiveEatFood",        "ReceiveGotoWC"};
    return kHandlers[i];
  }
  static const std::string& rungKey(int i) {
    static const std::string* const kKeys[Control_mission::kMissions] = {
        &common::Level_Reward_Rank_Income,          &common::Level_Reward_Rank_Total_Gold,
        &common::Level_Reward_Rank_Level_Character, &common::Level_Reward_Rank_Buy_Weapon,
        &common::Level_Reward_Rank_Eat_Food,        &common::Level_Reward_Rank_Goto_WC};
    return *kKeys[i];
  }
  static int& counterOf(int i) {
    static int* const kCounters[Control_mission::kMissions] = {
        &common::Unit_InCome,          &common::TotalCoinFullGame,
        &common::save_current_level,   &common::save_number_weapon_buy,
        &common::save_number_eat_food, &common::save_number_goto_toilet};
    return *kCounters[i];
  }

  platform::LocalAds* ads_ = nullptr;
};

}  // namespace progression::test
