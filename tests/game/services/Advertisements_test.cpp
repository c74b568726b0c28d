/*
 * Runs the ad policy and its manager against simulated ad networks, local analytics and a remote
 * configuration document chosen by the test. The base fixture puts these services on one engine,
 * instantiates the Services prefab and steps frames, since remote values, ads and rewards arrive
 * over time. Results are read from the static fields of common, the prefs cache, timed log lines
 * and automation events. Because common, the reward handlers and the log capture are shared by the
 * whole process, they are reset around each test. Documents, cached values and simulation settings
 * have to be in place before the services start.
 */
#include "game/services/Advertisements.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "engine/automation/context.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "game/register_game_components.h"
#include "game/services/AdManager.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterLib.h"
#include "game/services/Vondra3rdLib.h"
#include "game/state/common.h"
#include "game/state/common_automation.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/local_ads.h"
#include "platform/analytics/local_analytics.h"
#include "platform/remote_config/local_remote_config.h"
#include "platform/services.h"

namespace {

using platform::ForcedFetch;
using platform::RemoteConfigOptions;
using Ultility::common;

// Every remote key, each set away from its built-in default.
constexpr const char* kFullDocument = R"({
  "inter_ad_capping_time_first": 45, "inter_ad_capping_time": 40, "level_show_rate": 7,
  "noti_capping_time": 20, "offline_play_on_off": 1, "open_ad_capping_time": 99, "open_ad_on_off": 1,
  "type_show_popup_rate": 2,
  "config_ingame": {"rate_gold_require": "10,20,30", "rate_hp_boss": 1.5, "rate_attack_boss": 1.25,
                    "value_increase_item": 0.3, "ratio_x_muscle": 3, "ratio_x_coin": 4,
                    "number_can_muscle_each_open": 5, "number_can_coin_each_open": 6,
                    "rank_exp_player": "10, 25,60", "ratio_hp_recovery": 0.5},
  "show_banner_collapsible": true, "capping_collapse_banner": 45, "banner_CB_delay": 9,
  "banner_ad_capping_time_first": 70, "Collapsible_Banner_android": 3, "AOA_Admob_on_off": false,
  "AOA_MAX_on_off": false, "MREC_ad_on_off": false, "MREC_ad_interval": 25,
  "banner_CB1_on_off": true, "banner_CB2_on_off": false, "banner_CB3_on_off": true,
  "banner_CB_capping": 35, "banner_CB3_capping": 22,
  "ad_inter_1_on_off": true, "ad_inter_2_on_off": true, "ad_inter_3_on_off": true, "ad_inter_3_capping_time": 33,
  "Adaptive_Banner_On_Off": false, "Adaptive_Banner_Capping": 66, "InGame_ad_on_off": false,
  "Audio_Ad_on_off": false, "Audio_Ad_capping": 75, "config_show_ads_interstitial": false,
  "time_check_first_play_show_inter": 150, "audiomob_on_off": false, "time_delay_show_audiomob": 100,
  "audiomob_capping": 40, "audio_mob_time_more_exp": 200, "first_IAP_show_after_inter": 2,
  "next_IAP_show_after_inter_count": 3, "IAP_show_session": 4, "IAP_show_session_on_off": true
})";

// What kFullDocument leaves in `common`, read the way automation reads it.
const std::vector<std::pair<std::string, gr::Value>> kFullDocumentValues{
    {"inter_ad_capping_time_d0", 45},
    {"inter_ad_capping_time", 40},
    {"level_show_rate", 7},
    {"noti_capping_time", 20},
    {"offline_play_on_off", 1},
    {"open_ad_capping_time", 15},
    {"open_ad_on_off", 1},
    {"type_show_popup_rate", 2},
    {"rate_gold_require", "10,20,30"},
    {"rate_hp_boss", 1.5},
    {"rate_attack_boss", 1.25},
    {"value_increase_item", static_cast<double>(0.3f)},
    {"ratio_x_muscle", 3},
    {"ratio_x_coin", 4},
    {"number_can_muscle_each_open_boxing", 5},
    {"number_can_muscle_each_open_running", 5},
    {"number_can_muscle_each_open_lifting", 5},
    {"number_can_muscle_each_open_swaping", 5},
    {"number_can_coin_each_open_boxing", 6},
    {"number_can_coin_each_open_running", 6},
    {"number_can_coin_each_open_lifting", 6},
    {"number_can_coin_each_open_swaping", 6},
    {"rank_exp_player", gr::Value::Array{10, 25, 60}},
    {"ratio_hp_recovery", 0.5},
    {"showCollapsibleBanner", true},
    {"banner_CB_delay", 9},
    {"banner_ad_capping_time_first", 70},
    {"Collapsible_Banner_android", 3},
    {"AOA_Admob_on_off", false},
    {"AOA_max_on_off", false},
    {"Mrec_Max_On_Off", false},
    {"MREC_ad_interval", 25.0},
    {"banner_CB1_on_off", true},
    {"banner_CB2_on_off", false},
    {"banner_CB3_on_off", true},
    {"banner_CB_capping", 35},
    {"banner_CB3_capping", 22},
    {"ad_inter_1_on_off", true},
    {"ad_inter_2_on_off", true},
    {"ad_inter_3_on_off", true},
    {"ad_inter_3_capping_time", 33.0},
    {"config_banner_adaptive", false},
    {"Adaptive_Banner_Capping", 66},
    {"InGame_ad_on_off", false},
    {"Audio_Ad_on_off", false},
    {"Audio_Ad_capping", 75},
    {"config_show_ads_interstitial", false},
    {"time_play_to_check_show_inter_opt_3", 150.0},
    {"audiomob_on_off", false},
    {"time_delay_show_audiomob", 100.0},
    {"audiomob_capping", 40.0},
    {"audio_mob_time_more_exp", 200.0},
    {"first_IAP_show_after_inter", 2},
    {"next_IAP_show_after_inter_count", 3},
    {"IAP_show_session", 4},
    {"IAP_show_session_on_off", true},
    // the completion step: CB1 takes the CB capping, CB1 and CB3 become collapsible options, once
    // for each of the counted keys 24 to 27
    {"capping_collapse_banner", 35},
    {"list_collap_check", gr::Value::Array{1, 3, 1, 3, 1, 3, 1, 3}},
};

