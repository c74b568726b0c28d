/*
 * Holds one engine's services and the rules for filling, emptying and closing their slots.
 * services() finds or makes the record, setters go through adopt() or drop(), and getters read the
 * slots. Bodies that need complete service types live here, since the header only forward-declares
 * them.
 */
#include "platform/services.h"

#include <stdexcept>

#include "engine/engine.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/local_ads.h"
#include "platform/analytics/analytics_service.h"
#include "platform/analytics/messaging_service.h"
#include "platform/audioads/local_audio_ads.h"
#include "platform/consent/consent_service.h"
#include "platform/purchases/purchase_service.h"
#include "platform/remote_config/remote_config_service.h"
#include "platform/review/review_service.h"
#include "platform/review/url_opener.h"

namespace platform {

Services::Services() : alive_(std::make_shared<bool>(true)) {}

Services::~Services() {
  // The record's own token goes first, so a handle() taken earlier no longer locks while the
  // services below are closing, unless someone still holds a locked one.
  alive_.reset();
  // Explicit drops fix the order. Left to the members, it would be the reverse of their
  // declaration, with purchases closing before the link opener.
  drop(analytics_);
  drop(urlOpener_);
  drop(review_);
  drop(consent_);
  drop(purchases_);
  drop(audioAds_);
  drop(ads_);
  drop(messaging_);
  drop(remoteConfig_);
}

MediationSdk* Services::mediation() const { return ads_ ? &ads_->mediation() : nullptr; }
SecondNetworkSdk* Services::secondNetwork() const { return ads_ ? &ads_->second() : nullptr; }
AudioAdPlugin* Services::audioAdPlugin() const { return audioAds_ ? &audioAds_->plugin() : nullptr; }
IconAdSdk* Services::iconAdSdk() const { return audioAds_ ? &audioAds_->iconSdk() : nullptr; }

void Services::send(std::string_view name, EventParams params) { send(EventKind::Analytics, name, std::move(params)); }

void Services::send(EventKind kind, std::string_view name, EventParams params) {
  // Analytics closes first, so an event sent by a service closing after it finds the slot empty
  // and is dropped.
  if (analytics_) analytics_->logEvent(kind, name, std::move(params));
}

LocalAds& Services::setAds(std::unique_ptr<LocalAds> ads) { return adopt(ads_, std::move(ads)); }
LocalAudioAds& Services::setAudioAds(std::unique_ptr<LocalAudioAds> audioAds) {
  return adopt(audioAds_, std::move(audioAds));
}

// The templates cannot deduce their type from a bare nullptr, so each slot has this overload. For
// setAds and setAudioAds it also wins over conversion to an empty unique_ptr, which adopt() would
// dereference.
void Services::setRemoteConfig(std::nullptr_t) { drop(remoteConfig_); }
void Services::setAnalytics(std::nullptr_t) { drop(analytics_); }
void Services::setMessaging(std::nullptr_t) { drop(messaging_); }
void Services::setConsent(std::nullptr_t) { drop(consent_); }
void Services::setReview(std::nullptr_t) { drop(review_); }
void Services::setUrlOpener(std::nullptr_t) { drop(urlOpener_); }
void Services::setPurchases(std::nullptr_t) { drop(purchases_); }
void Services::setAds(std::nullptr_t) { drop(ads_); }
void Services::setAudioAds(std::nullptr_t) { drop(audioAds_); }

Services& services(gr::Engine& engine) {
  if (!engine.services()) engine.setServices(std::make_unique<Services>());
  // The engine knows only the base record type. A record of another kind is reported by throwing,
  // not replaced, because the engine owns it.
  auto* record = dynamic_cast<Services*>(engine.services());
  if (!record) throw std::logic_error("Failed to reach the engine's services: its record is not a platform::Services");
  return *record;
}

std::string adSettingsFile(gr::Engine& engine) {
  // Asking for the path also creates an empty record when the engine has none.
  const std::string& chosen = services(engine).adSettingsFile();
  return chosen.empty() ? engine.contentPath(AdSettings::kContentPath) : chosen;
}

}  // namespace platform
