#pragma once
// LocalSecondNetwork: the simulated second ad network.
// - Banner views load after the latency at the fill rate; a loaded view appears at once
//   (unless hidden), records its impression and pays. A collapsible view appears expanded,
//   reports opened, and collapses (closed) on its collapse button or by itself after
//   collapse_after seconds when ads close by themselves.
// - App-open ads load the same way and show full screen on the overlay.
// - Handlers of a destroyed view or ad never run; the views and ads stay safe to hold after
//   the network is gone (their calls then do nothing).
#include <memory>
#include <string>

#include "platform/ads/local_ad_network.h"
#include "platform/ads/second_network_sdk.h"

namespace platform {

class LocalSecondBannerView;

class LocalSecondNetwork final : public SecondNetworkSdk {
 public:
  explicit LocalSecondNetwork(LocalAdNetwork& network);
  ~LocalSecondNetwork() override;
  LocalSecondNetwork(const LocalSecondNetwork&) = delete;
  LocalSecondNetwork& operator=(const LocalSecondNetwork&) = delete;

  void initialize(std::function<void()> onReady) override;
  bool initialized() const override { return initialized_; }
  void setPersonalisedAds(bool personalised) override { personalised_ = personalised; }
  bool personalisedAds() const override { return personalised_; }
  std::shared_ptr<SecondBannerView> createBannerView(const std::string& unit, SecondBannerSize size,
                                                     BannerPosition position) override;
  void loadAppOpenAd(const std::string& unit, ScreenOrientation orientation, const SecondAdRequest& request,
                     AppOpenLoaded done) override;
  void runOnMainThread(std::function<void()> job) override;

  // -- automation and tests
  // The banner view created last, while it lives (collapse/expand and click from automation).
  std::shared_ptr<LocalSecondBannerView> currentBanner() const { return lastBanner_.lock(); }
  int appOpenRequests() const { return appOpenRequests_; }
  int bannerRequests() const { return bannerRequests_; }
  void countBannerRequest() { ++bannerRequests_; }
  LocalAdNetwork& network() const { return network_; }
  std::weak_ptr<bool> alive() const { return alive_; }

 private:
  LocalAdNetwork& network_;
  bool initialized_ = false;
  bool personalised_ = false;
  bool initializing_ = false;
  std::vector<std::function<void()>> readyWaiters_;
  std::weak_ptr<LocalSecondBannerView> lastBanner_;
  int appOpenRequests_ = 0;
  int bannerRequests_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class LocalSecondBannerView final : public SecondBannerView,
                                    public std::enable_shared_from_this<LocalSecondBannerView> {
 public:
  LocalSecondBannerView(LocalSecondNetwork& owner, std::string unit, SecondBannerSize size, BannerPosition position);
  ~LocalSecondBannerView() override;

  void loadAd(const SecondAdRequest& request) override;
  void show() override;
  void hide() override;
  void destroy() override;
  bool isCollapsible() const override { return collapsible_; }
  bool isExpanded() const override { return expanded_; }

  // -- automation and tests
  const std::string& unit() const { return unit_; }
  SecondBannerSize size() const { return size_; }
  const SecondAdRequest& lastRequest() const { return request_; }
  bool loaded() const { return loaded_; }
  bool destroyed() const { return destroyed_; }
  bool onScreen() const { return loaded_ && !hidden_ && !destroyed_; }
  bool collapse();  // the collapse button
  bool expand();
  bool click();

 private:
  bool live() const { return !destroyed_ && !ownerAlive_.expired(); }
  void answerLoad();
  void post(std::function<void()> fn);
  void after(double seconds, std::function<void()> fn);

  LocalSecondNetwork* owner_;
  std::weak_ptr<bool> ownerAlive_;
  std::string unit_;
  SecondBannerSize size_;
  BannerPosition position_;
  SecondAdRequest request_;
  int view_ = 0;
  bool loading_ = false;
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
  bool collapsible_ = false;
  bool expanded_ = false;
  std::uint64_t loadSerial_ = 0;
};

class LocalSecondAppOpenAd final : public SecondAppOpenAd, public std::enable_shared_from_this<LocalSecondAppOpenAd> {
 public:
  LocalSecondAppOpenAd(LocalSecondNetwork& owner, std::string unit);

  bool canShowAd() const override { return !shown_ && !destroyed_ && !ownerAlive_.expired(); }
  void show() override;
  void destroy() override { destroyed_ = true; }

  bool shown() const { return shown_; }

 private:
  bool live() const { return !destroyed_ && !ownerAlive_.expired(); }
  void post(std::function<void()> fn);

  LocalSecondNetwork* owner_;
  std::weak_ptr<bool> ownerAlive_;
  std::string unit_;
  bool shown_ = false;
  bool destroyed_ = false;
};

}  // namespace platform
