#pragma once
// What the ad SDKs hand to the game: the formats, the impression data of an ad, errors, rewards.
// - AdInfo is what a paid impression reports: revenue per impression in `currency`, the network
//   that filled the request (`networkName`) and the unit it was shown on.
// - showId numbers every full-screen show; all reports of one show carry the same id, so a
//   caller can tell a repeated report (a network granting twice) from a new show.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class AdFormat { Banner, MRec, Interstitial, Rewarded, AppOpen };
const char* toString(AdFormat format);  // "BANNER", "MREC", "INTER", "REWARDED", "APPOPEN"
std::optional<AdFormat> adFormatFromString(std::string_view text);

enum class BannerPosition { TopCenter, BottomCenter, Centered };

struct AdInfo {
  std::string adUnitIdentifier;
  AdFormat format = AdFormat::Banner;
  std::string networkName;  // the ad source that filled the request
  std::string placement;    // the unit's placement name (settings)
  std::string creativeIdentifier;
  double revenue = 0.0;  // per impression, in `currency`
  std::string currency = "USD";
  std::int64_t showId = 0;  // 0: not a full-screen show
};

struct AdError {
  // The codes the simulated networks use (real SDKs have many more).
  static constexpr int kNoFill = 204;
  static constexpr int kNoNetwork = -1009;
  static constexpr int kNotReady = -24;
  static constexpr int kDisplayFailed = -23;
  static constexpr int kNotInitialized = -5601;
  static constexpr int kInvalidUnit = -5603;

  int code = 0;
  std::string message;
};

struct AdReward {
  std::string label = "coins";
  int amount = 1;
};

// The second network reports paid values in micros of `currencyCode`.
struct AdValue {
  std::int64_t valueMicros = 0;
  std::string currencyCode = "USD";
};

}  // namespace platform
