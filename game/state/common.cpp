#include "game/state/common.h"

#include <algorithm>
#include <charconv>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/state/counters.h"

namespace Ultility {

StringList defaultHatList() {
  StringList hats;
  for (int i = 0; i < common::kHatCount; ++i) hats.push_back(std::to_string(i) + "_0");
  return hats;
}

bool parseHatEntry(const std::string& entry, int& hat, int& count) {
  const size_t sep = entry.find('_');
  if (sep == std::string::npos) return false;
  const char* b = entry.data();
  int h = 0, c = 0;
  const auto hr = std::from_chars(b, b + sep, h);
  const auto cr = std::from_chars(b + sep + 1, b + entry.size(), c);
  if (hr.ec != std::errc{} || hr.ptr != b + sep || cr.ec != std::errc{} || cr.ptr != b + entry.size()) return false;
  hat = h;
  count = c;
  return true;
}

std::string hatEntry(int hat, int count) { return std::to_string(hat) + "_" + std::to_string(count); }

std::vector<size_t> hatsOpenForAStep(const StringList& hats) {
  std::vector<size_t> open;
  for (size_t i = 0; i < hats.size(); ++i) {
    int hat = 0, count = 0;
    if (parseHatEntry(hats[i], hat, count) && (count == 0 || count == 1)) open.push_back(i);
  }
  return open;
}

#define COMMON_KEY(name, suffix)
#define COMMON_BARE_KEY(name, text)
#define COMMON_FIELD(type, name, def) type common::name = def;
#include "game/state/common_fields.h"
#undef COMMON_FIELD
#undef COMMON_BARE_KEY
#undef COMMON_KEY

namespace {

gr::Prefs* gPrefs = nullptr;
std::weak_ptr<platform::Services> gServices;

// Writes go nowhere without a store (a unit test of pure logic); reads give the default.
int readInt(const std::string& key, int absent) { return gPrefs ? gPrefs->getInt(key, absent) : absent; }
std::string readString(const std::string& key, const std::string& absent) {
  return gPrefs ? gPrefs->getString(key, absent) : absent;
}
void writeInt(const std::string& key, int value) {
  if (gPrefs) gPrefs->setInt(key, value);
}

void replaced(const std::string& key, const std::string& stored, const std::string& with) {
  gr::log::warning("state",
                   "Failed to read '" + key + "': stored text '" + stored + "' is damaged; using '" + with + "'");
}

bool parseInt(std::string_view text, int& out) {
  const auto* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc{} && ptr == end;
}

std::vector<std::string_view> split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(sep, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

std::string entryName(const std::string& key, size_t i) { return "'" + key + "' entry " + std::to_string(i); }

// A can-use list: seven 0/1 flags written by position into the existing slots. Each entry is
// read on its own: a damaged one keeps its default, the others are kept.
void loadCanUse(const std::string& key, IntList& list) {
  const IntList defaults{1, 0, 0, 0, 0, 0, 0};
  const std::string stored = readString(key, common::joinList(defaults));
  IntList parsed = defaults;
  const auto parts = split(stored, ',');
  for (size_t i = 0; i < parts.size(); ++i) {
    int flag = 0;
    if (i >= defaults.size()) {
      gr::log::warning("state", "Failed to read " + entryName(key, i) + ": the list has " +
                                    std::to_string(defaults.size()) + " slots; '" + std::string(parts[i]) +
                                    "' is left out");
    } else if (parseInt(parts[i], flag) && (flag == 0 || flag == 1)) {
      parsed[i] = flag;
    } else {
      gr::log::warning("state", "Failed to read " + entryName(key, i) + ": '" + std::string(parts[i]) +
                                    "' is not 0 or 1; using " + std::to_string(defaults[i]));
    }
  }
  list = parsed;
}

// The hat list: "index_count" entries, entry i for hat i. Each entry is read on its own: a
// damaged one (or one missing from a short list) is that hat at count 0, the others are kept.
void loadHats(const std::string& key) {
  const StringList defaults = defaultHatList();
  const std::string stored = readString(key, common::joinList(defaults));
  StringList hats = defaults;
  const auto parts = split(stored, ',');
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string entry(parts[i]);
    if (i >= defaults.size()) {
      gr::log::warning("state", "Failed to read " + entryName(key, i) + ": there are " +
                                    std::to_string(defaults.size()) + " hats; '" + entry + "' is left out");
      continue;
    }
    const auto fields = split(entry, '_');
    int index = -1, count = -1;
    if (fields.size() == 2 && parseInt(fields[0], index) && parseInt(fields[1], count) &&
        index == static_cast<int>(i) && count >= 0) {
      hats[i] = entry;
    } else {
      gr::log::warning("state", "Failed to read " + entryName(key, i) + ": '" + entry + "' is not '" +
                                    std::to_string(i) + "_<count>'; using '" + defaults[i] + "'");
    }
  }
  if (parts.size() < defaults.size() && !stored.empty())
    gr::log::warning("state", "Failed to read '" + key + "': " + std::to_string(parts.size()) + " of " +
                                  std::to_string(defaults.size()) + " hats stored; the rest start at count 0");
  common::list_my_hat = hats;
}

// Seconds trained at a station since its upgrade: far below the int's limit, so the float the
// clock adds to is still an int when it is stored again (2^31 itself is not).
constexpr int kMaxTrainedSeconds = 1'000'000'000;

// A stored number outside its range takes the nearest valid value; the log names the key.
int readIntIn(const std::string& key, int absent, int lo, int hi) {
  const int stored = readInt(key, absent);
  const int value = std::clamp(stored, lo, hi);
  if (value != stored)
    gr::log::warning("state", "Failed to read '" + key + "': stored " + std::to_string(stored) + " is outside " +
                                  std::to_string(lo) + ".." + std::to_string(hi) + "; using " + std::to_string(value));
  return value;
}

float loadFloatText(const std::string& key, const std::string& absent) {
  const std::string stored = readString(key, absent);
  float value = 0.0f;
  const auto* end = stored.data() + stored.size();
  auto [ptr, ec] = std::from_chars(stored.data(), end, value);
  if (ec != std::errc{} || ptr != end || !(value == value)) {
    replaced(key, stored, absent);
    return std::stof(absent);
  }
  return value;
}

}  // namespace

std::string common::joinList(const IntList& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + std::to_string(list[i]);
  return out;
}

std::string common::joinList(const StringList& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + list[i];
  return out;
}

// Strength points needed to leave each level (entry 0 unused: levels start at 1).
// T[L] = 40 * L^2.8 rounded to tens, with T[1] = 40. Paced with the default station tables
// (a loop pays L(L+1)/2 points at station level L, upgrades bought as soon as affordable, a
// tapped 1.5 s loop, 70 % of the time training): level 2 after about a minute, level 10 after
// about 26 minutes, the last body model (level 18) after about 73 minutes, and a long tail to
// level 40 for players who stay. Past the last entry the level simply stops rising.
const IntList& common::defaultRankExp() {
  static const IntList table{0,      40,     280,    870,    1940,   3620,   6040,   9300,   13510,   18790,
                             25240,  32960,  42050,  52610,  64750,  78540,  94100,  111510, 130860,  152250,
                             175770, 201500, 229530, 259950, 292850, 328320, 366430, 407270, 450920,  497480,
                             547020, 599620, 655360, 714330, 776610, 842270, 911400, 984070, 1060360, 1140360};
  return table;
}

const IntList& common::rankExpOrDefault() { return rank_exp_player.empty() ? defaultRankExp() : rank_exp_player; }

void common::attachPrefs(gr::Prefs* prefs) { gPrefs = prefs; }
gr::Prefs* common::prefs() { return gPrefs; }
void common::attachServices(std::weak_ptr<platform::Services> services) { gServices = std::move(services); }
std::shared_ptr<platform::Services> common::services() { return gServices.lock(); }

void common::resetToDefaults() {
#define COMMON_KEY(name, suffix)
#define COMMON_BARE_KEY(name, text)
#define COMMON_FIELD(type, name, def) name = def;
#include "game/state/common_fields.h"
#undef COMMON_FIELD
#undef COMMON_BARE_KEY
#undef COMMON_KEY
}

int common::loadInt(const std::string& key, int absent, int lo, int hi) { return readIntIn(key, absent, lo, hi); }

// Every value is range-checked as it is read: a damaged save must not reach a table lookup.
void common::loadAtGymStart(const GymStartHooks& hooks) {
  // 1. daily task progress, then rewards taken
  for (int i = 0; i < 7; ++i) my_daily_task[i] = readIntIn(DAILY_TASK_PROCESS + std::to_string(i), 0, 0, kIntMax);
  for (int i = 0; i < 7; ++i) receive_daily_task[i] = readIntIn(DAILY_TASK_RECEIVE + std::to_string(i), 0, 0, kIntMax);
  // 2-3. hats; the festive gift counts as received whenever its key exists, even as 0
  loadHats(Save_Lis_My_Hat);
  current_hat = readIntIn(Save_Current_Hat, 6, 0, kHatCount - 1);
  is_receive_gift_noel = readInt(Save_Is_Receive_Noel, -1) != -1;
  // 4. coins
  TotalCoin = readIntIn(Total_Coin, 0, 0, kIntMax);
  TotalCoinFullGame = readIntIn(Total_Coin_Full_Game, 0, 0, kIntMax);
  // 5. needs
  const int hungryFull = truncToInt(config_time_hungry), toiletFull = truncToInt(config_time_toilet);
  save_hungry = static_cast<float>(readIntIn(Save_Hungry, hungryFull, 0, std::max(hungryFull, 0)));
  save_toilet = static_cast<float>(readIntIn(Save_Toilet, toiletFull, 0, std::max(toiletFull, 0)));
  // 6. strength and level, then the coin targets that follow the level
  save_current_exp = static_cast<float>(readIntIn(Save_EXP, 0, 0, kIntMax));
  // Levels run from 1 to one past the last threshold (where the level stops rising).
  const int topLevel = std::max(1, clampToInt(static_cast<long long>(rankExpOrDefault().size())));
  save_current_level = readIntIn(Save_Level, 1, 1, topLevel);
  recomputeDailyTaskMoney();
  // 7. counters
  save_number_weapon_buy = readIntIn(Number_Weapon_Buy, 0, 0, kIntMax);
  save_number_eat_food = readIntIn(Number_Eat_Food, 0, 0, kIntMax);
  save_number_goto_toilet = readIntIn(Number_Goto_Toilet, 0, 0, kIntMax);
  // 8. station levels; the tutorial always starts the lifting station at level 1
  save_level_Lift = readIntIn(Save_Lvl_Lift, 1, 1, kTopStationLevel);
  save_level_Swat = readIntIn(Save_Lvl_Swat, 1, 1, kTopStationLevel);
  save_level_Run = readIntIn(Save_Lvl_Run, 1, 1, kTopStationLevel);
  save_level_Boxing = readIntIn(Save_Lvl_Boxing, 1, 1, kTopStationLevel);
  if (isTutorial) {
    save_level_Lift = 1;
    writeInt(Save_Lvl_Lift, 1);
  }
  // 9. girls, bonus health, spins
  current_girl = readIntIn(Save_Current_Girl, 0, 0, kGirlCount);
  save_other_my_hp = readIntIn(Save_My_Heath_Other, 0, 0, kIntMax);
  num_turn_daily = readIntIn(Save_Turn_Daily, 0, 0, kIntMax);
  if (hooks.showWalkingGirls) hooks.showWalkingGirls(current_girl);
  // 10. ladders
  save_enemy_slap = readIntIn(Save_Enemy_Slap, 1, 1, kIntMax);
  save_enemy_boxing = readIntIn(Save_Enemy_Boxing, 1, 1, kIntMax);
  // 11. equipment owned
  loadCanUse(Save_List_Item_Box_Can_Use, item_box_can_use);
  loadCanUse(Save_List_Item_Run_Can_Use, item_run_can_use);
  loadCanUse(Save_List_Item_Lift_Can_Use, item_lift_can_use);
  // 12. HUD level labels
  if (hooks.refreshLevelLabels) hooks.refreshLevelLabels();
  // 13. one-time guides, training seconds since each upgrade
  isTutorialUpdateNotEnough = readIntIn(Show_tutorial_Update_Item_Not_Enough_Money, 0, 0, 1);
  isTutorialFirstEating = readIntIn(Show_tutorial_First_Hungry, 0, 0, 1);
  isTutorialFirstToilet = readIntIn(Show_tutorial_First_Toilet, 0, 0, 1);
  time_upgrade_boxing = static_cast<float>(readIntIn(Show_Time_Upgrade_Boxing, 0, 0, kMaxTrainedSeconds));
  time_upgrade_run = static_cast<float>(readIntIn(Show_Time_Upgrade_Run, 0, 0, kMaxTrainedSeconds));
  time_upgrade_lift = static_cast<float>(readIntIn(Show_Time_Upgrade_Lift, 0, 0, kMaxTrainedSeconds));
  time_upgrade_swat = static_cast<float>(readIntIn(Show_Time_Upgrade_Swat, 0, 0, kMaxTrainedSeconds));
  // 14. the crowd-merge notice is counted until it has been shown once
  if (readInt(SHOW_NOTICE_THREE_PERSON, 0) == 0) isCountTimeThreePersonTraining = true;
  // 15. the +20 % strength boost left over from the last session, at most one full boost
  count_time_20_exp = loadFloatText(SAVE_TIME_20_PERCENT_EXP, "0");
  const float fullBoost = std::max(audio_mob_time_more_exp, 0.0f);
  if (!(count_time_20_exp >= 0.0f && count_time_20_exp <= fullBoost)) {
    const float kept = std::clamp(count_time_20_exp, 0.0f, fullBoost);
    gr::log::warning("state", "Failed to read '" + SAVE_TIME_20_PERCENT_EXP + "': stored " +
                                  std::to_string(count_time_20_exp) + " s is outside 0.." + std::to_string(fullBoost) +
                                  " s; using " + std::to_string(kept));
    count_time_20_exp = kept;
  }
  if (count_time_20_exp > 0.0f) {
    up_20_percent_exp = true;
    if (hooks.showExpBoostEffect) hooks.showExpBoostEffect();
  }
}

void common::Update_Gold_Coin() {
  writeInt(Total_Coin, TotalCoin);
  writeInt(Total_Coin_Full_Game, TotalCoinFullGame);
}

void common::addGoldCoin(gr::PrefsBatch& batch) {
  batch.setInt(Total_Coin, TotalCoin);
  batch.setInt(Total_Coin_Full_Game, TotalCoinFullGame);
}

void common::saveTogether(const gr::PrefsBatch& batch) {
  if (gPrefs) gPrefs->apply(batch);
}

void common::save_my_daily_task(int index) {
  if (index < 0 || index >= static_cast<int>(my_daily_task.size())) return;
  ++my_daily_task[index];
  writeInt(DAILY_TASK_PROCESS + std::to_string(index), my_daily_task[index]);
}

void common::save_receive_task(int index) {
  if (index < 0 || index >= static_cast<int>(receive_daily_task.size())) return;
  ++receive_daily_task[index];
  writeInt(DAILY_TASK_RECEIVE + std::to_string(index), receive_daily_task[index]);
}

void common::reset_my_daily_task() {
  for (size_t i = 0; i < my_daily_task.size(); ++i) {
    my_daily_task[i] = 0;
    writeInt(DAILY_TASK_PROCESS + std::to_string(i), 0);
  }
}

void common::reset_receive_daily_task() {
  for (size_t i = 0; i < receive_daily_task.size(); ++i) {
    receive_daily_task[i] = 0;
    writeInt(DAILY_TASK_RECEIVE + std::to_string(i), 0);
  }
}

void common::recomputeDailyTaskMoney() {
  money_target_daily_task.resize(money_target_daily_task_base.size());
  for (size_t i = 0; i < money_target_daily_task_base.size(); ++i)
    money_target_daily_task[i] = mulClamped(money_target_daily_task_base[i], save_current_level);
}

}  // namespace Ultility
