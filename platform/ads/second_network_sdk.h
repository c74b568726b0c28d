#pragma once
// SecondNetworkSdk: the second ad network, used directly (not through mediation) for its
// adaptive and collapsible banners and its app-open ad.
// - Views and ads are objects the game holds; their handlers are public members set before
//   loading. Every handler runs on the main thread, later than the call that caused it.
// - A collapsible banner (extra "collapsible" = "bottom") appears expanded over the game and
//   collapses to a plain banner: opened reports the expansion, closed the collapse.
// - Paid values come in micros of a currency.
// - The run's SDK is in its engine's record (platform::services(engine).secondNetwork()).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_types.h"

namespace platform {

struct SecondAdRequest {
  std::map<std::string, std::string> extras;
  std::vector<std::string> keywords;
};

enum class SecondBannerSize { Standard, AdaptiveFullWidth };
enum class ScreenOrientation { Portrait, Landscape };

class SecondBannerView {
 public:
  virtual ~SecondBannerView();

  std::function<void()> onBannerAdLoaded;
  std::function<void(const std::string& message)> onBannerAdLoadFailed;
  std::function<void()> onAdImpressionRecorded;
  std::function<void()> onAdClicked;
  std::function<void()> onAdFullScreenContentOpened;  // a collapsible banner expanded
  std::function<void()> onAdFullScreenContentClosed;  // ... and collapsed again
  std::function<void(const AdValue& value)> onAdPaid;

  virtual void loadAd(const SecondAdRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  // Removes the view; no handler runs after it.
  virtual void destroy() = 0;
  virtual bool isCollapsible() const = 0;
  virtual bool isExpanded() const = 0;
};

class SecondAppOpenAd {
 public:
  virtual ~SecondAppOpenAd();

  std::function<void()> onAdFullScreenContentOpened;
  std::function<void()> onAdFullScreenContentClosed;
  std::function<void(const std::string& message)> onAdFullScreenContentFailed;
  std::function<void()> onAdImpressionRecorded;
  std::function<void()> onAdClicked;
  std::function<void(const AdValue& value)> onAdPaid;

  virtual bool canShowAd() const = 0;  // loaded, not shown yet, not destroyed
  virtual void show() = 0;
  virtual void destroy() = 0;
};

class SecondNetworkSdk {
 public:
  // The ad, or nullptr with an error text; both empty means the network had no ad.
  using AppOpenLoaded = std::function<void(std::shared_ptr<SecondAppOpenAd> ad, const std::string& error)>;

  virtual ~SecondNetworkSdk();

  virtual void initialize(std::function<void()> onReady) = 0;
  virtual bool initialized() const = 0;
  virtual void setPersonalisedAds(bool personalised) = 0;  // off (the start): non-personalised only
  virtual bool personalisedAds() const = 0;
  virtual std::shared_ptr<SecondBannerView> createBannerView(const std::string& unit, SecondBannerSize size,
                                                             BannerPosition position) = 0;
  virtual void loadAppOpenAd(const std::string& unit, ScreenOrientation orientation, const SecondAdRequest& request,
                             AppOpenLoaded done) = 0;
  // Runs `job` on the main thread (the SDK's main-thread executor).
  virtual void runOnMainThread(std::function<void()> job) = 0;
};

}  // namespace platform
