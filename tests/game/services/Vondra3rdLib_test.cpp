/*
 * Checks the service holder, the access to services by name that automation uses, and the start-up
 * of the analytics component, each test in an engine of its own. The rate mark and the consent
 * answer live in the engine's preferences, so tests write them there to stand for an earlier
 * choice. Where a holder needs children, its root is deactivated first and activated only once the
 * tree is complete.
 */
#include "game/services/Vondra3rdLib.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/automation/context.h"
#include "engine/engine.h"
#include "engine/prefs/prefs.h"
#include "game/platform/log_capture.h"
#include "game/services/LoadingManager.h"
#include "game/services/MasterLib.h"
#include "game/services/init.h"
#include "platform/analytics/local_analytics.h"
#include "platform/consent/local_consent.h"
#include "platform/services.h"

namespace Vondra {
namespace {

using gr::test::LogCapture;

TEST(Vondra3rdLib, TheRatingPopupIsNotShownOnceThePlayerRated) {
  LogCapture log;
  gr::Engine engine;
  Vondra3rdLib& lib = engine.scene().createNode("Vondra3rdLib").addComponent<Vondra3rdLib>();
  lib.ShowPopUpRate(true);
  EXPECT_TRUE(lib.isRatePopupShown());
  lib.ShowPopUpRate(false);
  EXPECT_FALSE(lib.isRatePopupShown());
  engine.prefs().setInt(Vondra3rdLib::kRateMarkKey, 1);
  lib.ShowPopUpRate(true);
  EXPECT_FALSE(lib.isRatePopupShown());
  // Of the two requests to show, only the first logs this line; the one made after the mark was
  // stored is turned away without it.
  EXPECT_EQ(log.count("ShowPopUpRate show"), 1);
}

TEST(Vondra3rdLib, NamedChildLibsKeepTheirOrderAndAMissingOneIsABindingError) {
  LogCapture log;
  gr::Engine engine;
  gr::Node& root = engine.scene().createNode("Vondra3rdLib");
  // An inactive root keeps the holder from waking before its children and its data are there,
  // since the child names are resolved against those nodes.
  root.setActive(false);
  Vondra3rdLib& lib = root.addComponent<Vondra3rdLib>();
  root.createChild("FireBaseManager");
  root.createChild("AdManager");
  // The names are listed in the opposite order to the creation of the children, so finding
  // AdManager first proves the list decides. The unknown name leaves no empty slot: three names
  // give two entries and one binding error.
  lib.deserialize(
      nlohmann::json::parse(R"({"ChildLibs": ["AdManager", "FireBaseManager", "Missing"], "isInitByOrder": true})"));
  root.setActive(true);
  ASSERT_EQ(lib.ChildLibs.size(), 2u);
  EXPECT_EQ(lib.ChildLibs[0]->name(), "AdManager");
  EXPECT_TRUE(lib.isInitByOrder);
  EXPECT_EQ(engine.scene().bindErrors().size(), 1u);
}

TEST(ServiceAutomation, HolderMasterLibAndLoadingBarAreReachableByName) {
  LogCapture log;
  gr::Engine engine;
  gr::automation::Context automation(engine);
  gr::Node& root = engine.scene().createNode("Vondra3rdLib");
  root.setActive(false);
  root.addComponent<Vondra3rdLib>();
  root.createChild("MasterLib").addComponent<MasterLib>();
  root.createChild("Loading").addComponent<LoadingManager>();
  root.setActive(true);
  auto& reg = automation.registry();
  EXPECT_EQ(reg.get("Vondra3rdLib.is_check_internet").value, gr::Value(true));
  ASSERT_TRUE(reg.set("Vondra3rdLib.is_check_internet", gr::Value(false)).ok());
  EXPECT_FALSE(Vondra3rdLib::Instance->is_check_internet);
  ASSERT_TRUE(reg.call("MasterLib", "InitChildLib", {}).ok());
  // Initialisation is started by the call above but read as done only after a frame has run.
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(reg.get("MasterLib.allInitDone").value, gr::Value(true));
  EXPECT_EQ(reg.get("MasterLib.kolbr3RdLib").value, gr::Value("Vondra3rdLib"));
  EXPECT_EQ(reg.get("LoadingManager._numberCondition").value, gr::Value(1));
  // Condition indexes start at zero, so this completes the only one. The array then holds a single
  // 1, and the time limit becomes kFinishSeconds.
  ASSERT_TRUE(reg.call("LoadingManager", "DoneCondition", {gr::Value(0)}).ok());
  EXPECT_EQ(reg.get("LoadingManager._conditionDone").value, gr::Value(gr::Value::Array{gr::Value(1)}));
  EXPECT_EQ(reg.get("LoadingManager._maxTimeLoading").value, gr::Value(LoadingManager::kFinishSeconds));
}

// Collection follows the remembered consent answer, never switched on regardless of it.
TEST(init, CollectsOnlyAfterARememberedAcceptChecksDependenciesAndKeepsOneInstance) {
  LogCapture log;
  gr::Engine engine;
  auto& analytics = platform::services(engine).setAnalytics(std::make_unique<platform::LocalAnalytics>(engine));
  platform::services(engine).setConsent(std::make_unique<platform::LocalConsent>(engine));
  // Collection is on before init exists, so finding it off afterwards shows that init switched it
  // off.
  ASSERT_TRUE(analytics.collectionEnabled());
  ::init& first = engine.scene().createNode("init").addComponent<::init>();
  EXPECT_FALSE(analytics.collectionEnabled()) << "no answer yet: nothing is collected";
  EXPECT_TRUE(first.node().persistent());
  gr::Node& copy = engine.scene().createNode("init (copy)");
  copy.addComponent<::init>();
  // The second component destroys its node as soon as it is added, before any frame runs, and
  // Instance stays with the first.
  EXPECT_TRUE(copy.destroyed());
  engine.frame(1.0f / 60.0f);
  EXPECT_EQ(::init::Instance, &first);
  EXPECT_TRUE(first._isInitSuccess);
  EXPECT_FALSE(first._isFetchDone);

  analytics.setDependencyStatus(platform::DependencyStatus::UnavailableUpdateRequired);
  // The first init is persistent; if it survived this clear, the next one would be destroyed as a
  // copy.
  engine.scene().clear(false);
  engine.prefs().setString(platform::LocalConsent::kStoreKey, "accept");
  engine.scene().createNode("init").addComponent<::init>();
  // Checked before a frame runs, so consent is applied as the component is created. The failed
  // dependency check that follows affects _isInitSuccess instead.
  EXPECT_TRUE(analytics.collectionEnabled()) << "an earlier launch's accept holds from the start";
  engine.frame(1.0f / 60.0f);
  EXPECT_FALSE(::init::Instance->_isInitSuccess);
  EXPECT_TRUE(log.has("Could not resolve all Firebase dependencies: UnavailableUpdaterequired"));
}

}  // namespace
}  // namespace Vondra