// The seven cached switches, by their store names.
const char* const kCacheNames[] = {
    "inter_ad_capping_time_d0", "inter_ad_capping_time", "level_show_rate", "noti_capping_time",
    "offline_play_on_off",      "open_ad_capping_time",  "open_ad_on_off"};

// The log lines written while it lives, with the game time of each (retry delays are read off it).
class TimedLog {
 public:
  // The capture is global and its lambda holds this, so only one instance can listen at a time and
  // the object must stay where it is for its whole life. The text arrives as a view, so it is
  // copied; the time noted is game time, which stands still behind a full-screen ad.
  explicit TimedLog(const gr::Engine& engine) : engine_(engine) {
    gr::log::setStderr(false);
    gr::log::setCapture([this](gr::log::Level, std::string_view, std::string_view text) {
      std::lock_guard lock(mutex_);
      lines_.push_back({std::string(text), engine_.time().time});
    });
  }
  ~TimedLog() {
    // Detached first, since the callback would otherwise go on writing into lines_ after it is
    // destroyed.
    gr::log::setCapture(nullptr);
    gr::log::setStderr(true);
  }
  // Game times of the lines containing `part`.
  std::vector<double> times(const std::string& part) const {
    std::lock_guard lock(mutex_);
    std::vector<double> out;
    for (const auto& [text, time] : lines_)
      if (text.find(part) != std::string::npos) out.push_back(time);
    return out;
  }
  int count(const std::string& part) const { return static_cast<int>(times(part).size()); }
  bool has(const std::string& part) const { return count(part) > 0; }

 private:
  const gr::Engine& engine_;
  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, double>> lines_;
};

// A run's platform services and the persistent service objects, as the game creates them.
class AdvertisementsTest : public ::testing::Test {
 protected:
  // Each service is created, handed to services and then reached through the reference that the
  // set call returns. Members are initialised in declaration order, so services has to be declared
  // before analytics, remote and ads. Derived fixtures can pass other options to start without the
  // full document.
  explicit AdvertisementsTest(RemoteConfigOptions remoteOptions = RemoteConfigOptions::document(kFullDocument))
      : automation(engine),
        analytics(services.setAnalytics(std::make_unique<platform::LocalAnalytics>(engine))),
        remote(
            services.setRemoteConfig(std::make_unique<platform::LocalRemoteConfig>(engine, std::move(remoteOptions)))),
        ads(services.setAds(
            std::make_unique<platform::LocalAds>(engine, engine.contentPath(platform::AdSettings::kContentPath)))) {
    registerGameComponents();
    common::resetToDefaults();
    common::attachPrefs(&engine.prefs());
    Ultility::registerCommonAutomation(automation.registry());
    Advertisements::clearRewards();
  }
  ~AdvertisementsTest() override {
    // The engine shuts down while handlers, prefs and statics are still in place. Afterwards the
    // handlers go, because they can capture the fixture, and common lets go of the prefs, because
    // they belong to an engine that is destroyed after this body.
    engine.shutdown();
    Advertisements::clearRewards();
    common::attachPrefs(nullptr);
    common::resetToDefaults();
  }

  // The service objects, created (awake has run) but not started.
  void createServices() {
    engine.scene().instantiatePrefab("Services", nullptr);
    // The singleton is set while the prefab is instantiated, so it can only be read after that.
    // Tests that call createServices() alone work on the object without starting modules or asking
    // for remote values.
    adv = Advertisements::instant;
    ASSERT_NE(adv, nullptr);
  }
  // The loading scene's service steps: modules started, remote configuration asked for.
  void startServices() {
    // Order matters: the modules are initialised before loadRemoteConfig, which applies cached
    // values at once and starts the fetch, whose answers arrive over later frames. Anything a test
    // wants in the prefs, the document or the network simulation should be set before this.
    createServices();
    Vondra::MasterLib::registered()->InitChildLib({});
    adv->loadRemoteConfig();
  }
  void frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) engine.frame(dt);
  }
  // Unscaled seconds in frames of dt (remote values are polled once a second of real time).
  void realSeconds(double s, float dt = 0.1f) { frames(static_cast<int>(s / dt + 0.5), dt); }
  // Reads through the automation registry by name, so a table of field names can drive the checks.
  // EXPECT only records a failure, so a misspelt field is reported here and the caller's
  // comparison still runs.
  gr::Value commonValue(const std::string& field) {
    const auto got = automation.registry().get("common." + field);
    EXPECT_TRUE(got.ok()) << got.error;
    return got.value;
  }
  // Absent keys are left out rather than read as 0, so a test can tell a value that was not cached
  // from a cached 0.
  std::map<std::string, int> cachedKeys() {
    std::map<std::string, int> out;
    for (const char* name : kCacheNames) {
      const std::string key = "Pelmaquorin" + std::string(name);
      if (engine.prefs().hasKey(key)) out[name] = engine.prefs().getInt(key, 0);
    }
    return out;
  }

  static constexpr float kDt = 1.0f / 60.0f;
  // Declared first and so destroyed last: the log, the automation context and the services below
  // all refer to it.
  gr::Engine engine;
  TimedLog log{engine};
  gr::automation::Context automation;
  platform::Services& services = platform::services(engine);
  platform::LocalAnalytics& analytics;
  platform::LocalRemoteConfig& remote;
  platform::LocalAds& ads;
  Advertisements* adv = nullptr;
};

