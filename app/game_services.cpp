#include "app/game_services.h"

#include "engine/automation/context.h"
#include "engine/engine.h"
#include "platform/ads/ad_settings.h"
#include "platform/ads/ads_automation.h"
#include "platform/ads/local_ads.h"
#include "platform/analytics/analytics_automation.h"
#include "platform/analytics/analytics_options.h"
#include "platform/analytics/local_analytics.h"
#include "platform/analytics/local_messaging.h"
#include "platform/audioads/local_audio_ads.h"
#include "platform/consent/consent_automation.h"
#include "platform/consent/local_consent.h"
#include "platform/remote_config/local_remote_config.h"
#include "platform/remote_config/remote_automation.h"
#include "platform/remote_config/remote_config_options.h"
#include "platform/review/local_review.h"
#include "platform/review/url_opener.h"

namespace gr::app {

std::unique_ptr<GameServices> GameServices::create(Engine& engine, automation::Context& automation,
                                                   const Options& options, const std::string& dataDir,
                                                   std::string* error) {
  auto remote = platform::RemoteConfigOptions::fromCommandLine(options.remoteConfig, options.remoteConfigUrl, error);
  if (!remote) return nullptr;
  auto analytics = platform::AnalyticsOptions::fromCommandLine(dataDir, options.analyticsUrl, error);
  if (!analytics) return nullptr;
  if (!options.adsSettings.empty()) platform::setAdSettingsFile(options.adsSettings);

  std::unique_ptr<GameServices> s(new GameServices);
  s->remote_ = std::make_unique<platform::LocalRemoteConfig>(engine, *remote);
  s->analytics_ = std::make_unique<platform::LocalAnalytics>(engine, *analytics);
  s->messaging_ = std::make_unique<platform::LocalMessaging>(engine);
  s->ads_ = std::make_unique<platform::LocalAds>(engine, platform::adSettingsFile(engine.contentDir()));
  s->audioAds_ = std::make_unique<platform::LocalAudioAds>(engine, platform::adSettingsFile(engine.contentDir()));
  // A player closes a finished ad in a window; headless runs close it themselves.
  if (!options.headless) s->ads_->network().simulation().autoClose = false;
  // The command line checked the text; empty leaves the form to the player.
  s->consent_ = std::make_unique<platform::LocalConsent>(engine, platform::consentAnswerFromString(options.consent));
  // The review sheet waits for the player in a window; headless runs answer it at once.
  s->review_ = std::make_unique<platform::LocalReview>(engine, /*interactive=*/!options.headless);
  // Store links are logged, never handed to a shell.
  s->urls_ = std::make_unique<platform::LoggingUrlOpener>(/*installIt=*/true);

  platform::registerRemoteConfigAutomation(automation.registry());
  platform::registerAnalyticsAutomation(automation.registry());
  platform::registerAdsAutomation(automation.registry());
  automation.addCommand("remote", platform::handleRemoteCommand);
  automation.addCommand("ads", platform::handleAdsCommand);
  automation.addCommand("consent", platform::handleConsentCommand);
  return s;
}

GameServices::~GameServices() {
  // The analytics queue goes first: it commits the last events and stops its uploader.
  analytics_.reset();
  urls_.reset();
  review_.reset();
  consent_.reset();
  audioAds_.reset();
  ads_.reset();
  messaging_.reset();
  remote_.reset();
}

}  // namespace gr::app
