// Advertisements: the remote switches and the completion step.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/json_depth.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "game/services/AdManager.h"
#include "game/services/Advertisements.h"
#include "game/services/FireBaseManager.h"
#include "game/services/Vondra3rdLib.h"
#include "game/state/common.h"
#include "platform/remote_config/remote_value.h"

using platform::RemoteValue;
using Ultility::common;

namespace {

constexpr const char* kLog = "Advertisements";

// What a remote (or cached) number may be: a day of seconds for times, a thousand for counts.
constexpr std::int64_t kNoTime = 0, kMaxSeconds = 24 * 60 * 60;
constexpr std::int64_t kNoCount = 0, kMaxCount = 1000;

// A text of comma-separated integers ("25,50,75"); spaces around entries are allowed, an
// empty text is an empty list. All or nothing: one bad entry would shift every later one.
bool parseIntList(const std::string& text, std::vector<int>& out) {
  out.clear();
  size_t start = 0;
  // A blank text is settled here; in the loop it would count as one empty entry and be refused.
  if (text.find_first_not_of(" \t") == std::string::npos) return true;
  // The <= matters for a trailing comma: after "25," start is 3, equal to the size, so the loop
  // runs once more, finds an empty entry and refuses the text. After "25,50" start is 6, beyond
  // the size of 5, and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    size_t a = text.find_first_not_of(" \t", start);
    // With a comma at the very front end is 0, and end - 1 would wrap around; the entry is then
    // refused as empty on the next line.
    size_t b = text.find_last_not_of(" \t", end == 0 ? 0 : end - 1);
    // Catches empty entries: in "25,,50" the second entry has start, end and a all at 3, so a >=
    // end.
    if (a == std::string::npos || a >= end || b < a) return false;
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data() + a, text.data() + b + 1, value);
    // The number must fill the whole entry: "2 5" and "25x" stop early, "+5" does not parse, and a
    // value too large for int sets ec.
    if (ec != std::errc{} || ptr != text.data() + b + 1) return false;
    out.push_back(value);
    start = end + 1;
  }
  return true;
}

// The message in applyConfigInGame spells this limit out as text, so change both together.
constexpr int kMaxRate = 1000000;

// An empty list passes. That suits rank_exp_player, while rate_gold_require tests for emptiness
// itself.
bool allWithin(const std::vector<int>& list, int lo, int hi) {
  return std::all_of(list.begin(), list.end(), [=](int v) { return v >= lo && v <= hi; });
}

void badMember(const std::string& member, const nlohmann::json& value, const char* wanted) {
  gr::log::warning(kLog, "Failed to read remote value 'config_ingame': member '" + member + "' is " + value.dump() +
                             ", not " + wanted + "; the default stays");
}

// A member within [lo, hi] (a whole number for int targets) is taken; anything else is logged by
// name and its setting keeps its value.
template <class T>
void readNumber(const nlohmann::json& j, const char* member, T& out, dataConfig& d, double lo, double hi) {
  auto it = j.find(member);
  // A missing member is no error: nothing is logged, and it is not marked as present.
  if (it == j.end()) return;
  const bool number = it->is_number();
  // A float without a fraction counts as whole, so an int target accepts 3.0 but refuses 3.5.
  const bool whole =
      it->is_number_integer() || (it->is_number_float() && std::trunc(it->get<double>()) == it->get<double>());
  if (!number || (std::is_integral_v<T> && !whole)) {
    badMember(member, *it, std::is_integral_v<T> ? "a whole number" : "a number");
    return;
  }
  const double v = it->get<double>();
  // Written as a negated "inside" test so that a NaN would be refused too; v < lo || v > hi would
  // let it through.
  if (!(v >= lo && v <= hi)) {
    char range[64];
    std::snprintf(range, sizeof range, "a number within %g..%g", lo, hi);
    badMember(member, *it, range);
    return;
  }
  // Converted only after the range check, which keeps the cast to int within what an int can hold.
  out = static_cast<T>(v);
  // Marked only once the value was taken; applyConfigInGame copies nothing that is not marked.
  d.present.insert(member);
}

