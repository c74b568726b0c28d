// The local store: its listing, its ledger through restarts and damage, the confirmation sheet,
// the forced answers and the automation command.
#include "platform/purchases/local_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/platform/log_capture.h"
#include "platform/purchases/purchases_automation.h"
#include "platform/services.h"

namespace {

using platform::LocalStore;
using platform::LocalStoreSettings;
using platform::ProductKind;
using platform::PurchaseOutcome;
using platform::StorePurchase;

using Json = nlohmann::ordered_json;
// Simulated step for each frame the fixture runs, so answers depend on how many frames were run
// and not on the wall clock.
constexpr float kDt = 1.0f / 60.0f;

// Holds what outlives a single store: the engine, the ledger directory and the two sinks,
// `updates` and `started`, that the callbacks write through `this`. A test can therefore replace
// the store several times, as a restart would, and still compare what each one reported.
class LocalStoreTest : public ::testing::Test {
 protected:
  LocalStoreTest() {
    // The process id keeps parallel test processes apart, and the test's name keeps tests inside
    // one process apart.
    dir = ::testing::TempDir() + "local-store-" + std::to_string(::getpid()) + "-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // An earlier process may have had the same id. A ledger left by it would be read at the first
    // start and its purchases reported as this test's own.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  ~LocalStoreTest() override {
    // The order matters: a last frame, then the engine's shutdown, and only then the removal of
    // the directory where the store keeps its ledger.
    engine.frame(kDt);
    engine.shutdown();
    std::filesystem::remove_all(dir);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kDt);
  }
  // Repeated calls within a test name the same ledger file, which is how a restart is played: a
  // second start() with these settings reads what the first store wrote. Without `interactive` a
  // buy is answered with no sheet.
  LocalStoreSettings settings(bool interactive = false) {
    LocalStoreSettings s;
    s.ledgerFile = dir + "/store-ledger.json";
    s.interactive = interactive;
    return s;
  }
  // A store in the record, started; what it reports outside a buy lands in `updates`.
  LocalStore& start(LocalStoreSettings s) {
    // Ownership passes to the engine's services and only a reference comes back. After another
    // start() use the new reference, not the earlier one.
    LocalStore& store = platform::services(engine).setPurchases(std::make_unique<LocalStore>(engine, std::move(s)));
    // Both sinks are emptied before initialize(), so that afterwards they hold only this start's
    // reports, including purchases delivered again from the ledger.
    updates.clear();
    started.reset();
    // `started` has three readings: empty while no answer has come, -1 for a failed start,
    // otherwise the number of products, such as 11 for the shipped listing.
    store.initialize([this](bool ok, const std::vector<platform::StoreProduct>& c,
                            const std::string&) { started = ok ? static_cast<int>(c.size()) : -1; },
                     [this](const StorePurchase& p) { updates.push_back(p); });
    // The start's answer and the redelivered purchases arrive with a frame. Running it here lets
    // tests read `started` and `updates` as soon as start() returns.
    frames(1);
    return store;
  }
  // The callback writes into a local of this method, so `frameCount` must be large enough for the
  // answer to arrive before it returns. Tests with an open sheet call store.buy() themselves and
  // keep their own optional alive instead.
  std::optional<StorePurchase> buy(LocalStore& store, int index, int frameCount = 1) {
    std::optional<StorePurchase> answer;
    store.buy(index, [&answer](const StorePurchase& p) { answer = p; });
    EXPECT_FALSE(answer) << "answered inside the call";
    frames(frameCount);
    return answer;
  }
  // Puts the handler's returned error beside the fields it filled in, so one lookup checks either.
  // An empty text means the command was accepted. If the handler left `answer` null, the
  // assignment turns it into an object.
  Json command(const Json& cmd) {
    Json answer;
    const std::string error = platform::handleStoreCommand(engine, cmd, answer);
    answer["error"] = error;
    return answer;
  }
  gr::Engine engine;
  gr::test::LogCapture logs;
  std::string dir;
  std::vector<StorePurchase> updates;
  std::optional<int> started;
};

