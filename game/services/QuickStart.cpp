/*
 * Brings the game up directly in a requested scene, without the loading scene. The shared `common`
 * state is attached to the engine first, then the service prefab is created and its modules
 * started if no live copy exists, and only then is the scene loaded. Nothing waits for the modules
 * or the remote values, so the scene may run before they are in.
 */
#include "game/services/QuickStart.h"

#include "engine/automation/context.h"
#include "engine/core/log.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "game/localization/LanguageManager.h"
#include "game/register_game_components.h"
#include "game/services/Advertisements.h"
#include "game/services/MasterLib.h"
#include "game/state/common.h"
#include "game/state/common_automation.h"
#include "platform/services.h"

namespace {

constexpr const char* kLog = "QuickStart";

bool servicesPresent(const gr::Scene& scene, const std::string& root) {
  // A root already marked destroyed may still be listed; counting it would skip the start and
  // leave the run without services.
  for (const gr::Node* node : scene.roots())
    if (node->name() == root && !node->destroyed()) return true;
  return false;
}

// The loading scene's service steps, all at once.
void startServices(gr::Engine& engine, const QuickStartOptions& options) {
  gr::Node* services = engine.scene().instantiatePrefab(options.servicesPrefab, nullptr);
  if (!services->persistent()) services->setPersistent(true);
  // The quick start enters a scene at once: no first-launch language chooser in its way.
  if (auto* languages = services->getComponentInChildren<Vondra::LanguageManager>(true))
    languages->offerChooser = false;
  Advertisements* ads = Advertisements::instant;
  if (!ads)
    gr::log::error(kLog, "Failed to start services '" + options.servicesPrefab + "': it holds no Advertisements");
  if (Vondra::MasterLib* master = Vondra::MasterLib::registered())
    master->InitChildLib({});
  else
    gr::log::error(kLog, "Failed to start services '" + options.servicesPrefab + "': it holds no MasterLib");
  if (!ads) return;
  // Set without waiting for the modules: InitChildLib got an empty callback, so their completion
  // is not reported here.
  ads->is_init_lib = true;
  ads->loadRemoteConfig();
}

}  // namespace

bool quickStart(gr::Engine& engine, const QuickStartOptions& options) {
  registerGameComponents();
  Ultility::common::attachPrefs(&engine.prefs());
  Ultility::common::attachServices(platform::services(engine).handle());
  if (auto* automation = gr::automation::Context::of(engine))
    Ultility::registerCommonAutomation(automation->registry());

  // Tested on each call, so a second quick start keeps the running services and does not start the
  // modules twice.
  if (!servicesPresent(engine.scene(), options.servicesPrefab)) startServices(engine, options);
  Ultility::common::is_open_game = true;
  if (Advertisements* ads = Advertisements::instant) ads->start_countdown_banner_first = true;

  gr::log::info(kLog, "Services started; entering scene '" + options.scene + "'");
  // On failure onLoaded is not called, but the services and the flags set above stay as they are.
  if (!engine.scene().loadNow(options.scene)) return false;
  if (engine.scenes().onLoaded) engine.scenes().onLoaded(options.scene);
  return true;
}
