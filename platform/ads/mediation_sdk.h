#pragma once
// MediationSdk: the ad mediation SDK as the game's mediation manager drives it: one SDK key,
// then per format a unit id that loads, reports, shows and pays.
// - Every report arrives on the main thread, later than the call that caused it (never from
//   inside a call), in the order the network produced them. A port whose SDK reports on
//   another thread posts the reports to the engine's job queue.
// - Full-screen formats (interstitial, rewarded, app-open): load, then isReady, then show;
//   a show consumes the loaded ad, so the game loads the next one after it hides.
// - Banner and MREC views are created once per unit, load by themselves at creation and
//   refresh on their own while auto-refresh runs; show/hide only change visibility.
// - The run's SDK is in its engine's record (platform::services(engine).mediation()).
#include <functional>
#include <map>
#include <string>

#include "platform/ads/ad_types.h"

namespace platform {

// One listener per format; unset members are simply not called.
struct AdListener {
  using Info = std::function<void(const std::string& unit, const AdInfo& info)>;
  Info onLoaded;
  std::function<void(const std::string& unit, const AdError& error)> onLoadFailed;
  Info onDisplayed;
  std::function<void(const std::string& unit, const AdError& error, const AdInfo& info)> onDisplayFailed;
  Info onClicked;
  Info onHidden;
  Info onRevenuePaid;
  // Rewarded only: the network says the reward is earned (before the ad hides; networks may
  // say it more than once for one show).
  std::function<void(const std::string& unit, const AdReward& reward, const AdInfo& info)> onRewardReceived;
  // Banner and MREC: the view expanded to full screen / came back.
  Info onExpanded;
  Info onCollapsed;
};

struct SdkConfiguration {
  bool initialized = false;
  std::string countryCode;
};

class MediationSdk {
 public:
  virtual ~MediationSdk();

  // -- start-up
  virtual void setSdkKey(const std::string& sdkKey) = 0;
  // Starts the SDK; onInitialized comes later (a call after start-up is answered at once, later).
  virtual void initializeSdk(std::function<void(const SdkConfiguration&)> onInitialized) = 0;
  virtual bool isInitialized() const = 0;
  // Whether the player agreed to ads chosen from their data; off (the start) asks every network
  // for non-personalised ads only.
  virtual void setPersonalisedAds(bool personalised) = 0;
  virtual bool personalisedAds() const = 0;
  virtual void setListener(AdFormat format, AdListener listener) = 0;
  // The app came back to the foreground (the SDK's app-state notifier).
  virtual void setApplicationForegroundListener(std::function<void()> onForeground) = 0;
  // The device's network reachability (what the game checks before showing).
  virtual bool networkReachable() const = 0;

  // -- full-screen ads (format: Interstitial, Rewarded or AppOpen)
  virtual void load(AdFormat format, const std::string& unit) = 0;
  virtual bool isReady(AdFormat format, const std::string& unit) const = 0;
  virtual void show(AdFormat format, const std::string& unit) = 0;

  // -- banner and MREC views (format: Banner or MRec)
  virtual void createView(AdFormat format, const std::string& unit, BannerPosition position) = 0;
  virtual void setViewExtraParameter(AdFormat format, const std::string& unit, const std::string& key,
                                     const std::string& value) = 0;
  virtual void setViewBackgroundColor(AdFormat format, const std::string& unit, const std::string& hexColor) = 0;
  virtual void loadView(AdFormat format, const std::string& unit) = 0;
  virtual void showView(AdFormat format, const std::string& unit) = 0;
  virtual void hideView(AdFormat format, const std::string& unit) = 0;
  virtual void destroyView(AdFormat format, const std::string& unit) = 0;
  virtual void startViewAutoRefresh(AdFormat format, const std::string& unit) = 0;
  virtual void stopViewAutoRefresh(AdFormat format, const std::string& unit) = 0;

  // -- debugging
  virtual void showMediationDebugger() = 0;
};

}  // namespace platform
