#pragma once
// The automation side of the simulated ad networks.
// - The `ads` command, every field optional:
//     {"cmd":"ads", "fill":0.0-1.0, "load_delay":s, "duration":s,
//      "rewarded":"watch"|"watch_twice"|"close_early"|"fail", "reachable":bool,
//      "auto_close":bool, "close":true, "click":true, "foreground":true,
//      "banner":"collapse"|"expand"|"click"}
//   "duration" sets every full-screen format's duration; "close" presses the close button of
//   the ad on screen (a rewarded video closed before its end forfeits the reward); "click"
//   clicks it; "foreground" reports the app back in the foreground; "banner" acts on the
//   second network's current banner. Settings apply to loads and shows that start later.
//   The answer carries the knobs, "showing" (the full-screen ad or null) and "views" (the
//   banner views on screen).
// - The same knobs as registry members under "Ads." for get/set.
// Both act on the LocalAds of the engine's record and fail with a clear text when there is none.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace gr {
class Engine;
namespace automation {
class Registry;
}
}  // namespace gr

namespace platform {

// Returns an empty text on success, else what was wrong (nothing is changed then).
std::string handleAdsCommand(gr::Engine& engine, const nlohmann::ordered_json& cmd, nlohmann::ordered_json& answer);

void registerAdsAutomation(gr::automation::Registry& registry, gr::Engine& engine);

}  // namespace platform
