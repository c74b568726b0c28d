// The analytics helpers of common: each sends one event straight to the analytics service of the
// attached services (not through the FireBaseManager wrapper). Whole-number parameters go as
// 64-bit integers.
#include <cstdint>

#include "game/state/common.h"
#include "platform/services.h"

namespace Ultility {
namespace {

void send(std::string_view name, platform::EventParams params = {}) {
  if (std::shared_ptr<platform::Services> services = common::services()) services->send(name, std::move(params));
}

}  // namespace

void common::fireBaseLogEventBossSlap(int lvl_boss, int lvl_user) {
  send("boss_slap_start", {{"boss_slap_level", std::int64_t{lvl_boss}}, {"user_level", std::int64_t{lvl_user}}});
}

void common::fireBaseLogEventBossPunch(int lvl_boss, int lvl_user) {
  send("boss_punch_start", {{"boss_punch_level", std::int64_t{lvl_boss}}, {"user_level", std::int64_t{lvl_user}}});
}

void common::fireBaseLogEventTrainingUpgrade(int lvl_upgrade, int lvl_user, const std::string& zone, int timeplayed) {
  send("training_upgrade", {{"upgrade_level", std::int64_t{lvl_upgrade}},
                            {"user_level", std::int64_t{lvl_user}},
                            {"zone", zone},
                            {"training_level", zone + "_lv" + std::to_string(lvl_upgrade)},
                            {"timeplayed", std::int64_t{timeplayed}}});
}

void common::fireBaseLogEventModeSwim(const std::string& action) { send("mode_swim", {{"swim_option", action}}); }

void common::fireBaseLogEventModeBaseball(const std::string&) { send("mode_baseball_result"); }

void common::fireBaseLogEventModeMinigame(const std::string&) { send("mode_minigame_jump"); }

void common::fireBaseLogEventModeDate(const std::string& action) { send("mode_date", {{"date_option", action}}); }

// Kept for callers; they send nothing.
void common::LogFirebaseEventLevel(const std::string&) {}
void common::fireBaseLogEvent(const std::string&, const std::string&) {}

}  // namespace Ultility