// The listing is the shop's index table, plus ticket20; prices are the storefront's own texts.
TEST_F(LocalStoreTest, TheListingIsTheShopsCatalogueWithTheStorefrontsPrices) {
  LocalStore& store = start(settings());
  ASSERT_EQ(started, 11);
  // The order is part of the check, since buy() takes a position in this table. The other tests
  // rely on it: 2 is ticket10, 3 is ticket35, 7 is noads and 8 is the weekly subscription.
  const char* ids[] = {"com.gym.combo1",     "com.gym.combo2",      "com.gym.ticket10",  "com.gym.ticket35",
                       "com.gym.ticket60",   "com.gym.ticket90",    "com.gym.ticket260", "com.gym.noads",
                       "com.gym.vip.weekly", "com.gym.vip.monthly", "com.gym.ticket20"};
  for (size_t i = 0; i < 11; ++i) EXPECT_EQ(store.catalogue()[i].id, ids[i]) << i;
  const platform::StoreProduct& ten = store.catalogue()[2];
  EXPECT_EQ(ten.priceText, "$0.99");
  EXPECT_EQ(ten.price, 0) << "the whole units of 0.99: why it is never shown";
  // Micros are millionths of the currency unit: 0.99 × 1,000,000 = 990,000. This keeps the cents
  // that the whole-unit `price` drops.
  EXPECT_EQ(ten.priceMicros, 990000);
  EXPECT_EQ(store.catalogue()[7].kind, ProductKind::NonConsumable);
  EXPECT_EQ(store.catalogue()[8].kind, ProductKind::Subscription);
  EXPECT_EQ(store.catalogue()[0].kind, ProductKind::Consumable);
  EXPECT_EQ(ten.title, "10 张门票");
  // Storefront and language are set separately: the first picks the price text and currency, the
  // second the title. The default settings gave a dollar price with a Chinese title.
  LocalStoreSettings euro = settings();
  euro.storefront = "EUR";
  euro.language = "EN";
  LocalStore& eu = start(euro);
  EXPECT_EQ(eu.catalogue()[2].priceText, "0,99 €");
  EXPECT_EQ(eu.catalogue()[2].currency, "EUR");
  EXPECT_EQ(eu.catalogue()[2].title, "10 Tickets");
}

// One bad product fails the listing whole, naming the field: skipping it would shift the indices.
TEST_F(LocalStoreTest, ADamagedListingFailsTheStartAndSaysWhere) {
  struct Case {
    const char* text;
    const char* says;
  };
  // Each text gets past the checks of the ones before it and stops at a later one: the JSON
  // itself, an empty list, the kind, the price, then the id. The fourth has only a EUR price while
  // the settings keep the USD storefront. In the last, the second product repeats the first one's
  // id, so the message names index 1.
  const Case cases[] = {
      {"not json", "not a JSON object"},
      {R"({"products": []})", "no products"},
      {R"({"products": [{"name": "A", "id": "a", "kind": "gift", "prices": {"USD": {"text": "$1", "micros": 1}}}]})",
       "products[0].kind: 'gift' is not"},
      {R"({"products": [{"name": "A", "id": "a", "kind": "consumable", "prices": {"EUR": {"text": "1 €", "micros": 1}}}]})",
       "products[0].prices.USD: no price for this storefront"},
      {R"({"products": [{"name": "A", "id": "a", "kind": "consumable", "prices": {"USD": {"text": "$1", "micros": 1}}},
                        {"name": "B", "id": "a", "kind": "consumable", "prices": {"USD": {"text": "$1", "micros": 1}}}]})",
       "products[1].id: 'a' is listed twice"},
  };
  for (const Case& c : cases) {
    const std::string file = dir + "/catalogue.json";
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before start() reads it. Each round overwrites the same file.
    std::ofstream(file) << c.text;
    LocalStoreSettings s = settings();
    s.catalogueFile = file;
    LocalStore& store = start(s);
    EXPECT_EQ(started, -1) << c.text;
    EXPECT_FALSE(store.initialized());
    // The log is not cleared between rounds, so each case needs a message that no earlier case
    // produces.
    EXPECT_TRUE(logs.has(c.says)) << c.says;
    EXPECT_EQ(buy(store, 0)->outcome, PurchaseOutcome::Failed) << "buying before a start fails";
  }
}

