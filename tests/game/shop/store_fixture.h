#pragma once
// The gym test scene with a store: the local store (headless: a buy answers at once unless an
// outcome is forced), a recording analytics service, the ad policy, and ShopScript on its own
// persistent node, started.
#include <filesystem>
#include <memory>
#include <string>

#include "game/needs/needs_fixture.h"
#include "game/platform/ads_test_support.h"
#include "game/services/Advertisements.h"
#include "game/shop/Control_shop.h"
#include "game/shop/ShopScript.h"
#include "game/shop/ToastMessage.h"
#include "platform/purchases/local_store.h"
#include "platform/services.h"

namespace shop::test {

using Ultility::common;

class StoreScene : public needs::test::NeedsScene {
 protected:
  void SetUp() override {
    analytics = &services.setAnalytics(std::make_unique<gr::test::RecordingAnalytics>());
    newStore();
    load();
    common::isTutorialFirstToilet = 1;
    common::isTutorialFirstEating = 1;
    canvas().save_unixtime = 1767225600;  // a world time is known: 2026-01-01
    canvas().save_day_get = 1;
    policy = &engine.scene().createNode("Advertisements").addComponent<Advertisements>();
    startShop();
  }
  // A store on the ledger `ledgerFile` ("" keeps it in memory), replacing the run's.
  platform::LocalStore& newStore(platform::LocalStoreSettings settings = {}) {
    store = &services.setPurchases(std::make_unique<platform::LocalStore>(engine, std::move(settings)));
    return *store;
  }
  // A ShopScript on a persistent node, its start done.
  void startShop() {
    gr::Node& n = engine.scene().createNode("ShopScript");
    n.addComponent<ShopScript>();
    frames(2);
    ASSERT_NE(ShopScript::Instants, nullptr);
  }
  // A kill: the store object and ShopScript go without any answer still queued being heard.
  void dropShop() {
    if (ShopScript::Instants) ShopScript::Instants->node().destroy();
    frames(1);
  }
  ShopScript& shop() const { return *ShopScript::Instants; }
  std::string toast() {
    ToastMessage* t = ToastMessage::find(engine);
    return t && t->showing() ? t->text() : "";
  }
  bool adsRemoved() { return !prefs().getString(common::DataKey_RemoveAds, "").empty(); }
  int hatSteps() const {
    int sum = 0;
    for (int id = 0; id < common::kHatCount; ++id) sum += Control_shop::hatCount(id);
    return sum;
  }
  void openPurchases() {
    canvas().onTouchShowIap();
    frames(1);
    ASSERT_TRUE(shown("Inapp"));
  }

  platform::Services& services = platform::services(engine);
  gr::test::RecordingAnalytics* analytics = nullptr;
  platform::LocalStore* store = nullptr;
  Advertisements* policy = nullptr;
};

}  // namespace shop::test