// Checks only that the member is a string. Whether it holds a proper list is decided in
// applyConfigInGame.
void readText(const nlohmann::json& j, const char* member, std::string& out, dataConfig& d) {
  auto it = j.find(member);
  if (it == j.end()) return;
  if (!it->is_string()) {
    badMember(member, *it, "a text");
    return;
  }
  out = it->get<std::string>();
  d.present.insert(member);
}

// Stores under the key that applyCachedValues reads at the next launch, so the two names must
// match. The name need not be the remote one: "inter_ad_capping_time_first" is cached as
// "inter_ad_capping_time_d0".
void cache(Advertisements& ads, const char* name, int value) {
  ads.engine().prefs().setInt(common::GameKey + name, value);
}

Vondra::AdManager* adManager() { return Vondra::AdManager::Instant(); }

// Side effects of two cached switches; applied from the cache as well as from the remote, so a
// run that never hears the remote keeps the last run's word.
void applyOfflinePlay() {
  // Works one way only: 1 turns the internet check off, but a 0 arriving later does not turn it
  // back on.
  if (common::offline_play_on_off == 1 && Vondra::Vondra3rdLib::Instance)
    Vondra::Vondra3rdLib::Instance->is_check_internet = false;
}
void applyOpenAdOff() {
  // One way as well: a 0 leaves _isOffAdsOpen as it is.
  if (common::open_ad_on_off != 1) return;
  if (Vondra::AdManager* manager = adManager()) manager->_isOffAdsOpen = true;
}

}  // namespace

// One remote key with what to do when it arrives. The handler is a plain function pointer, so it
// cannot capture anything and gets the object and the value as arguments.
struct Advertisements::RemoteKey {
  const char* key;
  bool counted;  // counts toward the completion step
  void (*apply)(Advertisements&, const RemoteValue&);
};

