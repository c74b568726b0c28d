// The back key over the store's confirmation sheet: one press answers the sheet (cancel) and
// leaves the shop behind it open; the next press closes the shop. Both back keys.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/input.h"
#include "store_fixture.h"

namespace shop::test {
namespace {

class StoreSheetBackKey : public StoreScene {
 protected:
  void interactiveStore() {
    dropShop();
    platform::LocalStoreSettings s;
    s.interactive = true;
    newStore(s);
    startShop();
  }
  void press(bool gamepad) {
    if (gamepad)
      engine.input().injectGamepadButton(gr::GamepadButton::B, true);
    else
      engine.input().injectKey(gr::Key::Escape, true);
    frames(2);
    if (gamepad)
      engine.input().injectGamepadButton(gr::GamepadButton::B, false);
    else
      engine.input().injectKey(gr::Key::Escape, false);
    frames(2);
  }
};

TEST_F(StoreSheetBackKey, OnePressCancelsThePurchaseAndTheShopStaysOpen) {
  for (const bool gamepad : {false, true}) {
    SCOPED_TRACE(gamepad ? "gamepad B" : "Escape");
    interactiveStore();
    common::num_ticket = 0;
    openPurchases();
    click("BuyTicket10", "Inapp");
    frames(1);
    ASSERT_NE(store->dialog(), nullptr) << "the sheet asks";
    press(gamepad);
    EXPECT_EQ(store->dialog(), nullptr) << "the sheet took the press";
    EXPECT_EQ(shop().lastOutcome, "cancel");
    EXPECT_EQ(common::num_ticket, 0);
    EXPECT_TRUE(shown("ShopMall") && shown("Inapp")) << "the same press closed the shop behind the sheet";
    press(gamepad);
    EXPECT_FALSE(shown("ShopMall")) << "the next press is the shop's";
  }
}

// The press taken by the first reader is gone for every later one in the frame.
TEST(BackPress, TakenOnceThenGoneUntilTheNextPress) {
  gr::Input in;
  in.injectKey(gr::Key::Escape, true);
  in.beginFrame();
  EXPECT_TRUE(in.backPressed());
  EXPECT_TRUE(in.takeBack());
  EXPECT_FALSE(in.takeBack());
  EXPECT_FALSE(in.getKeyDown(gr::Key::Escape));
  EXPECT_TRUE(in.getKey(gr::Key::Escape)) << "the key is still held";
  in.injectKey(gr::Key::Escape, false);
  in.beginFrame();
  EXPECT_FALSE(in.takeBack());
  in.injectKey(gr::Key::Escape, true);
  in.beginFrame();
  EXPECT_TRUE(in.takeBack()) << "a new press is there to take";
}

}  // namespace
}  // namespace shop::test
