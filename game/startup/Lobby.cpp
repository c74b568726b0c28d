/*
 * Takes the run from launch to the gym scene. enter prepares the component types, the store and
 * the services handle before it loads the scene; awake makes sure the service objects exist and
 * start asks for consent. onConsentDone then picks a short bar, or a long bar beside a routine
 * that waits for an app-open ad. The full bar, the closed ad and the failed ad all end in loadGym,
 * where gymRequested_ lets only the first through. stopBar hands control from the bar to the ad,
 * so the two do not compete.
 */
#include "game/startup/Lobby.h"

#include <nlohmann/json.hpp>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/register_game_components.h"
#include "game/services/AdManager.h"
#include "game/services/Advertisements.h"
#include "game/services/FireBaseManager.h"
#include "game/services/MasterLib.h"
#include "game/startup/Application.h"
#include "game/startup/ConsentStep.h"
#include "game/state/common.h"
#include "game/state/common_automation.h"
#include "platform/services.h"

using Ultility::common;

namespace {

constexpr const char* kLog = "Lobby";
constexpr const char* kTutorialDoneMark = "NOT_FIRST";
constexpr const char* kAppOpenShowFailed = "App open ad failed to show";

// Falls back to the engine's own store when none was attached to common, so the first-launch mark
// is still read and written.
gr::Prefs* store(gr::Engine& engine) { return common::prefs() ? common::prefs() : &engine.prefs(); }

}  // namespace

bool Lobby::enter(gr::Engine& engine) {
  registerGameComponents();
  common::attachPrefs(&engine.prefs());
  common::attachServices(platform::services(engine).handle());
  if (auto* automation = gr::automation::Context::of(engine))
    Ultility::registerCommonAutomation(automation->registry());
  if (!engine.scene().loadNow(kSceneName)) return false;
  // loadNow is called on the scene, not on scenes(), so the onLoaded hook is called here by hand.
  if (engine.scenes().onLoaded) engine.scenes().onLoaded(kSceneName);
  return true;
}

void Lobby::deserialize(const nlohmann::json& data) {
  if (data.contains("loadingbar") && data["loadingbar"].is_string()) loadingbarPath_ = data["loadingbar"];
  if (data.contains("txt_loading") && data["txt_loading"].is_string()) txtLoadingPath_ = data["txt_loading"];
  if (data.contains("timeScrolling") && data["timeScrolling"].is_number()) timeScrolling = data["timeScrolling"];
}

void Lobby::awake() {
  Instance = this;
  loadingbar = bind<gr::Image>(loadingbarPath_);
  txt_loading = bind<gr::Text>(txtLoadingPath_);
  if (loadingbar) loadingbar->fillAmount = 0.0f;
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
  // Done in awake because start already looks up Advertisements, and the consent step needs
  // MasterLib after it.
  ensureServices();
}

void Lobby::onDestroy() {
  *alive_ = false;
  if (Instance == this) Instance = nullptr;
}

// The service objects belong to the run, not to this scene: created by the first visit only.
void Lobby::ensureServices() {
  // A live root with this name means an earlier visit made the services; a destroyed one does not
  // count. The new root is given the same name below so that the next search finds it.
  for (const gr::Node* root : scene().roots())
    if (root->name() == kServicesPrefab && !root->destroyed()) return;
  gr::Node* services = scene().instantiatePrefab(kServicesPrefab, nullptr);
  services->setName(kServicesPrefab);
  if (!services->persistent()) services->setPersistent(true);
}

void Lobby::start() {
  Application::applyLoadingSettings();
  Advertisements* ads = Advertisements::Instance();
  if (ads && ads->is_init_lib) {
    gr::log::info(kLog, "Services already started in this run: on to the gym");
    loadGym();
    return;
  }
  askConsent(engine(), alive_, [this] { onConsentDone(); });
}

void Lobby::onConsentDone() {
  if (is_loading || gymRequested_) return;  // the form called back twice
  engine().time().timeScale = 1.0f;
  startServices();
  // From here a second consent callback is turned away and update may move the bar.
  is_loading = true;
  if (store(engine())->getString(common::IS_FIRST_OPEN_GAME, "").empty()) {
    firstLaunch();
  } else {
    startRoutine(returningPlayer());
    setBar(kReturningSeconds);
  }
}

void Lobby::startServices() {
  if (Vondra::MasterLib* master = Vondra::MasterLib::registered())
    master->InitChildLib({});
  else
    gr::log::error(kLog, std::string("Failed to start services '") + kServicesPrefab + "': it holds no MasterLib");
  if (Advertisements* ads = Advertisements::Instance()) ads->is_init_lib = true;
}

void Lobby::firstLaunch() {
  if (Advertisements* ads = Advertisements::Instance()) ads->loadRemoteConfig();
  setBar(kFirstLaunchSeconds);
  common::save_level_Lift = 1;
  gr::Prefs* prefs = store(engine());
  prefs->setInt(common::Save_Lvl_Lift, 1);
  // No tutorial in the game yet: the first launch counts as having finished it, so isTutorial
  // stays false and every later launch is a returning one. The tutorial replaces these lines
  // with `common::isTutorial = true` and stores NOT_FIRST itself when it ends.
  prefs->setString(common::IS_FIRST_OPEN_GAME, kTutorialDoneMark);
  common::isTutorial = false;
  common::is_first_open_now = true;
  gr::log::info(kLog, "First launch: the gym in 2 s");
}

void Lobby::setBar(float seconds) {
  timeScrolling = seconds;
  deltaScrolling = 0.0f;
  isShowLoading = true;
  if (txt_loading) txt_loading->text = kLoadingText;
  if (loadingbar) loadingbar->fillAmount = 0.0f;
}