// In the order they are asked for. A handler runs once the fetch has completed, and only when
// the fetched configuration holds its key; a value that does not read as its kind is logged
// and leaves the setting as it was (it still counts: the key did arrive).
const std::vector<Advertisements::RemoteKey>& Advertisements::remoteKeys() {
  using A = Advertisements;
  using V = RemoteValue;
  // Built once and kept for the rest of the run. The callbacks in loadRemoteConfig hold references
  // to these rows, so the table must stay static and unchanged.
  static const std::vector<RemoteKey> rows{
      {"inter_ad_capping_time_first", true,
       [](A& a, const V& v) {
         // Cached only if the value was accepted, so a bad one cannot replace the good value of an
         // earlier run.
         if (v.readLong(common::inter_ad_capping_time_d0, kNoTime, kMaxSeconds))
           cache(a, "inter_ad_capping_time_d0", common::inter_ad_capping_time_d0);
       }},
      {"inter_ad_capping_time", true,
       [](A& a, const V& v) {
         if (v.readLong(common::inter_ad_capping_time, kNoTime, kMaxSeconds))
           cache(a, "inter_ad_capping_time", common::inter_ad_capping_time);
       }},
      {"level_show_rate", true,
       [](A& a, const V& v) {
         if (v.readLong(common::level_show_rate, kNoCount, kMaxCount))
           cache(a, "level_show_rate", common::level_show_rate);
       }},
      {"noti_capping_time", true,
       [](A& a, const V& v) {
         if (v.readLong(common::noti_capping_time, kNoTime, kMaxSeconds))
           cache(a, "noti_capping_time", common::noti_capping_time);
       }},
      {"offline_play_on_off", true,
       [](A& a, const V& v) {
         // A refused value leaves here, before the cache is written or the side effect runs.
         if (!v.readLong(common::offline_play_on_off, 0, 1)) return;
         cache(a, "offline_play_on_off", common::offline_play_on_off);
         applyOfflinePlay();
       }},
      // Whatever the operator sends, the app-open capping is 15 s (and 15 is what is cached).
      {"open_ad_capping_time", true,
       [](A& a, const V&) {
         common::open_ad_capping_time = 15;
         cache(a, "open_ad_capping_time", common::open_ad_capping_time);
       }},
      {"open_ad_on_off", true,
       [](A& a, const V& v) {
         if (!v.readLong(common::open_ad_on_off, 0, 1)) return;
         cache(a, "open_ad_on_off", common::open_ad_on_off);
         applyOpenAdOff();
       }},
      {"type_show_popup_rate", true, [](A&, const V& v) { v.readLong(common::type_show_popup_rate, 0, 10); }},
      {"config_ingame", true, [](A& a, const V& v) { a.applyConfigInGame(v.stringValue()); }},
      {"show_banner_collapsible", true, [](A&, const V& v) { v.readBool(common::showCollapsibleBanner); }},
      {"capping_collapse_banner", true,
       [](A&, const V& v) { v.readLong(common::capping_collapse_banner, kNoTime, kMaxSeconds); }},
      {"banner_CB_delay", true, [](A&, const V& v) { v.readLong(common::banner_CB_delay, kNoTime, kMaxSeconds); }},
      // After the first launch's wait is over, later launches show the first banner after 1 s.
      {"banner_ad_capping_time_first", true,
       [](A& a, const V& v) {
         v.readLong(common::banner_ad_capping_time_first, kNoTime, kMaxSeconds);
         if (!a.engine().prefs().getString(common::IS_FIRST_WAIT_OPEN_BANNER, "").empty())
           common::banner_ad_capping_time_first = 1;
       }},
      {"Collapsible_Banner_android", true,
       [](A&, const V& v) { v.readLong(common::Collapsible_Banner_android, 0, 3); }},
      {"AOA_Admob_on_off", true,
       [](A& a, const V& v) {
         // The collapsible banner needs initAdmod() as well, so it is enough that either switch is
         // on. showCollapsibleBanner comes from a key listed earlier in this table; keep that
         // order. If this value cannot be read nothing starts here, though checkAllRemoteGetDone
         // may still start it.
         if (v.readBool(common::AOA_Admob_on_off) && (common::showCollapsibleBanner || common::AOA_Admob_on_off))
           a.initAdmod();
       }},
      {"AOA_MAX_on_off", true,
       [](A&, const V& v) {
         if (!v.readBool(common::AOA_max_on_off) || !common::AOA_max_on_off) return;
         if (Vondra::AdManager* manager = adManager()) manager->InitAdOpen();
       }},
      {"MREC_ad_on_off", false,
       [](A& a, const V& v) {
         // The routine waits for the SDK, because this value may arrive before the mediation
         // manager is ready.
         if (v.readBool(common::Mrec_Max_On_Off) && common::Mrec_Max_On_Off) a.startRoutine(a.initMrecWhenSdkReady());
       }},
      {"MREC_ad_interval", false, [](A&, const V& v) { v.readLong(common::MREC_ad_interval, kNoTime, kMaxSeconds); }},
      {"banner_CB1_on_off", true, [](A&, const V& v) { v.readBool(common::banner_CB1_on_off); }},
      {"banner_CB2_on_off", true, [](A&, const V& v) { v.readBool(common::banner_CB2_on_off); }},
      {"banner_CB3_on_off", true, [](A&, const V& v) { v.readBool(common::banner_CB3_on_off); }},
      {"banner_CB_capping", true, [](A&, const V& v) { v.readLong(common::banner_CB_capping, kNoTime, kMaxSeconds); }},
      {"banner_CB3_capping", true,
       [](A&, const V& v) { v.readLong(common::banner_CB3_capping, kNoTime, kMaxSeconds); }},
      {"ad_inter_1_on_off", true, [](A&, const V& v) { v.readBool(common::ad_inter_1_on_off); }},
      {"ad_inter_2_on_off", true, [](A&, const V& v) { v.readBool(common::ad_inter_2_on_off); }},
      {"ad_inter_3_on_off", true, [](A&, const V& v) { v.readBool(common::ad_inter_3_on_off); }},
      {"ad_inter_3_capping_time", true,
       [](A&, const V& v) { v.readLong(common::ad_inter_3_capping_time, kNoTime, kMaxSeconds); }},
      {"Adaptive_Banner_On_Off", true, [](A&, const V& v) { v.readBool(common::config_banner_adaptive); }},
      {"Adaptive_Banner_Capping", false,
       [](A&, const V& v) { v.readLong(common::Adaptive_Banner_Capping, kNoTime, kMaxSeconds); }},
      {"InGame_ad_on_off", false, [](A&, const V& v) { v.readBool(common::InGame_ad_on_off); }},
      {"Audio_Ad_on_off", false,
       [](A& a, const V& v) {
         // The result is ignored on purpose of the count: an unreadable value keeps the old
         // setting but still counts as one of the two arrivals the icon ad waits for.
         v.readBool(common::Audio_Ad_on_off);
         a.checkCappingAudioAds();
       }},
      {"Audio_Ad_capping", false,
       [](A& a, const V& v) {
         v.readLong(common::Audio_Ad_capping, kNoTime, kMaxSeconds);
         a.checkCappingAudioAds();
       }},
      {"config_show_ads_interstitial", true, [](A&, const V& v) { v.readBool(common::config_show_ads_interstitial); }},
      {"time_check_first_play_show_inter", false,
       [](A&, const V& v) { v.readLong(common::time_play_to_check_show_inter_opt_3, kNoTime, kMaxSeconds); }},
      {"audiomob_on_off", false,
       [](A& a, const V& v) {
         // The count restarts whatever the switch says; while it is off, tickAudioMob does not
         // advance the timer.
         v.readBool(common::audiomob_on_off);
         a.restartCountAudioMob();
       }},
      {"time_delay_show_audiomob", false,
       [](A&, const V& v) { v.readLong(common::time_delay_show_audiomob, kNoTime, kMaxSeconds); }},
      {"audiomob_capping", false, [](A&, const V& v) { v.readLong(common::audiomob_capping, kNoTime, kMaxSeconds); }},
      {"audio_mob_time_more_exp", false,
       [](A&, const V& v) { v.readLong(common::audio_mob_time_more_exp, kNoTime, kMaxSeconds); }},
      {"first_IAP_show_after_inter", false,
       [](A&, const V& v) { v.readLong(common::first_IAP_show_after_inter, kNoCount, kMaxCount); }},
      {"next_IAP_show_after_inter_count", false,
       [](A&, const V& v) { v.readLong(common::next_IAP_show_after_inter_count, kNoCount, kMaxCount); }},
      {"IAP_show_session", false, [](A&, const V& v) { v.readLong(common::IAP_show_session, kNoCount, kMaxCount); }},
      {"IAP_show_session_on_off", false, [](A&, const V& v) { v.readBool(common::IAP_show_session_on_off); }},
  };
  return rows;
}

