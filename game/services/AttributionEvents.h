#pragma once
// The in-app events of the attribution service, sent with an empty value map by the ad policy
// and the mediation manager. Use the names, never the texts, so a typo cannot compile.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gr {
class Engine;
}

namespace AttributionEvents {

inline constexpr const char* af_inters_ad_call_show = "af_inters_ad_call_show";
inline constexpr const char* af_inters_ad_available = "af_inters_ad_available";
inline constexpr const char* af_inters_ad_loaded = "af_inters_ad_loaded";
inline constexpr const char* af_inters_ad_load_failed = "af_inters_ad_load_failed";
inline constexpr const char* af_inters_ad_displayed = "af_inters_ad_displayed";
inline constexpr const char* af_rewarded_ad_call_show = "af_rewarded_ad_call_show";
inline constexpr const char* af_rewarded_ad_available = "af_rewarded_ad_available";
inline constexpr const char* af_rewarded_ad_rewarded = "af_rewarded_ad_rewarded";
inline constexpr const char* af_rewarded_ad_loaded = "af_rewarded_ad_loaded";
inline constexpr const char* af_rewarded_ad_load_failed = "af_rewarded_ad_load_failed";
inline constexpr const char* af_rewarded_ad_displayed = "af_rewarded_ad_displayed";

// Sends one event to the attribution service (text values, in the order given).
// To the attribution service of the engine's run (dropped when it has none).
void sendEvent(gr::Engine& engine, std::string_view name,
               const std::vector<std::pair<std::string, std::string>>& values = {});

}  // namespace AttributionEvents
