// Buying in the shop: what each product grants with its events and ad removal, the answers
// that grant nothing, one grant per transaction id whatever the store reports, restore.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/shop/Control_iap.h"
#include "game/shop/Control_no_ads.h"
#include "store_fixture.h"
#include "support/recording_prefs.h"

namespace shop::test {
namespace {

using platform::PurchaseOutcome;

class StorePurchase : public StoreScene {
 protected:
  void fresh() {
    common::num_ticket = 0;
    prefs().setInt(common::Save_Ticket, 0);
    prefs().deleteKey(common::DataKey_RemoveAds);
    prefs().deleteKey(common::SaveDayReceiveSub);
    common::list_my_hat = Ultility::defaultHatList();
    policy->is_offBanner = policy->is_offInter = policy->is_offMrec = false;
    analytics->clear();
    if (Control_iap::Instant) Control_iap::Instant->refresh();
  }
  // The purchases page's button `name`, pressed as a player presses it, and its answer heard.
  void press(const std::string& name) {
    click(name, "Inapp");
    frames(2);
  }
  std::string param(const char* event, const char* name) {
    const auto found = analytics->named(event);
    if (found.empty()) return "(no " + std::string(event) + ")";
    for (const std::string& p : gr::test::RecordingAnalytics::paramTexts(found.back()))
      if (p.rfind(std::string(name) + "=", 0) == 0) return p.substr(std::string(name).size() + 1);
    return "(none)";
  }
};

// Each product of the page, bought once: its tickets, ad removal, hat step and gift day, stored;
// its click and complete events; the thanks toast. Ticket20 has no button: the store reports it.
TEST_F(StorePurchase, EachProductGrantsItsRowWithItsEvents) {
  struct Row {
    const char* button;  // "" : reported by the store (index below)
    int index;
    const char* name;
    int tickets;
    bool removesAds;
    int hatSteps;
    bool giftDay;
    const char* click;
    const char* complete;
  };
  const Row rows[] = {
      {"BuyVip1", 1, "Combo1", 20, true, 0, false, "IAP_combo1_click", "IAP_combo1_purchase_complete"},
      {"BuyVip2", 2, "Combo2", 40, true, 1, false, "IAP_combo2_click", "IAP_combo2_purchase_complete"},
      {"BuyTicket10", 3, "Ticket10", 10, false, 0, false, "IAP_ticket10_click", "IAP_ticket10_purchase_complete"},
      {"BuyTicket35", 4, "Ticket35", 35, false, 0, false, "IAP_ticket35_click", "IAP_ticket35_purchase_complete"},
      {"BuyTicket60", 5, "Ticket60", 60, false, 0, false, "IAP_ticket60_click", "IAP_ticket60_purchase_complete"},
      {"BuyTicket90", 6, "Ticket90", 90, false, 0, false, "IAP_ticket90_click", "IAP_ticket90_purchase_complete"},
      {"BuyTicket260", 7, "Ticket260", 260, false, 0, false, "IAP_ticket260_click", "IAP_ticket260_purchase_complete"},
      {"BuyRemoveAds", 8, "NoAdsForever", 0, true, 0, false, "IAP_remove_ads_click",
       "IAP_remove_ads_purchase_complete"},
      {"BuySubWeek", 9, "VIPSubscriptionWeekly", 3, true, 1, true, "IAP_VIP_weekly_purchase_click",
       "IAP_VIP_weekly_purchase_purchase_complete"},
      {"BuySubMonth", 10, "VIPSubscriptionMonthly", 3, true, 1, true, "IAP_VIP_monthly_click",
       "IAP_VIP_monthly_purchase_complete"},
      {"", 11, "Ticket20", 20, false, 0, false, "", "IAP_ticket20_purchase_complete"},
  };
  openPurchases();
  ASSERT_EQ(store->catalogue().size(), 11u);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    fresh();
    const int stepsBefore = hatSteps();
    if (*r.button) {
      press(r.button);
    } else {
      platform::StorePurchase reported;
      reported.outcome = PurchaseOutcome::Success;
      reported.product = store->catalogue()[static_cast<size_t>(r.index - 1)];
      reported.transactionId = std::string("GPA.test-") + r.name;
      shop().ProductBought(reported);
    }
    EXPECT_EQ(common::num_ticket, r.tickets);
    EXPECT_EQ(prefs().getInt(common::Save_Ticket), r.tickets);
    EXPECT_EQ(adsRemoved(), r.removesAds);
    EXPECT_EQ(policy->is_offBanner && policy->is_offInter && policy->is_offMrec, r.removesAds);
    EXPECT_EQ(hatSteps() - stepsBefore, r.hatSteps);
    EXPECT_EQ(prefs().getInt(common::SaveDayReceiveSub, -1), r.giftDay ? 1 : -1);
    if (*r.click) {
      EXPECT_EQ(analytics->count(r.click), 1);
    }
    EXPECT_EQ(analytics->count(r.complete), 1);
    EXPECT_EQ(analytics->count("IAP_Complete"), 1);
    EXPECT_EQ(param("IAP_Complete", "Product_Id"), r.name);
    EXPECT_EQ(param("IAP_Complete", "Currency_Code"), "USD");
    EXPECT_EQ(analytics->count("IAP_Failed"), 0);
    EXPECT_EQ(toast(), std::string("Buy product completed: ") + r.name + ". Thanks a lot!");
    EXPECT_FALSE(common::isShowingAds);
    EXPECT_FALSE(shop().purchaseInProgress);
  }
  // Every transaction was acknowledged once its grant was stored.
  for (const platform::LedgerEntry& e : store->ledger()) EXPECT_TRUE(e.acknowledged) << e.productId;
}

// With every hat at 2 or more, combo 2 gives its tickets and ad removal only; a subscription
// bought twice on one day marks the same day and gives its 3 tickets each time.
TEST_F(StorePurchase, AFullHatCollectionAndASecondSubscriptionOnOneDay) {
  openPurchases();
  for (int id = 0; id < common::kHatCount; ++id)
    common::list_my_hat[static_cast<size_t>(id)] = std::to_string(id) + "_2";
  const std::string hats = common::joinList(common::list_my_hat);
  press("BuyVip2");
  EXPECT_EQ(common::num_ticket, 40);
  EXPECT_TRUE(adsRemoved());
  EXPECT_EQ(common::joinList(common::list_my_hat), hats);
  canvas().save_day_get = 9;
  for (int i = 1; i <= 2; ++i) {
    shop().Subscription_Btn_Pressed(9);
    frames(2);
    EXPECT_EQ(common::num_ticket, 40 + 3 * i);
    EXPECT_EQ(prefs().getInt(common::SaveDayReceiveSub), 9);
  }
}

// The offer's buy sends the popup events, and a removal closes the offer, hides the HUD's
// button and the page's remove-ads card; rewarded videos are not switched off.
TEST_F(StorePurchase, RemovingAdsFromTheOfferSwitchesOffEveryOfferOfIt) {
  canvas().onTouchNoads();
  frames(1);
  ASSERT_TRUE(panelShown("NoAdsUI"));
  EXPECT_EQ(node("txt_cost").getComponent<gr::Text>()->text, "$2.99 USD");
  click("btn_BuyRemoveAds", "NoAdsUI");
  frames(2);
  EXPECT_TRUE(adsRemoved());
  EXPECT_EQ(analytics->count("IAP_popup_remove_ads_click"), 1);
  EXPECT_EQ(analytics->count("IAP_popup_remove_ads_purchase_complete"), 1);
  EXPECT_EQ(analytics->count("IAP_remove_ads_purchase_complete"), 0);
  EXPECT_FALSE(panelShown("NoAdsUI")) << "the offer closes after the removal";
  EXPECT_TRUE(canvas().TopMain->activeSelf());
  EXPECT_FALSE(node("onTouchNoads").activeSelf());
  canvas().showUIMainMenu();  // the button stays hidden whenever the bar shows again
  frames(1);
  EXPECT_FALSE(node("onTouchNoads").activeInHierarchy());
  openPurchases();
  EXPECT_FALSE(shown("noads"));
  restart();
  frames(2);
  EXPECT_FALSE(node("onTouchNoads").activeInHierarchy()) << "after a restart too";
}

// Cancel and failure grant nothing, send the fail events, show no toast; pending grants nothing
// until the store reports it paid, then exactly once. Each clears the ads' hold.
TEST_F(StorePurchase, AnswersThatPayNothingGrantNothing) {
  struct Case {
    PurchaseOutcome outcome;
    bool failEvents;
  };
  openPurchases();
  for (const Case& c : {Case{PurchaseOutcome::Cancelled, true}, Case{PurchaseOutcome::Failed, true},
                        Case{PurchaseOutcome::Pending, false}}) {
    SCOPED_TRACE(platform::toString(c.outcome));
    fresh();
    if (ToastMessage* t = ToastMessage::find(engine)) t->node().destroy();
    frames(1);
    store->forceNext(c.outcome);
    Control_iap::Instant->BuyTicket35();
    EXPECT_TRUE(common::isShowingAds) << "held while the store answers";
    frames(2);
    EXPECT_FALSE(common::isShowingAds);
    EXPECT_FALSE(shop().purchaseInProgress);
    EXPECT_EQ(common::num_ticket, 0);
    EXPECT_EQ(analytics->count("IAP_ticket35_purchase_fail"), c.failEvents ? 1 : 0);
    EXPECT_EQ(analytics->count("IAP_Failed"), c.failEvents ? 1 : 0);
    if (c.failEvents) {
      EXPECT_EQ(param("IAP_Failed", "Product_Id"), "com.gym.ticket35");
    }
    EXPECT_EQ(analytics->count("IAP_Complete"), 0);
    EXPECT_EQ(toast().empty(), c.failEvents) << toast();
  }
  // The pending one is paid later: granted once, and a second report of it grants nothing.
  ASSERT_TRUE(store->completePending());
  frames(2);
  EXPECT_EQ(common::num_ticket, 35);
  EXPECT_EQ(analytics->count("IAP_ticket35_purchase_complete"), 1);
  EXPECT_FALSE(store->completePending()) << "nothing else is pending";
  EXPECT_TRUE(store->ledger().back().acknowledged);
}

// The store reports one transaction twice (its own retry), then once more as a plain success:
// one grant.
TEST_F(StorePurchase, OneTransactionIdGrantsOnceWhateverTheStoreReports) {
  openPurchases();
  store->forceNext(PurchaseOutcome::Duplicate);
  press("BuyTicket60");
  frames(2);
  EXPECT_EQ(common::num_ticket, 60);
  EXPECT_EQ(shop().grantsDone, 1);
  EXPECT_EQ(shop().lastOutcome, "duplicate");
  platform::StorePurchase again;
  again.outcome = PurchaseOutcome::Success;
  again.product = store->catalogue()[4];
  again.transactionId = store->ledger().back().transactionId;
  shop().ProductBought(again);
  EXPECT_EQ(common::num_ticket, 60);
  EXPECT_EQ(analytics->count("IAP_ticket60_purchase_complete"), 1);
  EXPECT_TRUE(ShopScript::granted(again.transactionId));
  // An id that is not a store id is refused, not stored as a key.
  again.transactionId = "x'; DROP TABLE prefs; --";
  shop().ProductBought(again);
  EXPECT_EQ(common::num_ticket, 60);
  EXPECT_TRUE(logs.has("is not a store id"));
}

TEST_F(StorePurchase, TheGrantAndItsTransactionIdAreStoredInOneBatch) {
  gr::test::RecordingPrefs watched(prefs());
  common::attachPrefs(&watched);
  openPurchases();
  press("BuyVip2");
  common::attachPrefs(&prefs());
  ASSERT_EQ(watched.batches.size(), 1u);
  const std::vector<std::string>& keys = watched.batches[0];
  const std::string id = store->ledger().back().transactionId;
  for (const std::string& key :
       {common::Save_Ticket, common::Save_Lis_My_Hat, common::DataKey_RemoveAds, ShopScript::kGrantedPrefix + id})
    EXPECT_NE(std::find(keys.begin(), keys.end(), key), keys.end()) << key;
  for (const std::string& key : {common::Save_Ticket, common::DataKey_RemoveAds, ShopScript::kGrantedPrefix + id})
    EXPECT_EQ(std::find(watched.singles.begin(), watched.singles.end(), key), watched.singles.end())
        << key << " was also stored on its own";
}

// Out-of-range indices and a press while another purchase waits buy nothing and never leave
// the ads held off.
TEST_F(StorePurchase, APressThatBuysNothingReleasesTheAds) {
  for (int index : {0, 11, -3}) {
    shop().Consumable_Btn_Pressed(index);
    EXPECT_FALSE(common::isShowingAds) << index;
  }
  EXPECT_EQ(store->buys(), 0);
  shop().Consumable_Btn_Pressed(3);
  shop().Consumable_Btn_Pressed(4);  // before the first answer
  EXPECT_EQ(store->buys(), 1);
  frames(2);
  EXPECT_EQ(common::num_ticket, 10);
  EXPECT_FALSE(common::isShowingAds);
}

// Restore: what it found, said in a toast each time.
TEST_F(StorePurchase, RestoreSaysWhatItFound) {
  shop().onTouchRestorePurchase();
  frames(2);
  EXPECT_EQ(toast(), ShopScript::kNothingToRestore);
  EXPECT_FALSE(adsRemoved());
  shop().Consumable_Btn_Pressed(3);  // a consumable is never restored
  frames(2);
  shop().onTouchRestorePurchase();
  frames(2);
  EXPECT_EQ(toast(), ShopScript::kNothingToRestore);
  shop().NonConsumable_Btn_Pressed(8);
  frames(2);
  prefs().deleteKey(common::DataKey_RemoveAds);  // a new phone: the store still knows
  policy->is_offBanner = policy->is_offInter = false;
  shop().onTouchRestorePurchase();
  frames(2);
  EXPECT_EQ(toast(), "Successful Restore Purchase!");
  EXPECT_TRUE(adsRemoved());
  EXPECT_TRUE(policy->is_offInter);
  store->failRestore = true;
  openPurchases();
  click("onTouchRestorePurchase", "Inapp");
  frames(2);
  EXPECT_EQ(toast(), "Restore Purchase Failed!");
}

// Prices are the store's texts: a euro storefront shows "0,99 €", never a whole number.
TEST_F(StorePurchase, PriceLabelsShowTheStoresOwnTexts) {
  openPurchases();
  ASSERT_NE(Control_iap::Instant, nullptr);
  EXPECT_EQ(Control_iap::Instant->priceLabel("BuyTicket10"), "$0.99 USD");
  EXPECT_EQ(Control_iap::Instant->priceLabel("BuySubWeek"), "Weekly: $1.99 USD");
  EXPECT_EQ(Control_iap::Instant->priceLabel("BuySubMonth"), "Monthly: $5.99 USD");
  dropShop();
  platform::LocalStoreSettings euro;
  euro.storefront = "EUR";
  newStore(euro);
  startShop();
  Control_iap::Instant->refresh();
  EXPECT_EQ(Control_iap::Instant->priceLabel("BuyTicket10"), "0,99 € EUR");
  EXPECT_EQ(Control_iap::Instant->priceLabel("BuyRemoveAds"), "2,99 € EUR");
}

// A start that fails is tried again after 2 s, then 4 s; the store opens when it answers.
TEST_F(StorePurchase, AFailedStartIsRetriedWithBackOff) {
  dropShop();
  newStore().failInits = 2;
  startShop();
  EXPECT_FALSE(shop().initSuccessIAP);
  EXPECT_EQ(shop().initFailures, 1);
  EXPECT_FALSE(shop().initializationInProgress) << "a failed start must not block the next";
  seconds(2.1f);
  EXPECT_EQ(shop().initFailures, 2);
  seconds(3.5f);
  EXPECT_FALSE(shop().initSuccessIAP) << "the second retry waits 4 s";
  seconds(0.7f);
  EXPECT_TRUE(shop().initSuccessIAP);
  EXPECT_EQ(shop().consumableProducts.size(), 11u);
  EXPECT_TRUE(logs.has("Init iap false"));
}

// A kill between the store's report and the grant: the next start hears it again and grants it
// once; a kill after the grant but before the acknowledgement grants nothing more.
TEST_F(StorePurchase, AReportLostToAKillIsGrantedOnceAtTheNextStart) {
  const std::string dir = ::testing::TempDir() + "store-kill-" + std::to_string(::getpid());
  std::filesystem::create_directories(dir);
  platform::LocalStoreSettings settings;
  settings.ledgerFile = dir + "/store-ledger.json";
  std::filesystem::remove(settings.ledgerFile);
  auto killAndStart = [&] {
    newStore(settings);  // the old store goes with the answers it still had queued
    dropShop();
    restart();
    startShop();
    frames(2);
  };
  killAndStart();
  shop().Consumable_Btn_Pressed(5);  // Ticket60: the store wrote it down, its answer is queued
  killAndStart();
  EXPECT_EQ(common::num_ticket, 60);
  EXPECT_EQ(prefs().getInt(common::Save_Ticket), 60);
  EXPECT_EQ(shop().grantsDone, 1);
  ASSERT_EQ(store->ledger().size(), 1u);
  EXPECT_TRUE(store->ledger()[0].acknowledged);
  // Granted and stored, but killed before the store heard the acknowledgement.
  platform::LedgerEntry unheard = store->ledger()[0];
  unheard.acknowledged = unheard.consumed = false;
  newStore({});
  std::ofstream(settings.ledgerFile) << platform::StoreLedger::serialize({unheard});
  killAndStart();
  EXPECT_EQ(common::num_ticket, 60);
  EXPECT_EQ(shop().grantsDone, 0);
  EXPECT_TRUE(store->ledger()[0].acknowledged) << "acknowledged this time";
  killAndStart();
  EXPECT_EQ(common::num_ticket, 60);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace shop::test