std::vector<std::string> Advertisements::remoteKeyNames(bool countedOnly) {
  std::vector<std::string> names;
  for (const RemoteKey& row : remoteKeys())
    if (row.counted || !countedOnly) names.push_back(row.key);
  return names;
}

// ---------------------------------------------------------------- loading

bool Advertisements::loadRemoteConfig() {
  // Cached values go in first, so that whatever the remote sends later overrides them.
  applyCachedValues();
  Vondra::FireBaseManager* firebase = Vondra::FireBaseManager::Instant();
  if (!firebase) {
    gr::log::error(kLog,
                   "Failed to load remote configuration: no FireBaseManager; the built-in and cached values stay");
    return true;
  }
  for (const RemoteKey& row : remoteKeys()) {
    // Capturing the row by reference is fine here because the table is static and outlives every
    // callback.
    firebase->GetValueRemoteAsync(row.key, [&row](const RemoteValue& value) {
      // The object is looked up when the answer arrives and not captured, since it may be gone by
      // then.
      Advertisements* self = instant;
      if (!self) return;
      row.apply(*self, value);
      // Counted after the handler has run: the last counted key triggers the completion step,
      // which reads the switches the handlers have just set.
      if (row.counted) self->checkAllRemoteGetDone();
    });
  }
  return true;
}

