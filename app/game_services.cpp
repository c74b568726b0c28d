#include "app/game_services.h"

#include "engine/automation/context.h"
#include "engine/engine.h"
#include "platform/ads/ads_automation.h"
#include "platform/ads/local_ads.h"
#include "platform/analytics/analytics_automation.h"
#include "platform/analytics/analytics_options.h"
#include "platform/analytics/local_analytics.h"
#include "platform/analytics/local_messaging.h"
#include "platform/audioads/local_audio_ads.h"
#include "platform/consent/consent_automation.h"
#include "platform/consent/local_consent.h"
#include "platform/purchases/local_store.h"
#include "platform/purchases/purchases_automation.h"
#include "platform/remote_config/local_remote_config.h"
#include "platform/remote_config/remote_automation.h"
#include "platform/remote_config/remote_config_options.h"
#include "platform/review/local_review.h"
#include "platform/review/url_opener.h"
#include "platform/services.h"

namespace gr::app {

std::unique_ptr<platform::Services> buildServices(Engine& engine, const Options& options, const std::string& dataDir,
                                                  std::string* error) {
  auto remote = platform::RemoteConfigOptions::fromCommandLine(options.remoteConfig, options.remoteConfigUrl, error);
  if (!remote) return nullptr;
  auto analytics = platform::AnalyticsOptions::fromCommandLine(dataDir, options.analyticsUrl, error);
  if (!analytics) return nullptr;

  auto s = std::make_unique<platform::Services>();
  // Every reader of the ad settings (the networks here, the game's ad managers) reads this file.
  s->setAdSettingsFile(options.adsSettings.empty() ? engine.contentPath(platform::AdSettings::kContentPath)
                                                   : options.adsSettings);
  s->setRemoteConfig(std::make_unique<platform::LocalRemoteConfig>(engine, *remote));
  s->setAnalytics(std::make_unique<platform::LocalAnalytics>(engine, *analytics));
  s->setMessaging(std::make_unique<platform::LocalMessaging>(engine));
  auto& ads = s->setAds(std::make_unique<platform::LocalAds>(engine, s->adSettingsFile()));
  s->setAudioAds(std::make_unique<platform::LocalAudioAds>(engine, s->adSettingsFile()));
  // A player closes a finished ad in a window; headless runs close it themselves.
  if (!options.headless) ads.network().simulation().autoClose = false;
  // The command line checked the text; empty leaves the form to the player.
  s->setConsent(std::make_unique<platform::LocalConsent>(engine, platform::consentAnswerFromString(options.consent)));
  // The review sheet waits for the player in a window; headless runs answer it at once.
  s->setReview(std::make_unique<platform::LocalReview>(engine, /*interactive=*/!options.headless));
  // The store's sheet waits for the player in a window; headless runs buy at once (or as the
  // `store` command forces). Its ledger lives beside the save.
  platform::LocalStoreSettings store;
  store.catalogueFile = options.storeCatalogue;
  store.storefront = options.storefront;
  store.ledgerFile = dataDir + "/" + platform::LocalStoreSettings::kLedgerName;
  store.interactive = !options.headless;
  s->setPurchases(std::make_unique<platform::LocalStore>(engine, std::move(store)));
  // Store links are logged, never handed to a shell.
  s->setUrlOpener(std::make_unique<platform::LoggingUrlOpener>());
  return s;
}

void registerServiceAutomation(automation::Context& automation) {
  Engine& engine = automation.engine();
  platform::registerRemoteConfigAutomation(automation.registry(), engine);
  platform::registerAnalyticsAutomation(automation.registry(), engine);
  platform::registerAdsAutomation(automation.registry(), engine);
  automation.addCommand("remote", [&engine](const auto& cmd, auto& answer) {
    return platform::handleRemoteCommand(engine, cmd, answer);
  });
  automation.addCommand(
      "ads", [&engine](const auto& cmd, auto& answer) { return platform::handleAdsCommand(engine, cmd, answer); });
  automation.addCommand("consent", [&engine](const auto& cmd, auto& answer) {
    return platform::handleConsentCommand(engine, cmd, answer);
  });
  automation.addCommand(
      "store", [&engine](const auto& cmd, auto& answer) { return platform::handleStoreCommand(engine, cmd, answer); });
}

}  // namespace gr::app
