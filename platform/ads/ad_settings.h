#pragma once
// AdSettings: the ad set-up of a run, read from content/ads/settings.json (or the file the
// command line names): the mediation SDK key and unit ids, the second network's unit ids, and
// how the simulated networks behave (fill rate, latency, durations, outcomes, revenue).
// - A missing or malformed file, or a field of the wrong type, is logged with the file and the
//   field and leaves that field's built-in default; the SDK key and unit ids have no
//   built-in values, so a run without the file simply has no ad units.
// - Unit ids that do not look like the network's (16 hexadecimal digits for the mediation
//   units, 86 characters for its SDK key) are kept but warned about.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_types.h"

namespace platform {

enum class RewardedOutcome { Watch, WatchTwice, CloseEarly, Fail };
const char* toString(RewardedOutcome outcome);  // "watch", "watch_twice", "close_early", "fail"
std::optional<RewardedOutcome> rewardedOutcomeFromString(std::string_view text);

struct MediationSettings {
  std::string sdkKey;
  std::string bannerUnit;
  std::string mrecUnit;
  std::string interstitialUnit;
  std::string rewardedUnit;
  std::vector<std::string> appOpenUnits;
  // Placement names reported with each format's impressions.
  std::string bannerPlacement = "banner";
  std::string mrecPlacement = "mrec";
  std::string interstitialPlacement = "interstitial";
  std::string rewardedPlacement = "rewarded";
  std::string appOpenPlacement = "app_open";
};

struct SecondNetworkSettings {
  std::string collapsibleBannerUnit;
  std::string adaptiveBannerUnit;
  std::string appOpenUnit;
  // Used instead of the two above while the game's test switch is on.
  std::string testCollapsibleBannerUnit;
  std::string testAppOpenUnit;
};

// One synthesized creative: a gradient with a title.
struct AdCreative {
  std::string title;
  std::string topColor = "#FF8A00";
  std::string bottomColor = "#C2185B";
};

struct AdSimulationSettings {
  double fill = 1.0;                  // share of loads that get an ad (0..1)
  double loadDelay = 1.0;             // seconds from a load to its answer
  double initDelay = 0.5;             // seconds from start-up to "initialised"
  double interstitialDuration = 5.0;  // seconds a full-screen ad runs before it can close
  double rewardedDuration = 15.0;
  double appOpenDuration = 4.0;
  RewardedOutcome rewarded = RewardedOutcome::Watch;
  bool autoClose = true;        // a finished full-screen ad closes by itself
  bool reachable = true;        // the device has a network
  double bannerRefresh = 30.0;  // seconds between banner/MREC refreshes
  double collapseAfter = 8.0;   // an expanded collapsible banner collapses by itself
  std::string currency = "USD";
  // Revenue per impression, in `currency`.
  double bannerRevenue = 0.0004;
  double mrecRevenue = 0.0011;
  double interstitialRevenue = 0.012;
  double rewardedRevenue = 0.021;
  double appOpenRevenue = 0.008;
  double secondBannerRevenue = 0.0005;
  double secondAppOpenRevenue = 0.007;
  std::vector<std::string> networks{"LocalBidding"};  // ad sources that fill requests
  std::vector<AdCreative> creatives;
  std::uint64_t seed = 7;

  double durationOf(AdFormat format) const;
  double revenueOf(AdFormat format) const;
};

struct AdSettings {
  static constexpr const char* kContentPath = "ads/settings.json";

  MediationSettings mediation;
  SecondNetworkSettings secondNetwork;
  AdSimulationSettings simulation;
  std::string source;  // the file read, for log lines

  const std::string& unitOf(AdFormat format) const;  // the mediation unit (first app-open unit)
  const std::string& placementOf(AdFormat format) const;
};

// Reads `path`; false when the file is missing or malformed (then `out` keeps its defaults).
// Field errors are logged and skipped; the rest of the file still applies.
bool loadAdSettings(const std::string& path, AdSettings& out);
// Reads a JSON text the same way (`source` names it in log lines).
bool parseAdSettings(std::string_view json, const std::string& source, AdSettings& out);

// (The settings file of a run is platform::adSettingsFile(engine), in platform/services.h.)

}  // namespace platform