// ---------------------------------------------------------------- remote keys

TEST_F(AdvertisementsTest, AFullDocumentFillsEverySwitchAndCachesTheSeven) {
  startServices();
  realSeconds(3.0);
  for (const auto& [field, expected] : kFullDocumentValues)
    EXPECT_EQ(commonValue(field), expected) << "common." << field << " is " << commonValue(field).describe();
  // The cache uses the game's names, not the remote ones: inter_ad_capping_time_first is stored
  // under inter_ad_capping_time_d0. For open_ad_capping_time 15 is expected, in common and in the
  // cache, although the document sends 99.
  EXPECT_EQ(cachedKeys(), (std::map<std::string, int>{{"inter_ad_capping_time_d0", 45},
                                                      {"inter_ad_capping_time", 40},
                                                      {"level_show_rate", 7},
                                                      {"noti_capping_time", 20},
                                                      {"offline_play_on_off", 1},
                                                      {"open_ad_capping_time", 15},
                                                      {"open_ad_on_off", 1}}));
  // Only 27 of the 42 remote keys are counted. The completion step starts at 24, so it runs for
  // 24, 25, 26 and 27, which gives the four log lines checked below.
  EXPECT_EQ(adv->cur_param_done, 27);
  EXPECT_TRUE(adv->start_count_time_3minute);
  EXPECT_FALSE(Vondra::Vondra3rdLib::Instance->is_check_internet) << "offline play was allowed";
  EXPECT_TRUE(Vondra::AdManager::registered()->_isOffAdsOpen) << "open_ad_on_off 1 switches app-open ads off";
  EXPECT_EQ(adv->data.ratio_x_coin, 4);
  // The record keeps the text as sent, with its space, while common holds the parsed list 10, 25,
  // 60.
  EXPECT_EQ(adv->data.rank_exp_player, "10, 25,60");
  EXPECT_EQ(log.count("remote config done == "), 4) << "the 24th and every later counted key";
}

// The first interstitial of a run waits the cached first interval, from loadRemoteConfig on.
TEST_F(AdvertisementsTest, CachedValuesApplyAtOnceAndACachedZeroChangesNothing) {
  engine.prefs().setInt("Pelmaquorininter_ad_capping_time_d0", 50);
  engine.prefs().setInt("Pelmaquorinlevel_show_rate", 0);
  engine.prefs().setInt("Pelmaquorinoffline_play_on_off", 1);
  remote.hold(true);
  startServices();
  EXPECT_EQ(common::inter_ad_capping_time_d0, 50);
  EXPECT_EQ(adv->config_time_countdown_show_inter, 50);
  EXPECT_TRUE(adv->start_countdown_show_inter);
  EXPECT_FALSE(common::is_first_show_inter);
  EXPECT_EQ(common::level_show_rate, 5);
  EXPECT_EQ(common::offline_play_on_off, 1);
  EXPECT_FALSE(Vondra::Vondra3rdLib::Instance->is_check_internet);
  EXPECT_EQ(common::inter_ad_capping_time, 30);
}

TEST_F(AdvertisementsTest, AWrongTypedValueKeepsItsDefaultIsLoggedAndStillCounts) {
  remote.setDocument(R"({"inter_ad_capping_time": "soon", "ad_inter_1_on_off": "maybe", "MREC_ad_interval": 12.5,
                         "level_show_rate": 9, "banner_CB1_on_off": true})");
  startServices();
  realSeconds(3.0);
  EXPECT_EQ(common::inter_ad_capping_time, 30);
  EXPECT_FALSE(common::ad_inter_1_on_off);
  // 12.5 is a number but is still refused here, so the field stays at 0; the full document's whole
  // 25 is accepted.
  EXPECT_EQ(common::MREC_ad_interval, 0.0f);
  EXPECT_EQ(common::level_show_rate, 9);
  EXPECT_TRUE(log.has("Failed to read remote value 'inter_ad_capping_time'"));
  EXPECT_TRUE(log.has("Failed to read remote value 'ad_inter_1_on_off'"));
  EXPECT_EQ(cachedKeys(), (std::map<std::string, int>{{"level_show_rate", 9}})) << "a bad value is not cached";
  // Only two of the five values are readable, so a count of 4 shows that refused values are
  // counted too. One of the five keys is not a counted one.
  EXPECT_EQ(adv->cur_param_done, 4);
  EXPECT_TRUE(common::list_collap_check.empty()) << "too few counted keys for the completion step";
}

struct ConfigInGameCase {
  const char* name;
  const char* document;
};

class AdvertisementsConfigInGameTest : public AdvertisementsTest,
                                       public ::testing::WithParamInterface<ConfigInGameCase> {};