// The last run's values of seven switches; a cached 0 changes nothing.
void Advertisements::applyCachedValues() {
  gr::Prefs& prefs = engine().prefs();
  // A cache an earlier build filled with any number is read through the same ranges.
  auto cached = [&prefs](const char* name, int& target, std::int64_t min, std::int64_t max) {
    // The present value serves as the default, so a name that was never stored changes nothing.
    const int value = prefs.getInt(common::GameKey + name, target);
    if (value == 0) return;
    // For example, a cached open_ad_on_off of 7 lies outside 0..1 and is logged and skipped.
    if (value < min || value > max) {
      gr::log::warning(kLog, std::string("Failed to read cached remote value '") + name +
                                 "': " + std::to_string(value) + " is outside " + std::to_string(min) + ".." +
                                 std::to_string(max) + "; the default stays");
      return;
    }
    target = value;
  };
  cached("inter_ad_capping_time_d0", common::inter_ad_capping_time_d0, kNoTime, kMaxSeconds);
  cached("inter_ad_capping_time", common::inter_ad_capping_time, kNoTime, kMaxSeconds);
  // The first interstitial of a run waits the first-interstitial interval from now.
  if (common::is_first_show_inter) {
    // Must follow the cached read of inter_ad_capping_time_d0, or the built-in interval would be
    // used. A value the remote sends later does not change this countdown; it is cached for the
    // next launch.
    config_time_countdown_show_inter = common::inter_ad_capping_time_d0;
    // With the flag cleared, onInterClosed switches the countdown to inter_ad_capping_time after
    // an interstitial that had a notice.
    common::is_first_show_inter = false;
  }
  start_countdown_show_inter = true;
  cached("level_show_rate", common::level_show_rate, kNoCount, kMaxCount);
  cached("noti_capping_time", common::noti_capping_time, kNoTime, kMaxSeconds);
  cached("offline_play_on_off", common::offline_play_on_off, 0, 1);
  cached("open_ad_capping_time", common::open_ad_capping_time, kNoTime, kMaxSeconds);
  cached("open_ad_on_off", common::open_ad_on_off, 0, 1);
  // Run after the reads above, because both act on the values just loaded.
  applyOfflinePlay();
  applyOpenAdOff();
}

// Returns false only when the text as a whole cannot be used: nested too deeply, not JSON, or not
// an object. A bad member is logged and skipped, the others still apply, and the result is true.
bool Advertisements::applyConfigInGame(const std::string& text) {
  std::string tooDeep;
  // Checked on the raw text, so an overly nested one is refused before a tree is built from it.
  if (!gr::jsonDepthWithin(text, &tooDeep)) {
    gr::log::warning(kLog, "Failed to read remote value 'config_ingame': " + tooDeep + "; the tuning values stay");
    return false;
  }
  // With exceptions turned off, malformed text gives a discarded value, which the next test
  // catches, instead of throwing.
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    gr::log::warning(kLog, "Failed to read remote value 'config_ingame': '" + text.substr(0, 80) +
                               "' is not a JSON object; the tuning values stay");
    return false;
  }
  // A fresh record each time, so nothing from an earlier configuration is left in it.
  dataConfig d;
  readText(j, "rate_gold_require", d.rate_gold_require, d);
  // The lower bound keeps the rate above zero: 0.01 is taken, 0 is refused and logged.
  readNumber(j, "rate_hp_boss", d.rate_hp_boss, d, 0.01, 100.0);
  readNumber(j, "rate_attack_boss", d.rate_attack_boss, d, 0.01, 100.0);
  readNumber(j, "value_increase_item", d.value_increase_item, d, 0.0, 10.0);
  readNumber(j, "ratio_x_muscle", d.ratio_x_muscle, d, 1.0, 100.0);
  readNumber(j, "ratio_x_coin", d.ratio_x_coin, d, 1.0, 100.0);
  readNumber(j, "number_can_muscle_each_open", d.number_can_muscle_each_open, d, 0.0, 100.0);
  readNumber(j, "number_can_coin_each_open", d.number_can_coin_each_open, d, 0.0, 100.0);
  readText(j, "rank_exp_player", d.rank_exp_player, d);
  readNumber(j, "ratio_hp_recovery", d.ratio_hp_recovery, d, 0.0, 1.0);
  // Stored before the lists are checked, so `data` shows a list text as it was sent even if it is
  // refused below.
  data = d;

  std::vector<int> list;
  if (d.has("rate_gold_require")) {
    // "25,50,75" is accepted; an empty list or "25,0" is not, and the earlier text stays. The
    // setting keeps the text itself, and the parsed list serves only as a check.
    if (parseIntList(d.rate_gold_require, list) && !list.empty() && allWithin(list, 1, kMaxRate))
      common::rate_gold_require = d.rate_gold_require;
    else
      badMember("rate_gold_require", d.rate_gold_require, "a list of whole numbers within 1..1000000");
  }
  if (d.has("rate_hp_boss")) common::rate_hp_boss = d.rate_hp_boss;
  if (d.has("rate_attack_boss")) common::rate_attack_boss = d.rate_attack_boss;
  if (d.has("value_increase_item")) common::value_increase_item = d.value_increase_item;
  if (d.has("ratio_x_muscle")) common::ratio_x_muscle = d.ratio_x_muscle;
  if (d.has("ratio_x_coin")) common::ratio_x_coin = d.ratio_x_coin;
  // One remote number sets all four exercise settings; they cannot be tuned separately from here.
  if (d.has("number_can_muscle_each_open")) {
    common::number_can_muscle_each_open_boxing = common::number_can_muscle_each_open_running =
        common::number_can_muscle_each_open_lifting = common::number_can_muscle_each_open_swaping =
            d.number_can_muscle_each_open;
  }
  if (d.has("number_can_coin_each_open")) {
    common::number_can_coin_each_open_boxing = common::number_can_coin_each_open_running =
        common::number_can_coin_each_open_lifting = common::number_can_coin_each_open_swaping =
            d.number_can_coin_each_open;
  }
  // Appended to what the list holds: the built-in table is only for runs without these.
  if (d.has("rank_exp_player")) {
    // An empty list is valid here and adds nothing.
    if (parseIntList(d.rank_exp_player, list) && allWithin(list, 0, std::numeric_limits<int>::max()))
      common::rank_exp_player.insert(common::rank_exp_player.end(), list.begin(), list.end());
    else
      badMember("rank_exp_player", d.rank_exp_player, "a list of whole numbers of 0 or more");
  }
  if (d.has("ratio_hp_recovery")) common::ratio_hp_recovery = d.ratio_hp_recovery;
  return true;
}

