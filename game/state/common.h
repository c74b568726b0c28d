#pragma once
// The global game state: every stored key, the in-memory mirror of the player's progress, and the
// tuning values and service switches with their built-in defaults. The one intended process-wide
// global of the game (tests call resetToDefaults()).
// - Progress is written to the preference store by the operation that changes it, one key at a
//   time; there is no save file. Writes that only make sense together (coins spent and what they
//   bought) go in one batch: a kill between them keeps both or neither.
// - Keys are GameKey + suffix ("PelmaquorinSave_Hungry"); the two coin totals are bare keys.
// - A damaged stored text falls back to that key's default; the log names the key. A list is
//   read entry by entry: a damaged entry takes its default and the log names it.
// - Every stored number is range-checked where it is loaded: one outside its table takes the
//   nearest valid value, and the log names the key.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/state/TYPE_ITEM_FLY.h"

namespace gr {
class Prefs;
class PrefsBatch;
}  // namespace gr
namespace platform {
class Services;
}

namespace Ultility {

using IntList = std::vector<int>;
using StringList = std::vector<std::string>;

StringList defaultHatList();

// One entry of the hat list is "<hat>_<count>" (the ad views or steps toward the hat).
// parseHatEntry is false, leaving hat and count as they were, for an entry that is not one.
bool parseHatEntry(const std::string& entry, int& hat, int& count);
std::string hatEntry(int hat, int count);
// The positions of the hats still at a count of 0 or 1 (what a random hat step may raise).
std::vector<size_t> hatsOpenForAStep(const StringList& hats);

// What the gym-start load asks of the scene it runs in (the scene controller provides these).
struct GymStartHooks {
  std::function<void(int upToGirl)> showWalkingGirls;  // girls 0..upToGirl walk the gym
  std::function<void()> refreshLevelLabels;            // the HUD's station level labels
  std::function<void()> showExpBoostEffect;            // the +20 % strength aura on the player
};

class common {
 public:
  common() = delete;

  static inline const std::string GameKey = "Pelmaquorin";

  // Table sizes the stored values are checked against when they are loaded.
  static constexpr int kHatCount = 17;           // entries of the hat list
  static constexpr int kStationLevelCount = 70;  // station levels bought: 1..70 (the price and income tables)
  static constexpr int kTopStationLevel = 71;    // the one free upgrade may pass the bought levels
  static constexpr int kGirlCount = 3;           // current_girl 0..3: 3 once every girl is won

#define COMMON_KEY(name, suffix) static inline const std::string name = GameKey + suffix;
#define COMMON_BARE_KEY(name, text) static inline const std::string name = text;
#define COMMON_FIELD(type, name, def) static type name;
#include "game/state/common_fields.h"
#undef COMMON_FIELD
#undef COMMON_BARE_KEY
#undef COMMON_KEY

  // -- set-up
  static void attachPrefs(gr::Prefs* prefs);  // the store every save goes to (nullptr: none)
  static gr::Prefs* prefs();
  // The services the analytics helpers send to (the start-up attaches the engine's record). Held
  // weakly: once that record closes the helpers send nothing, and a later engine attaches its own.
  static void attachServices(std::weak_ptr<platform::Services> services);
  static std::shared_ptr<platform::Services> services();  // nullptr when none is attached or alive
  static void resetToDefaults();                          // every in-memory field back to its default

  // -- the gym-start load, in its fixed order (the scene controller calls it first thing)
  static void loadAtGymStart(const GymStartHooks& hooks);

  // -- level thresholds: the remote entries when any arrived, else the built-in table, which is
  //    the shipped remote document's curve (stored levels were reached on it). Every reader of
  //    the thresholds goes through rankExpOrDefault(): there is no second curve.
  static const IntList& defaultRankExp();
  static const IntList& rankExpOrDefault();

  // -- saves
  // The stored int under `key` (absent: `absent`), held to lo..hi; a value outside is logged
  // with the key and replaced by the nearest valid one. For loads outside loadAtGymStart.
  static int loadInt(const std::string& key, int absent, int lo, int hi);
  static void Update_Gold_Coin();
  static void addGoldCoin(gr::PrefsBatch& batch);         // the two coin totals, as Update_Gold_Coin saves them
  static void saveTogether(const gr::PrefsBatch& batch);  // one transaction (nowhere without a store)
  static void save_my_daily_task(int index);
  static void save_receive_task(int index);
  static void reset_my_daily_task();
  static void reset_receive_daily_task();
  static void recomputeDailyTaskMoney();  // base × current level, never compounded
  static std::string joinList(const IntList& list);
  static std::string joinList(const StringList& list);

  // -- money texts
  static std::string FormatMoney(float value);
  static std::string FormatMoneyK(float value);
  static std::string FormatMoneyKVN(float value);

  // -- analytics helpers (straight to the analytics service)
  static void fireBaseLogEventBossSlap(int lvl_boss, int lvl_user);
  static void fireBaseLogEventBossPunch(int lvl_boss, int lvl_user);
  static void fireBaseLogEventTrainingUpgrade(int lvl_upgrade, int lvl_user, const std::string& zone, int timeplayed);
  static void fireBaseLogEventModeSwim(const std::string& action);
  static void fireBaseLogEventModeBaseball(const std::string& action);
  static void fireBaseLogEventModeMinigame(const std::string& action);
  static void fireBaseLogEventModeDate(const std::string& action);
  static void LogFirebaseEventLevel(const std::string& event_name);
  static void fireBaseLogEvent(const std::string& even, const std::string& item);
};

}  // namespace Ultility
