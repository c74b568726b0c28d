/*
 * Runs a loading overlay as a race between a timed bar and an app-open ad. Consent opens the race:
 * onConsentDone starts the services, lets update count the bar and starts the routine that waits
 * for an ad. Whichever comes through first calls finish, whose finished_ flag turns later calls
 * away. isLoading and waitingAd_ tell update whether to count the bar or watch for a failed show.
 */
#include "game/startup/LoadingScreen.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/scrollbar.h"
#include "game/services/AdManager.h"
#include "game/services/Advertisements.h"
#include "game/services/MasterLib.h"
#include "game/startup/Application.h"
#include "game/startup/ConsentStep.h"
#include "game/startup/Lobby.h"
#include "game/state/common.h"
#include "platform/ads/mediation_sdk.h"
#include "platform/services.h"

using Ultility::common;

namespace {
constexpr const char* kLog = "LoadingScreen";
}

void LoadingScreen::deserialize(const nlohmann::json& data) {
  // A missing key or a value of another type keeps the default.
  if (data.contains("loadingBar") && data["loadingBar"].is_string()) loadingBarPath_ = data["loadingBar"];
  if (data.contains("btnDebugMode") && data["btnDebugMode"].is_string()) debugButtonPath_ = data["btnDebugMode"];
  if (data.contains("timeLoading") && data["timeLoading"].is_number()) timeLoading = data["timeLoading"];
}

void LoadingScreen::awake() {
  Instance = this;
  loadingBar = bind<gr::Scrollbar>(loadingBarPath_);
  if (loadingBar) loadingBar->setSize(0.0f);
  if (gr::Node* n = node().find(debugButtonPath_)) btnDebugMode = n->getComponent<gr::Button>();
  if (btnDebugMode) {
    // Captures the engine, not this, and looks the SDK up at each click, so a run without one
    // ignores the button.
    btnDebugMode->onClick.addListener([engine = &engine()] {
      if (platform::MediationSdk* sdk = platform::services(*engine).mediation()) sdk->showMediationDebugger();
    });
  }
}

void LoadingScreen::onDestroy() {
  *alive_ = false;
  if (Instance == this) Instance = nullptr;
}

void LoadingScreen::start() {
  Application::applyLoadingSettings();
  askConsent(engine(), alive_, [this] { onConsentDone(); });
}

void LoadingScreen::onConsentDone() {
  if (consentDone_ || finished_) return;
  consentDone_ = true;
  engine().time().timeScale = 1.0f;
  countLoading = 0.0f;
  isLoading = true;
  if (Vondra::MasterLib* master = Vondra::MasterLib::registered())
    master->InitChildLib({});
  else
    gr::log::error(kLog, "Failed to start services 'MasterLib': none in the scene");
  if (Advertisements* ads = Advertisements::Instance()) ads->is_init_lib = true;
  startRoutine(showFirstAppOpen());
}

void LoadingScreen::update() {
  // Tested before the isLoading return, because isLoading is already false while the ad's end is
  // awaited.
  if (waitingAd_ && Lobby::appOpenShowFailed()) {
    finish(false);
    return;
  }
  if (!isLoading) return;
  countLoading += time().deltaTime;
  // With timeLoading 30 and 7.5 s counted the ratio is 0.25; a zero or negative timeLoading gives
  // 1 and ends the overlay on this frame.
  const float ratio = timeLoading > 0.0f ? countLoading / timeLoading : 1.0f;
  if (loadingBar) loadingBar->setSize(ratio);
  if (ratio >= 1.0f) finish(false);
}

gr::Routine LoadingScreen::showFirstAppOpen() {
  co_await gr::waitUntil([] {
    const Vondra::AdManager* m = Vondra::AdManager::registered();
    return m && m->AdsOpenIsLoaded(0);
  });
  co_await gr::wait(kAppOpenDelaySeconds);
  co_await gr::endOfFrame();
  // The bar may have filled during the waits above.
  if (finished_) co_return;
  if (loadingBar) loadingBar->setSize(1.0f);
  // Stops the bar, which could otherwise open the game while the ad is on screen.
  isLoading = false;
  if (!Lobby::appOpenCallsBack()) {
    finish(false);
    co_return;
  }
  // Set before the call, so that a callback run inside ShowAdOpen can clear it for good.
  waitingAd_ = true;
  std::weak_ptr<bool> alive = alive_;
  Vondra::AdManager::registered()->ShowAdOpen(0, true, [this, alive](bool) {
    if (!alive.expired() && *alive.lock()) finish(true);
  });
}

void LoadingScreen::finish(bool afterAd) {
  if (finished_) return;
  finished_ = true;
  isLoading = false;
  waitingAd_ = false;
  Advertisements* ads = Advertisements::Instance();
  if (ads && afterAd) ads->startCountAppOpen();
  if (ads) ads->is_fisrt_show_app_open = false;
  common::is_open_game = true;
  if (Vondra::AdManager* manager = Vondra::AdManager::registered()) manager->DestroyMrec();
  if (ads) ads->ShowBanner();
  gr::log::info(kLog, afterAd ? "App-open ad closed: the game opens" : "The game opens");
  node().setActive(false);
}