// Each forced answer, then the ledger it leaves; ids are unique even across two ledgers.
TEST_F(LocalStoreTest, ForcedAnswersAndTheLedgerTheyLeave) {
  LocalStore& store = start(settings());
  // `forced` is what the store is told to do and `answered` is what the buyer hears. They differ
  // for Duplicate, where the buy itself succeeds and the same transaction is then reported a
  // second time through the updates.
  struct Case {
    PurchaseOutcome forced;
    PurchaseOutcome answered;
    bool transaction, pending;
    size_t updates;
  };
  const Case cases[] = {
      {PurchaseOutcome::Success, PurchaseOutcome::Success, true, false, 0},
      {PurchaseOutcome::Cancelled, PurchaseOutcome::Cancelled, false, false, 0},
      {PurchaseOutcome::Failed, PurchaseOutcome::Failed, false, false, 0},
      {PurchaseOutcome::Pending, PurchaseOutcome::Pending, true, true, 0},
      {PurchaseOutcome::Duplicate, PurchaseOutcome::Success, true, false, 1},
  };
  std::set<std::string> ids;
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::toString(c.forced));
    updates.clear();
    // One store serves all the rounds, so the ledger is compared with its size before the buy.
    // Over the five cases it goes from 0 to 1, 1, 1, 2 and 3.
    const size_t before = store.ledger().size();
    store.forceNext(c.forced);
    const std::optional<StorePurchase> answer = buy(store, 3);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, c.answered);
    EXPECT_EQ(answer->product.id, "com.gym.ticket35");
    EXPECT_EQ(!answer->transactionId.empty(), c.transaction);
    EXPECT_EQ(store.ledger().size(), before + (c.transaction ? 1 : 0));
    if (c.transaction) {
      EXPECT_EQ(store.ledger().back().pending, c.pending);
      ids.insert(answer->transactionId);
    }
    ASSERT_EQ(updates.size(), c.updates);
    if (c.updates) {
      EXPECT_EQ(updates[0].outcome, PurchaseOutcome::Duplicate);
      EXPECT_EQ(updates[0].transactionId, answer->transactionId);
    }
    EXPECT_FALSE(store.forcedNext()) << "a forced answer is for one buy";
  }
  // Success, Pending and Duplicate each left one transaction. Three distinct ids show that none
  // was used again.
  EXPECT_EQ(ids.size(), 3u);
  // The pending one, paid: reported through the updates, once.
  updates.clear();
  // The first call settles the one pending entry and the second finds none left. The report comes
  // with the next frame, which is why the updates are counted after frames(1).
  EXPECT_TRUE(store.completePending());
  EXPECT_FALSE(store.completePending());
  frames(1);
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].outcome, PurchaseOutcome::Success);
  // Another store on a fresh ledger never reuses an id.
  LocalStoreSettings other = settings();
  // An empty ledger gives the new store no earlier ids to look at, so an id derived from the
  // ledger's contents alone could repeat one already handed out.
  other.ledgerFile = dir + "/other-ledger.json";
  LocalStore& second = start(other);
  const std::optional<StorePurchase> fresh = buy(second, 3);
  EXPECT_EQ(ids.count(fresh->transactionId), 0u) << fresh->transactionId;
}

// What is not acknowledged is reported again after every start; a consumable acknowledged is
// used up, a non-consumable stays owned and is what restore returns.
TEST_F(LocalStoreTest, UnacknowledgedPurchasesComeBackAndRestoreReturnsWhatIsOwned) {
  // A pointer, because each restart below puts another store in its place.
  LocalStore* store = &start(settings());
  const std::string ticket = buy(*store, 2)->transactionId;
  const std::string noads = buy(*store, 7)->transactionId;
  // Neither purchase was acknowledged, so the restart reports both, in the order they were bought.
  store = &start(settings());
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_TRUE(updates[0].redelivered);
  EXPECT_EQ(updates[0].transactionId, ticket);
  EXPECT_EQ(updates[1].transactionId, noads);
  store->acknowledge(ticket);
  store->acknowledge(noads);
  store->acknowledge("LOCAL.unknown");  // ignored
  store = &start(settings());
  EXPECT_TRUE(updates.empty());
  std::vector<platform::StoreProduct> owned;
  bool ok = false;
  store->restore([&](bool r, const std::vector<platform::StoreProduct>& o, const std::string&) { ok = r, owned = o; });
  frames(1);
  EXPECT_TRUE(ok);
  ASSERT_EQ(owned.size(), 1u);
  EXPECT_EQ(owned[0].id, "com.gym.noads");
  buy(*store, 7);  // bought twice: restored once
  // The flag serves a single restore: the one after it succeeds without the test resetting it.
  store->failRestore = true;
  store->restore([&](bool r, const std::vector<platform::StoreProduct>& o, const std::string&) { ok = r, owned = o; });
  frames(1);
  EXPECT_FALSE(ok);
  store->restore([&](bool r, const std::vector<platform::StoreProduct>& o, const std::string&) { ok = r, owned = o; });
  frames(1);
  EXPECT_TRUE(ok);
  EXPECT_EQ(owned.size(), 1u);
}

