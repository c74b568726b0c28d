#pragma once
// Services: the outside services of one engine's run, owned together by that engine. Whoever
// builds the record makes the choice once: the app from its options (the local stand-ins and the
// simulated ad networks), a test for itself (only what it needs; an empty record is a run with
// no outside services, which the game goes on without).
//
//   platform::Services& s = platform::services(engine);
//   auto& ads = s.setAds(std::make_unique<platform::LocalAds>(engine, settings));
//   if (platform::ConsentService* consent = platform::services(engine()).consent()) ...
//
// - services(engine) is the engine's record; an engine without one gets an empty one on first
//   use. Nothing is process-global: two engines in one process each see only their own.
// - Getters return nullptr when the run has no such service.
// - A setter takes ownership of the service (never null), destroys the one it replaces and
//   returns the new one; set...(nullptr) empties the slot. LocalAds fills both ad SDK slots,
//   LocalAudioAds both audio-ad slots.
// - The record closes its services in a fixed order: analytics first (it commits the last
//   events and stops its uploader), then the link opener, review, consent, purchases, audio
//   ads, ads, messaging, remote configuration. The engine closes the record after the scene's teardown.
// - Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/service_record.h"
#include "platform/analytics/analytics_event.h"

namespace gr {
class Engine;
}

namespace platform {

class RemoteConfigService;
class AnalyticsService;
class MessagingService;
class MediationSdk;
class SecondNetworkSdk;
class AudioAdPlugin;
class IconAdSdk;
class ConsentService;
class ReviewService;
class UrlOpener;
class PurchaseService;
class LocalAds;
class LocalAudioAds;

class Services final : public gr::ServiceRecord {
 public:
  Services();
  ~Services() override;

  // -- what the game talks to
  RemoteConfigService* remoteConfig() const { return remoteConfig_.get(); }
  AnalyticsService* analytics() const { return analytics_.get(); }
  MessagingService* messaging() const { return messaging_.get(); }
  MediationSdk* mediation() const;
  SecondNetworkSdk* secondNetwork() const;
  AudioAdPlugin* audioAdPlugin() const;
  IconAdSdk* iconAdSdk() const;
  ConsentService* consent() const { return consent_.get(); }
  ReviewService* review() const { return review_.get(); }
  UrlOpener* urlOpener() const { return urlOpener_.get(); }
  PurchaseService* purchases() const { return purchases_.get(); }

  // -- the simulated networks behind the SDK slots (automation and tests)
  LocalAds* localAds() const { return ads_.get(); }
  LocalAudioAds* localAudioAds() const { return audioAds_.get(); }

  // An event for the analytics service; dropped when the run has none (tests of pure logic).
  void send(std::string_view name, EventParams params = {});
  void send(EventKind kind, std::string_view name, EventParams params = {});

  // The ad settings file of this run ("" until the command line names one: then every reader
  // uses "<contentDir>/ads/settings.json").
  void setAdSettingsFile(std::string path) { adSettingsFile_ = std::move(path); }
  const std::string& adSettingsFile() const { return adSettingsFile_; }

  // -- building the record
  template <class T>
  T& setRemoteConfig(std::unique_ptr<T> s) {
    return adopt(remoteConfig_, std::move(s));
  }
  template <class T>
  T& setAnalytics(std::unique_ptr<T> s) {
    return adopt(analytics_, std::move(s));
  }
  template <class T>
  T& setMessaging(std::unique_ptr<T> s) {
    return adopt(messaging_, std::move(s));
  }
  template <class T>
  T& setConsent(std::unique_ptr<T> s) {
    return adopt(consent_, std::move(s));
  }
  template <class T>
  T& setReview(std::unique_ptr<T> s) {
    return adopt(review_, std::move(s));
  }
  template <class T>
  T& setUrlOpener(std::unique_ptr<T> s) {
    return adopt(urlOpener_, std::move(s));
  }
  template <class T>
  T& setPurchases(std::unique_ptr<T> s) {
    return adopt(purchases_, std::move(s));
  }
  LocalAds& setAds(std::unique_ptr<LocalAds> ads);
  LocalAudioAds& setAudioAds(std::unique_ptr<LocalAudioAds> audioAds);
  void setRemoteConfig(std::nullptr_t);
  void setAnalytics(std::nullptr_t);
  void setMessaging(std::nullptr_t);
  void setConsent(std::nullptr_t);
  void setReview(std::nullptr_t);
  void setUrlOpener(std::nullptr_t);
  void setPurchases(std::nullptr_t);
  void setAds(std::nullptr_t);
  void setAudioAds(std::nullptr_t);

  // Empty once the record is closing or gone: for holders that may outlive the engine (the
  // game's `common` record).
  std::weak_ptr<Services> handle() { return std::shared_ptr<Services>(alive_, this); }

 private:
  // The slot is empty while the old service closes, so it never finds itself through the record.
  template <class Slot>
  static void drop(std::unique_ptr<Slot>& slot) {
    std::unique_ptr<Slot> old = std::move(slot);
    old.reset();
  }
  template <class Slot, class T>
  static T& adopt(std::unique_ptr<Slot>& slot, std::unique_ptr<T> service) {
    static_assert(std::is_base_of_v<Slot, T>, "the service does not implement this slot's interface");
    T& ref = *service;
    drop(slot);
    slot = std::move(service);
    return ref;
  }

  std::shared_ptr<void> alive_;
  std::string adSettingsFile_;
  std::unique_ptr<RemoteConfigService> remoteConfig_;
  std::unique_ptr<MessagingService> messaging_;
  std::unique_ptr<LocalAds> ads_;
  std::unique_ptr<LocalAudioAds> audioAds_;
  std::unique_ptr<ConsentService> consent_;
  std::unique_ptr<ReviewService> review_;
  std::unique_ptr<UrlOpener> urlOpener_;
  std::unique_ptr<PurchaseService> purchases_;
  std::unique_ptr<AnalyticsService> analytics_;
};

// The engine's record (an empty one is made on first use when the engine has none).
Services& services(gr::Engine& engine);

// The ad settings file of the engine's run: the record's, else "<contentDir>/ads/settings.json".
std::string adSettingsFile(gr::Engine& engine);

}  // namespace platform