// ---------------------------------------------------------------- completion

void Advertisements::checkAllRemoteGetDone() {
  ++cur_param_done;
  // Each counted key raises the counter once, after its handler. A key absent from the fetched
  // configuration runs no handler and so does not count toward the total.
  if (cur_param_done < total_param_remote) return;
  gr::log::info(kLog, "remote config done == ");
  // The first two collapsible variants share banner_CB_capping, which replaces the value from the
  // capping_collapse_banner key. With CB1 and CB3 on, CB2 off and a banner_CB_capping of 30, the
  // list gains 1 and 3 and the capping becomes 30.
  if (common::banner_CB1_on_off) {
    common::capping_collapse_banner = common::banner_CB_capping;
    common::list_collap_check.push_back(1);
  }
  if (common::banner_CB2_on_off) {
    common::capping_collapse_banner = common::banner_CB_capping;
    common::list_collap_check.push_back(2);
  }
  // The third variant leaves capping_collapse_banner alone.
  if (common::banner_CB3_on_off) common::list_collap_check.push_back(3);
  // Exactly one banner type is started: adaptive wins over collapsible, and the mediation
  // manager's plain banner is used when both are off. Clearing the collapsible flag keeps later
  // checks from choosing it beside the adaptive one.
  if (common::config_banner_adaptive) {
    common::showCollapsibleBanner = false;
    initAdmod();  // the adaptive banner is the second network's: start it whatever its app-open switch says
  } else if (common::showCollapsibleBanner) {
    initAdmod();
  } else {
    if (Vondra::AdManager* manager = adManager()) manager->InitializeBannerAds();
  }
  // Starts the clock of tickArmingOption3, so the third placement's play time counts from this
  // step and not from launch.
  if (common::ad_inter_3_on_off) start_count_time_3minute = true;
}

gr::Routine Advertisements::initMrecWhenSdkReady() {
  // The manager is looked up on each check because it may register late. The wait has no time
  // limit; until the SDK is ready, no MREC is initialised from here.
  co_await gr::waitUntil([] {
    Vondra::AdManager* manager = Vondra::AdManager::registered();
    return manager && manager->InitSDKMaxDone();
  });
  gr::log::info(kLog, "InitializeMrecAds");
  // Looked up once more, since the pointer found while waiting was not kept.
  if (Vondra::AdManager* manager = Vondra::AdManager::registered()) manager->InitializeMrecAds();
}
