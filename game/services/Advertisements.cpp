/*
 * Keeps one published controller for the run and a process-wide table that maps reward codes to
 * the functions granting them. Features fill the table through registerReward, which accepts only
 * codes from the fixed list of kinds. When a reward is due, runRewardHandler takes the code in
 * TYPE_REWARD, runs the matching function and clears the code. The table does not belong to the
 * instance, so registrations survive its destruction and may be made before it exists.
 */
#include "game/services/Advertisements.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/automation/context.h"
#include "engine/core/content_fields.h"
#include "engine/core/log.h"
#include "game/services/Singleton.h"

namespace {

constexpr const char* kLog = "Advertisements";

// A local static is built on first use, so a registration made early in start-up still finds a
// table.
std::map<int, std::function<void()>>& rewardHandlers() {
  static std::map<int, std::function<void()>> handlers;
  return handlers;
}

}  // namespace

// ---------------------------------------------------------------- the single instance

Advertisements* Advertisements::Instance() {
  if (instant) return instant;
  if (gr::Engine* engine = Vondra::detail::lookupEngine()) {
    Advertisements* found = Vondra::detail::findInScene<Advertisements>(engine->scene());
    // An object whose awake has not run yet is not published; the call returns null and a later
    // one searches again.
    if (found && found->awoken()) instant = found;
  }
  return instant;
}

void Advertisements::deserialize(const nlohmann::json& data) {
  gr::ContentFields in(data);
  in.read("is_test", is_test);
  in.finish();
}

void Advertisements::awake() {
  if (instant && instant != this) {
    // A duplicate on the same node as the published instance must not destroy it, or both would
    // go.
    if (&instant->node() != &node()) node().destroy();
    return;
  }
  instant = this;
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void Advertisements::onDestroy() {
  // A duplicate being destroyed leaves the published instance and its automation entry alone.
  if (instant != this) return;
  instant = nullptr;
  if (auto* automation = gr::automation::Context::of(engine())) automation->registry().remove("Advertisements");
}

// ---------------------------------------------------------------- reward kinds

const std::vector<Advertisements::RewardKind>& Advertisements::rewardKinds() {
  // Each row of the included list becomes a code, its field name as text and its handler name. The
  // list is static, so the pointers rewardKind returns stay valid.
  static const std::vector<RewardKind> kinds{
#define REWARD_KIND(code, field, handler) {code, #field, handler},
#include "game/services/Advertisements_reward_kinds.h"
#undef REWARD_KIND
  };
  return kinds;
}

const Advertisements::RewardKind* Advertisements::rewardKind(int code) {
  const auto& kinds = rewardKinds();
  auto it = std::find_if(kinds.begin(), kinds.end(), [code](const RewardKind& k) { return k.code == code; });
  return it == kinds.end() ? nullptr : &*it;
}

bool Advertisements::registerReward(int kind, std::function<void()> onSuccess) {
  if (!rewardKind(kind)) {
    gr::log::error(kLog, "Failed to register reward " + std::to_string(kind) + ": no such reward kind");
    return false;
  }
  // An empty function means "unregister". Stored, it would make hasReward true and throw when
  // called.
  if (!onSuccess) {
    unregisterReward(kind);
    return true;
  }
  rewardHandlers()[kind] = std::move(onSuccess);
  return true;
}

void Advertisements::unregisterReward(int kind) { rewardHandlers().erase(kind); }

bool Advertisements::hasReward(int kind) { return rewardHandlers().count(kind) > 0; }

std::vector<int> Advertisements::registeredRewards() {
  std::vector<int> kinds;
  // The map is ordered by key, so kinds registered as 7 then 2 come back as 2, 7.
  for (const auto& [kind, fn] : rewardHandlers()) kinds.push_back(kind);
  return kinds;
}

void Advertisements::clearRewards() { rewardHandlers().clear(); }

void Advertisements::runRewardHandler() {
  const int kind = TYPE_REWARD;
  if (kind == 0) return;
  const RewardKind* info = rewardKind(kind);
  const std::string name = info ? info->field : std::to_string(kind);
  auto it = rewardHandlers().find(kind);
  if (it == rewardHandlers().end()) {
    gr::log::error(kLog, "Failed to grant reward '" + name + "': " +
                             (info ? std::string(info->handler) + " is not registered" : "no such reward kind"));
  } else {
    // A copy: the handler may register or unregister rewards while it runs.
    const std::function<void()> handler = it->second;
    try {
      handler();
      // Reached only when the handler returns normally; one that throws is logged and not counted.
      ++rewardsGranted_;
    } catch (const std::exception& e) {
      gr::log::error(kLog, "Failed to grant reward '" + name + "': " + e.what());
    }
  }
  // Cleared after success, an exception or a missing handler alike, so a failed grant is not
  // repeated by the next call.
  TYPE_REWARD = 0;
}