TEST_P(AdvertisementsConfigInGameTest, FillsTheTuningValuesAndAppendsTheLevelThresholds) {
  // A threshold already in the list shows that new ones are appended: 7 stays in front of 100 and
  // 250.
  common::rank_exp_player = {7};
  remote.setDocument(GetParam().document);
  startServices();
  realSeconds(3.0);
  EXPECT_EQ(common::rate_gold_require, "30,60,90");
  EXPECT_FLOAT_EQ(common::rate_hp_boss, 2.0f);
  EXPECT_EQ(common::ratio_x_coin, 3);
  EXPECT_EQ(common::number_can_coin_each_open_swaping, 4);
  EXPECT_EQ(common::number_can_coin_each_open_boxing, 4);
  EXPECT_EQ(common::rank_exp_player, (Ultility::IntList{7, 100, 250}));
  // Members the operator left out keep the game's values; the record reads them as 0.
  EXPECT_EQ(common::ratio_x_muscle, 2);
  EXPECT_FLOAT_EQ(common::ratio_hp_recovery, 0.4f);
  EXPECT_EQ(adv->data.ratio_x_muscle, 0);
}

// The same configuration as a nested object and as JSON text inside a string. Both go through the
// same expectations, so the two shapes must be read alike.
INSTANTIATE_TEST_SUITE_P(
    Shapes, AdvertisementsConfigInGameTest,
    ::testing::Values(
        ConfigInGameCase{"Object", R"({"config_ingame": {"rate_gold_require": "30,60,90", "rate_hp_boss": 2,
            "ratio_x_coin": 3, "number_can_coin_each_open": 4, "rank_exp_player": "100,250"}})"},
        ConfigInGameCase{
            "String",
            R"({"config_ingame": "{\"rate_gold_require\": \"30,60,90\", \"rate_hp_boss\": 2.0, \"ratio_x_coin\": 3, \"number_can_coin_each_open\": 4, \"rank_exp_player\": \"100,250\"}"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvertisementsTest, AMalformedConfigInGameChangesNoTuningValue) {
  createServices();
  common::rank_exp_player = {5};
  // The first text is cut off and the second is valid JSON but not an object; both are refused as
  // a whole.
  EXPECT_FALSE(adv->applyConfigInGame("{\"ratio_x_coin\": 3"));
  EXPECT_FALSE(adv->applyConfigInGame("[1, 2]"));
  // true means that the text was an object, not that its members were good. A bad member is
  // skipped alone: a word for a number, 2.5 for a whole number, an empty rate list, and a
  // threshold list with one bad entry.
  EXPECT_TRUE(adv->applyConfigInGame(R"({"ratio_x_coin": "three", "rank_exp_player": "10,x,30",
                                         "rate_gold_require": "", "ratio_x_muscle": 2.5, "rate_hp_boss": 3})"));
  EXPECT_EQ(common::ratio_x_coin, 2);
  EXPECT_EQ(common::ratio_x_muscle, 2);
  EXPECT_EQ(common::rate_gold_require, "25,50,75,75,100,125,150");
  EXPECT_EQ(common::rank_exp_player, Ultility::IntList{5}) << "a damaged list appends nothing";
  EXPECT_FLOAT_EQ(common::rate_hp_boss, 3.0f) << "the good members still apply";
  EXPECT_TRUE(log.has("Failed to read remote value 'config_ingame': member 'ratio_x_coin'"));
  EXPECT_TRUE(log.has("Failed to read remote value 'config_ingame': member 'rank_exp_player'"));
}

struct OutOfRangeCase {
  const char* name;
  const char* document;
  const char* field;   // the common value that keeps its default
  const char* logged;  // names the key
};

class AdvertisementsOutOfRangeTest : public AdvertisementsTest, public ::testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(AdvertisementsOutOfRangeTest, FallsBackToTheDefaultWithALineNamingTheKeyAndCachesNothing) {
  // Read before the services start, so it is the built-in default and the cases need not repeat
  // it.
  const gr::Value before = commonValue(GetParam().field);
  remote.setDocument(GetParam().document);
  startServices();
  realSeconds(3.0);
  EXPECT_EQ(commonValue(GetParam().field), before);
  EXPECT_TRUE(log.has(GetParam().logged));
  // Each document carries a single key, and that one is refused, so nothing at all may be stored.
  EXPECT_TRUE(cachedKeys().empty()) << "nothing out of range is cached";
}

// The values lie outside their ranges on either side: -5 is below 0, 100000 is above 86400, the
// seconds in a day, and 1.5 is above 1. The int maximum is included because it still fits the
// type, so only the range check can refuse it. The expected text may be just a part of the logged
// line.
INSTANTIATE_TEST_SUITE_P(
    Documents, AdvertisementsOutOfRangeTest,
    ::testing::Values(
        OutOfRangeCase{"NegativeCapping", R"({"inter_ad_capping_time": -5})", "inter_ad_capping_time",
                       "Failed to read remote value 'inter_ad_capping_time': '-5' is outside 0..86400"},
        OutOfRangeCase{"CappingOverADay", R"({"inter_ad_capping_time_first": 100000})", "inter_ad_capping_time_d0",
                       "'inter_ad_capping_time_first': '100000' is outside 0..86400"},
        OutOfRangeCase{"NegativeAudioCapping", R"({"audiomob_capping": -1})", "audiomob_capping",
                       "'audiomob_capping': '-1' is outside"},
        OutOfRangeCase{"HugeCount", R"({"IAP_show_session": 5000})", "IAP_show_session",
                       "'IAP_show_session': '5000' is outside 0..1000"},
        OutOfRangeCase{"SwitchNotZeroOrOne", R"({"open_ad_on_off": 7})", "open_ad_on_off",
                       "'open_ad_on_off': '7' is outside 0..1"},
        OutOfRangeCase{"UnknownBannerMode", R"({"Collapsible_Banner_android": 9})", "Collapsible_Banner_android",
                       "'Collapsible_Banner_android': '9' is outside 0..3"},
        OutOfRangeCase{"NegativeCoinRatio", R"({"config_ingame": {"ratio_x_coin": -1000}})", "ratio_x_coin",
                       "'config_ingame': member 'ratio_x_coin' is -1000, not a number within 1..100"},
        OutOfRangeCase{"NegativeCoinsPerOpen", R"({"config_ingame": {"number_can_coin_each_open": -3}})",
                       "number_can_coin_each_open_boxing", "member 'number_can_coin_each_open' is -3"},
        OutOfRangeCase{"MaxIntCoinsPerOpen", R"({"config_ingame": {"number_can_coin_each_open": 2147483647}})",
                       "number_can_coin_each_open_lifting", "member 'number_can_coin_each_open' is 2147483647"},
        OutOfRangeCase{"RecoveryOverOne", R"({"config_ingame": {"ratio_hp_recovery": 1.5}})", "ratio_hp_recovery",
                       "member 'ratio_hp_recovery' is 1.5, not a number within 0..1"},
        OutOfRangeCase{"NegativeGoldRate", R"({"config_ingame": {"rate_gold_require": "10,-5"}})", "rate_gold_require",
                       "member 'rate_gold_require'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvertisementsTest, ACachedValueOutOfRangeFromAnEarlierBuildIsIgnored) {
  // Cached values pass the same range as remote ones, 0 to 86400, so a stored value that does not
  // fit cannot get in through the prefs.
  engine.prefs().setInt("Pelmaquorininter_ad_capping_time", -30);
  remote.hold(true);
  startServices();
  EXPECT_EQ(common::inter_ad_capping_time, 30);
  EXPECT_TRUE(log.has("Failed to read cached remote value 'inter_ad_capping_time': -30 is outside 0..86400"));
}

TEST_F(AdvertisementsTest, AConfigInGameTextNestedTooDeepIsRefusedWithoutACrash) {
  createServices();
  std::string text;
  // Builds 58000 nested objects with matching closing braces. The text is well-formed JSON, so its
  // depth is the only reason to refuse it; the refusal must come before anything recurses that
  // deep.
  for (int i = 0; i < 58000; ++i) text += "{\"a\":";
  text += "1" + std::string(58000, '}');
  EXPECT_FALSE(adv->applyConfigInGame(text));
  EXPECT_TRUE(log.has("Failed to read remote value 'config_ingame': nested deeper than 64 levels"));
  EXPECT_EQ(common::ratio_x_coin, 2);
}

TEST_F(AdvertisementsTest, LaterLaunchesShowTheFirstBannerAfterOneSecond) {
  // This stored entry marks a run that is not the first. The 70 the document sends for the
  // first-banner wait then gives way to 1.
  engine.prefs().setString(common::IS_FIRST_WAIT_OPEN_BANNER, "ok");
  startServices();
  realSeconds(3.0);
  EXPECT_EQ(common::banner_ad_capping_time_first, 1);
}

// A phone without network, and the fetch ends the service can report: nothing arrives, so the
// built-in values stay, nothing is cached and the completion step never runs.
struct FetchCase {
  const char* name;
  const char* document;  // nullptr: no network
  ForcedFetch forced;
};

class AdvertisementsNoRemoteTest : public AdvertisementsTest, public ::testing::WithParamInterface<FetchCase> {
 protected:
  // GetParam() is a static member, so it can be used here while the first base class is still
  // being built, before the parameter interface is.
  AdvertisementsNoRemoteTest()
      : AdvertisementsTest(GetParam().document ? RemoteConfigOptions::document(GetParam().document)
                                               : RemoteConfigOptions::off()) {}
};

TEST_P(AdvertisementsNoRemoteTest, KeepsTheBuiltInValues) {
  remote.force(GetParam().forced);
  startServices();
  realSeconds(10.0);
  EXPECT_EQ(common::inter_ad_capping_time_d0, 30);
  EXPECT_EQ(common::open_ad_capping_time, 30);
  EXPECT_EQ(common::ratio_x_coin, 2);
  EXPECT_TRUE(common::rank_exp_player.empty());
  EXPECT_TRUE(common::config_show_ads_interstitial);
  EXPECT_TRUE(cachedKeys().empty());
  EXPECT_EQ(adv->cur_param_done, 0);
  EXPECT_TRUE(common::list_collap_check.empty());
  EXPECT_FALSE(adv->start_count_time_3minute);
  EXPECT_TRUE(adv->start_countdown_show_inter) << "the first-interstitial wait starts regardless";
}

// The three forced endings use the good document, so the fetch result alone must keep its values
// out; Malformed has a document that is cut off after the first member.
INSTANTIATE_TEST_SUITE_P(Fetches, AdvertisementsNoRemoteTest,
                         ::testing::Values(FetchCase{"Off", nullptr, ForcedFetch::Auto},
                                           FetchCase{"Malformed", R"({"inter_ad_capping_time": 40,)",
                                                     ForcedFetch::Auto},
                                           FetchCase{"Failure", kFullDocument, ForcedFetch::Failure},
                                           FetchCase{"Throttled", kFullDocument, ForcedFetch::Throttled},
                                           FetchCase{"Pending", kFullDocument, ForcedFetch::Pending}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvertisementsTest, TheCompletionStepRunsFromTheTwentyFourthCountedKeyOn) {
  createServices();
  common::banner_CB2_on_off = true;
  common::banner_CB_capping = 50;
  common::config_banner_adaptive = true;
  common::showCollapsibleBanner = true;
  // The counter is driven directly, with the switches set in common by hand, so no fetch is
  // involved. Calls 1 to 23 leave the list and the banner switch alone; the 24th does the work.
  for (int i = 0; i < 23; ++i) adv->checkAllRemoteGetDone();
  EXPECT_TRUE(common::list_collap_check.empty());
  EXPECT_TRUE(common::showCollapsibleBanner);
  adv->checkAllRemoteGetDone();
  // CB2 is the only one of the three numbered switches that is on, so 2 is the only entry.
  EXPECT_EQ(common::list_collap_check, Ultility::IntList{2});
  EXPECT_EQ(common::capping_collapse_banner, 50);
  EXPECT_FALSE(common::showCollapsibleBanner) << "the adaptive banner wins";
  // ad_inter_3_on_off is still off, so the completion step leaves the play-time timer stopped.
  EXPECT_FALSE(adv->start_count_time_3minute);
  adv->checkAllRemoteGetDone();
  EXPECT_EQ(common::list_collap_check, (Ultility::IntList{2, 2})) << "a later run appends again";
}

TEST_F(AdvertisementsTest, SwitchesThatStartAdFormatsStartThem) {
  // Three keys are far too few for the completion step, so what starts here is started by the
  // switches themselves.
  remote.setDocument(R"({"AOA_MAX_on_off": true, "MREC_ad_on_off": true, "AOA_Admob_on_off": true})");
  startServices();
  realSeconds(3.0);
  EXPECT_TRUE(log.has("[3rdLib]==> Ad open/resume init! <=="));
  EXPECT_TRUE(log.has("Requesting App Open ad.")) << "the second network started and asked for its app-open ad";
  const auto sdkUp = log.times("[3rdLib]==> MAX SDK Initialized <==");
  const auto mrec = log.times("InitializeMrecAds");
  ASSERT_EQ(sdkUp.size(), 1u);
  ASSERT_EQ(mrec.size(), 1u);
  EXPECT_GE(mrec[0], sdkUp[0]) << "the MREC waits for the mediation SDK";
  // The plain banner is set up by the completion step when no other banner mode is on.
  Vondra::AdManager* manager = Vondra::AdManager::registered();
  EXPECT_TRUE(manager->_isMrecInitDone);
  EXPECT_FALSE(manager->_isBannerInitDone);
  for (int i = 0; i < adv->total_param_remote; ++i) adv->checkAllRemoteGetDone();
  realSeconds(1.0);
  EXPECT_TRUE(manager->_isBannerInitDone);
}

class AdvertisementsBannerModeTest : public AdvertisementsTest, public ::testing::WithParamInterface<const char*> {};

// Each banner mode starts what it shows with, whatever the app-open switches say.
TEST_P(AdvertisementsBannerModeTest, TheSecondNetworksModesStartItThemselves) {
  std::string doc = kFullDocument;
  // The full document's own two mode entries are removed before the parameter's are put in, so
  // neither key occurs twice in the text. Position 1 is just behind the opening brace.
  for (const char* key : {R"("Adaptive_Banner_On_Off": false,)", R"("show_banner_collapsible": true,)"})
    doc.erase(doc.find(key), std::string(key).size());
  doc.insert(1, std::string(GetParam()) + ", ");
  remote.setDocument(doc);
  ads.network().simulation().fill = 1.0;
  startServices();
  realSeconds(3.0);
  // The app-open switch for this network is off in the document, so its start has to come from the
  // banner mode.
  ASSERT_FALSE(common::AOA_Admob_on_off);
  EXPECT_TRUE(ads.second().initialized()) << "the banner's network is up";
  // Lifts the first-banner wait by hand; the document sets it to 70.
  adv->canShowBannerFirst = true;
  adv->ShowBanner();
  ASSERT_NE(ads.second().currentBanner(), nullptr);
  for (int i = 0; i < 200 && !ads.second().currentBanner()->onScreen(); ++i) realSeconds(0.1);
  EXPECT_TRUE(ads.second().currentBanner()->onScreen());
}

// One mode is on and the other off in each case, since with both on the adaptive banner wins.
INSTANTIATE_TEST_SUITE_P(Modes, AdvertisementsBannerModeTest,
                         ::testing::Values(R"("Adaptive_Banner_On_Off": true, "show_banner_collapsible": false)",
                                           R"("Adaptive_Banner_On_Off": false, "show_banner_collapsible": true)"));

// The operator's published configuration answers every key the game asks for.
TEST(AdvertisementsContentTest, TheShippedRemoteConfigurationHoldsEveryKey) {
  std::ifstream in(std::string(GR_CONTENT_DIR) + "/remote/config.json");
  // With exceptions off, a parse failure gives a discarded value, which is no object, so the next
  // line catches a broken file.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(doc.is_object());
  for (const std::string& key : Advertisements::remoteKeyNames()) EXPECT_TRUE(doc.contains(key)) << key;
  EXPECT_EQ(Advertisements::remoteKeyNames().size(), 42u);
  EXPECT_EQ(Advertisements::remoteKeyNames(true).size(), 27u);
}

// ---------------------------------------------------------------- the rewarded call

using platform::RewardedOutcome;
using A = Advertisements;

// A rewarded video loaded and ready; handlers registered by the test record when they ran.
class AdvertisementsRewardedTest : public AdvertisementsTest {
 protected:
  // Filled inside the reward handler, so it holds the state at the moment of the grant, which the
  // test could not see after playOut() has returned.
  struct Grant {
    std::string what;
    double time;           // game time
    bool adOnScreen;       // a full-screen ad still covered the game
    bool afterLateUpdate;  // this frame's lateUpdate had run: the grant came at the frame's end
  };
  // Notes the frame of its last lateUpdate.
  struct LateProbe : gr::Behaviour {
    // -1 matches no real frame, so a grant before the first lateUpdate is not mistaken for one at
    // the frame's end.
    std::int64_t frame = -1;
    void lateUpdate() override { frame = time().frameCount; }
  };

  // The simulation is set up before any service starts: loads succeed after 0.5 s and a video of 3
  // s closes by itself. Only two reward kinds get handlers, enough to tell which one was paid.
  AdvertisementsRewardedTest() {
    auto& sim = ads.network().simulation();
    sim.fill = 1.0;
    sim.loadDelay = 0.5;
    sim.rewardedDuration = 3.0;
    sim.autoClose = true;
    probe = &engine.scene().createNode("LateProbe").addComponent<LateProbe>();
    for (auto [kind, what] : {std::pair{A::TYPE_REWARD_MORECOIN, "more coin"}, std::pair{A::TYPE_REWARD_HUG, "hug"}})
      A::registerReward(kind, [this, what = std::string(what)] {
        // The frame numbers are equal only if lateUpdate has already run in the current frame.
        grants.push_back(
            {what, engine.time().time, ads.overlay().fullScreenShowing(), probe->frame == engine.time().frameCount});
      });
  }

  void startAndLoad() {
    startServices();
    manager = Vondra::AdManager::registered();
    ASSERT_NE(manager, nullptr);
    for (int i = 0; i < 600 && !manager->VideoRewardIsLoaded(); ++i) frames(1);
    ASSERT_TRUE(manager->VideoRewardIsLoaded());
  }
  // Frames until the ad is gone and every pending reward has landed (or `limit` seconds).
  void playOut(double limit = 30.0) {
    // Measured in unscaled time, because game time stops behind the ad and would not reach the
    // limit.
    const double until = engine.time().unscaledTime + limit;
    while (engine.time().unscaledTime < until) {
      frames(1);
      // The overlay closes before the reward lands, so the pending flag is checked too, and the
      // next video must be loaded before another show. Reaching the limit is no failure by itself;
      // the checks after it decide.
      if (!ads.overlay().fullScreenShowing() && !adv->rewardPending() && manager->VideoRewardIsLoaded()) break;
    }
  }
  std::vector<double> eventTimes(const std::string& name) {
    std::vector<double> out;
    for (const auto& e : automation.events().since(0))
      if (e.name == name) out.push_back(e.time);
    return out;
  }

  Vondra::AdManager* manager = nullptr;
  LateProbe* probe = nullptr;
  std::vector<Grant> grants;
};

TEST_F(AdvertisementsRewardedTest, AWatchedVideoGrantsOnceHalfASecondAfterTheRewardAndTheAdClosing) {
  startAndLoad();
  adv->TYPE_REWARD = A::TYPE_REWARD_MORECOIN;
  adv->ShowRewardedAd();
  EXPECT_TRUE(ads.overlay().fullScreenShowing());
  playOut();
  ASSERT_EQ(grants.size(), 1u);
  EXPECT_EQ(grants[0].what, "more coin");
  EXPECT_FALSE(grants[0].adOnScreen) << "game time stands still behind the ad";
  const auto rewarded = eventTimes("af_rewarded_ad_rewarded");
  ASSERT_EQ(rewarded.size(), 1u);
  // The wait lies between 0.5 s and 0.5 s plus one frame, about 0.517 s; 1e-4 allows for rounding
  // in the summed frame times.
  EXPECT_GE(grants[0].time - rewarded[0], 0.5 - 1e-4);
  EXPECT_LT(grants[0].time - rewarded[0], 0.5 + kDt + 1e-4) << "0.5 s and the end of that frame";
  EXPECT_TRUE(grants[0].afterLateUpdate) << "the grant waits for the end of the frame";
  EXPECT_EQ(adv->TYPE_REWARD, 0);
  EXPECT_EQ(eventTimes("af_rewarded_ad_call_show").size(), 1u);
  realSeconds(20.0);
  EXPECT_EQ(grants.size(), 1u);
}

struct NoGrantCase {
  const char* name;
  RewardedOutcome outcome;
};

class AdvertisementsNoGrantTest : public AdvertisementsRewardedTest,
                                  public ::testing::WithParamInterface<NoGrantCase> {};

// Closed before the end, or failed to display: nothing runs and the kind stays stored.
TEST_P(AdvertisementsNoGrantTest, GrantsNothing) {
  ads.network().simulation().rewarded = GetParam().outcome;
  startAndLoad();
  adv->TYPE_REWARD = A::TYPE_REWARD_MORECOIN;
  adv->ShowRewardedAd();
  playOut();
  realSeconds(5.0);
  EXPECT_TRUE(grants.empty());
  EXPECT_EQ(adv->TYPE_REWARD, A::TYPE_REWARD_MORECOIN);
  EXPECT_TRUE(eventTimes("af_rewarded_ad_rewarded").empty());
  EXPECT_TRUE(manager->VideoRewardIsLoaded()) << "the next video was loaded";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdvertisementsNoGrantTest,
                         ::testing::Values(NoGrantCase{"CloseEarly", RewardedOutcome::CloseEarly},
                                           NoGrantCase{"Fail", RewardedOutcome::Fail}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvertisementsRewardedTest, ARewardReportedTwiceGrantsOnce) {
  // The simulated network reports the reward twice for one video; the second report must find the
  // grant already taken.
  ads.network().simulation().rewarded = RewardedOutcome::WatchTwice;
  startAndLoad();
  adv->TYPE_REWARD = A::TYPE_REWARD_MORECOIN;
  adv->ShowRewardedAd();
  playOut();
  realSeconds(5.0);
  EXPECT_EQ(grants.size(), 1u);
  EXPECT_EQ(adv->rewardsGranted(), 1);
  // The next video grants again: the guard is per show, not per run.
  adv->TYPE_REWARD = A::TYPE_REWARD_HUG;
  adv->ShowRewardedAd();
  playOut();
  ASSERT_EQ(grants.size(), 2u);
  EXPECT_EQ(grants[1].what, "hug");
}

// A second button pressed before the first video reports overwrites the kind; only it is paid.
TEST_F(AdvertisementsRewardedTest, TheKindStoredLastIsTheOnePaid) {
  startAndLoad();
  adv->TYPE_REWARD = A::TYPE_REWARD_MORECOIN;
  adv->ShowRewardedAd();
  // Overwritten while the ad is up and before a frame has run. The kind is looked up when the
  // reward is paid, not when the video is shown, so hug replaces more coin instead of joining it.
  adv->TYPE_REWARD = A::TYPE_REWARD_HUG;
  playOut();
  ASSERT_EQ(grants.size(), 1u);
  EXPECT_EQ(grants[0].what, "hug");
}

TEST_F(AdvertisementsRewardedTest, NoFillGrantsNothingShowsThePopupAndReloadsOnAGrowingDelay) {
  ads.network().simulation().fill = 0.0;
  startServices();
  manager = Vondra::AdManager::registered();
  realSeconds(3.0);
  adv->TYPE_REWARD = A::TYPE_REWARD_MORECOIN;
  adv->ShowRewardedAd();
  EXPECT_TRUE(manager->popUpNoAdShown());
  EXPECT_FALSE(ads.overlay().fullScreenShowing());
  // The seven waits add up to 190 s and seven load delays of 0.5 s to 3.5 s, so the eighth load
  // comes about 193.5 s after the first; 3 s and 200 s of running cover it.
  realSeconds(200.0);
  EXPECT_TRUE(grants.empty());
  EXPECT_EQ(adv->TYPE_REWARD, A::TYPE_REWARD_MORECOIN);
  const std::vector<double> loads = log.times("[3rdLib]==> Load reward Ad ");
  ASSERT_GE(loads.size(), 8u);
  const double loadDelay = ads.network().simulation().loadDelay;
  // The wait doubles with each failed load and stays at 64 from the sixth on.
  const double waits[] = {2, 4, 8, 16, 32, 64, 64};
  for (size_t i = 0; i < std::size(waits); ++i)
    EXPECT_NEAR(loads[i + 1] - loads[i], loadDelay + waits[i], 0.25) << "reload " << i + 1;
}

TEST_F(AdvertisementsRewardedTest, TheCallbackFormReportsWithoutThePopupOrTheWait) {
  startAndLoad();
  int completed = 0, failed = 0;
  // This form hands the result to the caller: the matching callback runs, and TYPE_REWARD and the
  // registered handlers are left out.
  adv->ShowRewardedAd([&] { ++completed; }, [&] { ++failed; });
  playOut();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(grants.empty()) << "the kinds' handlers are not involved";
  ads.network().simulation().fill = 0.0;
  // With the network out of reach the failure is reported inside the call; no frame runs before
  // the check.
  ads.network().simulation().reachable = false;
  adv->ShowRewardedAd([&] { ++completed; }, [&] { ++failed; });
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(manager->popUpNoAdShown());
  EXPECT_TRUE(eventTimes("af_rewarded_ad_call_show").empty()) << "no attribution event of its own";
}

// ---------------------------------------------------------------- reward kinds

TEST_F(AdvertisementsTest, AKindWithoutASuccessOperationIsLoggedAndCleared) {
  createServices();
  // The fixture cleared the handlers, so this kind has none. The log line names the operation that
  // was expected, and the kind is cleared so it cannot be paid by a later video.
  adv->TYPE_REWARD = A::TYPE_GOTO_CHAMPION;
  adv->runRewardHandler();
  EXPECT_EQ(adv->TYPE_REWARD, 0);
  EXPECT_TRUE(
      log.has("Failed to grant reward 'TYPE_GOTO_CHAMPION': CanvasManager.successGoToChampion is not registered"));
  // Codes outside the known kinds are refused; 0 stands for no reward.
  EXPECT_FALSE(A::registerReward(48, [] {}));
  EXPECT_FALSE(A::registerReward(0, [] {}));
  // A handler that throws must not take the game down: the exception ends as a log line, the kind
  // is cleared and nothing is added to rewardsGranted().
  A::registerReward(A::TYPE_TRAVEL_MAP, [] { throw std::runtime_error("map missing"); });
  adv->TYPE_REWARD = A::TYPE_TRAVEL_MAP;
  adv->runRewardHandler();
  EXPECT_TRUE(log.has("Failed to grant reward 'TYPE_TRAVEL_MAP': map missing"));
  EXPECT_EQ(adv->TYPE_REWARD, 0);
  EXPECT_EQ(adv->rewardsGranted(), 0);
}

TEST(AdvertisementsKindsTest, FortySevenDistinctKindsEachNamedOnce) {
  // Sets drop duplicates, so a set size equal to the list size proves that no code or name occurs
  // twice.
  std::set<int> codes;
  std::set<std::string> fields;
  for (const auto& kind : A::rewardKinds()) {
    codes.insert(kind.code);
    fields.insert(kind.field);
    EXPECT_NE(kind.code, 0) << kind.field << ": 0 means no reward";
  }
  EXPECT_EQ(A::rewardKinds().size(), 47u);
  EXPECT_EQ(codes.size(), 47u);
  EXPECT_EQ(fields.size(), 47u);
  EXPECT_STREQ(A::rewardKind(A::TYPE_THREE_PERSON_TRAINNING)->field, "TYPE_THREE_PERSON_TRAINNING");
}

}  // namespace