// A damaged ledger is moved aside with a message and the store starts empty; the file is never
// left half written (a new file renamed over the old).
TEST_F(LocalStoreTest, ADamagedLedgerIsMovedAsideAndTheStoreGoesOn) {
  // Valid JSON with a number as the transaction, so it is the check of the fields that has to
  // refuse it, not the JSON parser.
  std::ofstream(dir + "/store-ledger.json") << R"({"transactions": [{"transaction": 5}]})";
  LocalStore& store = start(settings());
  EXPECT_EQ(started, 11);
  EXPECT_TRUE(store.ledger().empty());
  EXPECT_TRUE(logs.has("Failed to read store ledger"));
  bool aside = false;
  // What follows the prefix is not fixed, so the directory is searched. rfind with position 0
  // matches only at the start of the name.
  for (const auto& f : std::filesystem::directory_iterator(dir))
    aside = aside || f.path().filename().string().rfind("store-ledger.json.corrupt-", 0) == 0;
  EXPECT_TRUE(aside);
  // This purchase makes the store write a ledger again. The checks below look for a leftover
  // temporary file and read the result back with the ledger's own parser.
  buy(store, 0);
  EXPECT_FALSE(std::filesystem::exists(dir + "/store-ledger.json.new"));
  std::vector<platform::LedgerEntry> read;
  std::ifstream in(dir + "/store-ledger.json");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(platform::StoreLedger::parse(text, read, nullptr));
  EXPECT_EQ(read.size(), 1u);
}

// In a window the sheet asks: buy, cancel, Escape, or the sheet taken away; one buy at a time.
TEST_F(LocalStoreTest, TheSheetAsksThePlayer) {
  LocalStore& store = start(settings(true));
  // `how` is either the name of a button node on the sheet or one of two words, Escape and
  // destroy, handled separately below.
  struct Case {
    const char* how;
    PurchaseOutcome outcome;
  };
  for (const Case& c : {Case{"StoreBuy", PurchaseOutcome::Success}, Case{"StoreCancel", PurchaseOutcome::Cancelled},
                        Case{"Escape", PurchaseOutcome::Cancelled}, Case{"destroy", PurchaseOutcome::Cancelled}}) {
    SCOPED_TRACE(c.how);
    std::optional<StorePurchase> answer;
    store.buy(8, [&answer](const StorePurchase& p) { answer = p; });
    frames(2);
    ASSERT_NE(store.dialog(), nullptr);
    EXPECT_FALSE(answer) << "the sheet waits for the player";
    EXPECT_EQ(store.dialog()->findDeep("Price")->getComponent<gr::Text>()->text, "$1.99");
    std::optional<StorePurchase> second;
    // A buy made while the sheet is open is refused on the next frame and leaves the first one
    // waiting. The first answer is checked only after the sheet has been dealt with.
    store.buy(3, [&second](const StorePurchase& p) { second = p; });
    frames(1);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->outcome, PurchaseOutcome::Failed) << "one buy at a time";
    const std::string how = c.how;
    if (how == "Escape") {
      // The key stays down for one frame so that the sheet can see it, and is released so that the
      // next case starts with it up.
      engine.input().injectKey(gr::Key::Escape, true);
      frames(1);
      engine.input().injectKey(gr::Key::Escape, false);
    } else if (how == "destroy") {
      store.dialog()->destroy();
    } else {
      store.dialog()->findDeep(c.how)->getComponent<gr::Button>()->click();
    }
    frames(2);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->outcome, c.outcome);
    // The cases share one store, so both the sheet and the waiting buy must be gone here.
    // Otherwise the next case's buy would be refused as a second one.
    EXPECT_EQ(store.dialog(), nullptr);
    EXPECT_FALSE(store.waiting());
  }
}

// The automation command: each knob, and a wrong field changes nothing.
TEST_F(LocalStoreTest, TheStoreCommandDrivesTheKnobsAndRefusesWrongFields) {
  EXPECT_EQ(command({{"cmd", "store"}})["error"], "this run has no local store");
  LocalStore& store = start(settings());
  EXPECT_EQ(command({{"next", "pending"}})["next"], "pending");
  // Uses up the forced "pending" and leaves a pending transaction for the `complete` commands. It
  // also leaves no forced answer, which the loop of wrong commands relies on.
  buy(store, 3);
  Json answer = command({{"complete", true}});
  EXPECT_EQ(answer["error"], "");
  EXPECT_EQ(answer["transactions"][0]["pending"], false);
  EXPECT_EQ(command({{"complete", true}})["error"], "no pending transaction");
  for (const Json& wrong : {Json{{"next", "maybe"}}, Json{{"complete", 3}}, Json{{"answer", "yes"}},
                            Json{{"fail_starts", -1}}, Json{{"restore", "ok"}}, Json{{"answer", "buy"}}}) {
    EXPECT_NE(command(wrong)["error"], "") << wrong.dump();
    EXPECT_FALSE(store.forcedNext()) << wrong.dump();
  }
  // One command may set several knobs: the forced answer is read back from the reply, the count of
  // starts to fail from the store itself.
  EXPECT_EQ(command({{"next", "duplicate"}, {"fail_starts", 2}})["next"], "duplicate");
  EXPECT_EQ(store.failInits, 2);
  EXPECT_EQ(command({{"next", "none"}})["next"], "none");
}

}  // namespace
