#pragma once
// LocalMediationSdk: the simulated mediation SDK of desktop runs and tests.
// - Loads answer after the network's latency: filled at the fill rate (code 204 "No Fill"
//   otherwise, -1009 without a network). A load while one is in flight is ignored; a load of a
//   ready unit reports loaded again.
// - A show draws the creative on the overlay and reports displayed and the paid impression;
//   a rewarded video reports its reward when its countdown ends (twice with watch_twice),
//   closes itself half-way with close_early, and fails to display with fail.
// - Banner and MREC views load when created, refresh every banner_refresh seconds while
//   auto-refresh runs, and pay one impression per creative that is on screen.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ads/local_ad_network.h"
#include "platform/ads/mediation_sdk.h"

namespace platform {

class LocalMediationSdk final : public MediationSdk {
 public:
  explicit LocalMediationSdk(LocalAdNetwork& network);
  ~LocalMediationSdk() override;
  LocalMediationSdk(const LocalMediationSdk&) = delete;
  LocalMediationSdk& operator=(const LocalMediationSdk&) = delete;

  void setSdkKey(const std::string& sdkKey) override { sdkKey_ = sdkKey; }
  void initializeSdk(std::function<void(const SdkConfiguration&)> onInitialized) override;
  bool isInitialized() const override { return initialized_; }
  void setPersonalisedAds(bool personalised) override { personalised_ = personalised; }
  bool personalisedAds() const override { return personalised_; }
  void setListener(AdFormat format, AdListener listener) override { listeners_[format] = std::move(listener); }
  void setApplicationForegroundListener(std::function<void()> onForeground) override {
    foreground_ = std::move(onForeground);
  }
  bool networkReachable() const override { return network_.simulation().reachable; }

  void load(AdFormat format, const std::string& unit) override;
  bool isReady(AdFormat format, const std::string& unit) const override;
  void show(AdFormat format, const std::string& unit) override;

  void createView(AdFormat format, const std::string& unit, BannerPosition position) override;
  void setViewExtraParameter(AdFormat format, const std::string& unit, const std::string& key,
                             const std::string& value) override;
  void setViewBackgroundColor(AdFormat format, const std::string& unit, const std::string& hexColor) override;
  void loadView(AdFormat format, const std::string& unit) override;
  void showView(AdFormat format, const std::string& unit) override;
  void hideView(AdFormat format, const std::string& unit) override;
  void destroyView(AdFormat format, const std::string& unit) override;
  void startViewAutoRefresh(AdFormat format, const std::string& unit) override;
  void stopViewAutoRefresh(AdFormat format, const std::string& unit) override;

  void showMediationDebugger() override;

  // -- automation and tests
  const std::string& sdkKey() const { return sdkKey_; }
  void notifyForeground();
  bool isLoading(AdFormat format, const std::string& unit) const;
  int loadRequests(AdFormat format, const std::string& unit) const;  // load() calls that started a load
  bool hasView(AdFormat format, const std::string& unit) const;
  bool viewOnScreen(AdFormat format, const std::string& unit) const;  // shown and holding a creative
  bool viewAutoRefresh(AdFormat format, const std::string& unit) const;
  std::string viewExtra(AdFormat format, const std::string& unit, const std::string& key) const;
  bool clickView(AdFormat format, const std::string& unit);
  std::int64_t lastShowId() const { return lastShowId_; }

 private:
  using Key = std::pair<AdFormat, std::string>;
  struct FullUnit {
    bool loading = false;
    bool ready = false;
    int requests = 0;
    AdInfo info;
  };
  struct ViewUnit {
    int view = 0;
    bool visible = false;
    bool loaded = false;
    bool loading = false;
    bool impressed = false;  // the current creative has paid its impression
    bool autoRefresh = true;
    LocalAdNetwork::TimerId refresh = 0;
    std::map<std::string, std::string> extras;
    std::string background;
    AdInfo info;
  };

  const AdListener* listener(AdFormat format) const;
  AdInfo makeInfo(AdFormat format, const std::string& unit);
  void answerLoad(AdFormat format, const std::string& unit);
  void reportLoadFailed(AdFormat format, const std::string& unit, AdError error);
  void reportDisplayFailed(AdFormat format, const std::string& unit, AdError error, AdInfo info);
  void reportInfo(AdFormat format, AdListener::Info AdListener::*event, const std::string& unit, const AdInfo& info);
  void showFullScreen(AdFormat format, const std::string& unit, AdInfo info);
  void grantReward(const std::string& unit, const AdInfo& info, int times);
  void startViewLoad(const Key& key);
  void answerViewLoad(const Key& key);
  void scheduleRefresh(const Key& key);
  void updateViewScreen(const Key& key);

  LocalAdNetwork& network_;
  std::string sdkKey_;
  bool initialized_ = false;
  bool initializing_ = false;
  std::vector<std::function<void(const SdkConfiguration&)>> initWaiters_;
  std::map<AdFormat, AdListener> listeners_;
  std::function<void()> foreground_;
  std::map<Key, FullUnit> units_;
  std::map<Key, ViewUnit> views_;
  std::int64_t lastShowId_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool personalised_ = false;
};

}  // namespace platform