void Lobby::stopBar() {
  deltaScrolling = 0.0f;
  isShowLoading = false;
}

void Lobby::update() {
  // Comes before the bar test, because stopBar has already cleared isShowLoading by the time an ad
  // is awaited.
  if (waitingAppOpen_ && !gymRequested_ && appOpenShowFailed()) {
    gr::log::info(kLog, "The app-open ad failed to show: on to the gym");
    loadGym();
  }
  if (!is_loading || !isShowLoading) return;
  deltaScrolling += time().deltaTime;
  // At 15 s of a 30 s bar the ratio is 0.5. Exactly 1 still counts as filling, so a zero or
  // negative length gives 2 to finish at once.
  const float ratio = timeScrolling > 0.0f ? deltaScrolling / timeScrolling : 2.0f;
  if (ratio <= 1.0f) {
    if (loadingbar) loadingbar->fillAmount = ratio;
    return;
  }
  if (loadingbar) loadingbar->fillAmount = 1.0f;
  stopBar();
  common::is_open_game = true;
  loadGym();
}

bool Lobby::appOpenShowFailed() {
  const Advertisements* ads = Advertisements::Instance();
  // rfind from position 0 matches only at the start of the status, so extra detail after the text
  // does no harm. The check applies only while AOA_max_on_off is false.
  return !common::AOA_max_on_off && ads && ads->appOpenStatus.rfind(kAppOpenShowFailed, 0) == 0;
}

bool Lobby::appOpenLoaded() const {
  const Vondra::AdManager* manager = Vondra::AdManager::registered();
  const Advertisements* ads = Advertisements::Instance();
  // Either network is enough to end the wait; whether the ad can be shown is decided later by
  // appOpenCallsBack.
  return (manager && manager->AdsOpenIsLoaded(0)) || (ads && ads->IsAppOpenAdAvailable());
}

gr::Routine Lobby::returningPlayer() {
  if (Advertisements* ads = Advertisements::Instance()) ads->loadRemoteConfig();
  co_await gr::waitUntil([this] { return appOpenLoaded(); });
  gr::log::info(kLog, "An app-open ad is loaded: showing it in 5 s");
  co_await gr::wait(kAppOpenDelaySeconds);
  co_await gr::endOfFrame();
  // The bar keeps running through the waits and may have requested the gym already.
  if (gymRequested_) co_return;
  // Without this, update could fill the bar and load the gym behind the ad.
  stopBar();
  common::is_open_game = true;
  if (Vondra::AdManager* manager = Vondra::AdManager::registered()) manager->DestroyMrec();
  showAppOpen();
}

// Mirrors AdManager::ShowAdOpen.
bool Lobby::appOpenCallsBack() {
  const Vondra::AdManager* manager = Vondra::AdManager::registered();
  // A true result therefore implies a registered manager, which lets showAppOpen use its pointer
  // without a test of its own.
  if (!manager || manager->adsRemoved()) return false;
  // With AOA_max_on_off set the answer depends on the manager alone; otherwise the second network
  // needs its switch on and an ad available.
  if (common::AOA_max_on_off) return !manager->_isOffAdsOpen && !manager->isShowingAd;
  const Advertisements* ads = Advertisements::Instance();
  return common::AOA_Admob_on_off && ads && ads->IsAppOpenAdAvailable();
}

void Lobby::showAppOpen() {
  Vondra::AdManager* manager = Vondra::AdManager::registered();
  if (!appOpenCallsBack()) {
    gr::log::info(kLog, "No app-open ad can be shown now: on to the gym");
    loadGym();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  // Set ahead of ShowAdOpen, so a callback that runs inside the call clears it and it is not
  // raised again afterwards.
  waitingAppOpen_ = true;
  manager->ShowAdOpen(0, true, [this, alive](bool) {
    if (!alive.expired() && *alive.lock()) onAppOpenDone();
  });
}

void Lobby::onAppOpenDone() {
  // A callback that comes after the gym was requested, for instance after a failed show, is
  // neither logged nor counted.
  if (gymRequested_) return;
  waitingAppOpen_ = false;
  if (Vondra::FireBaseManager* fb = Vondra::FireBaseManager::registered()) fb->LogEventWithOneParam("ads_open_app");
  Advertisements* ads = Advertisements::Instance();
  if (ads) ads->startCountAppOpen();
  loadGym();
  if (ads) ads->is_fisrt_show_app_open = false;
}

void Lobby::loadGym() {
  if (gymRequested_) return;
  gymRequested_ = true;
  waitingAppOpen_ = false;
  common::is_open_game = true;
  // The loading screen's MREC leaves with it, whichever way the loading ended.
  if (Vondra::AdManager* manager = Vondra::AdManager::registered()) manager->DestroyMrec();
  if (Advertisements* ads = Advertisements::Instance()) ads->start_countdown_banner_first = true;
  gr::log::info(kLog, std::string("Entering '") + kGymScene + "'");
  engine().scenes().load(kGymScene);
}

void Lobby::registerAutomation(gr::automation::Registry& registry) {
  // Takes the address of the static pointer, not of a Lobby, so the entry can follow Instance as
  // scenes come and go.
  auto c = registry.controller("Lobby", &Lobby::Instance);
  GR_REGISTER_FIELDS(c, LOBBY_FIELDS);
  c.field("gymRequested", [](Lobby& l) { return l.gymRequested(); });
  c.method("onConsentDone", &Lobby::onConsentDone);
}
