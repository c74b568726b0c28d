#pragma once
// Control_iap: the shop's purchases page ("ShopMall/Inapp"): one button per product, with the
// store's own price text (never a number the game formats: 0.99 has no whole units).
// Published in Instant from awake.
// - Each Buy* sends its click event, clears inProcessBuyingPopupNoAds and buys its index
//   through ShopScript's press for its kind.
// - refresh() (when shown, when the store starts, after ad removal): the remove-ads offer
//   `noads` shows only while ads are not removed; each price label follows its product:
//   "Weekly: <price> <code>", "Monthly: <price> <code>", else "<price> <code>". A product the
//   store does not list keeps its label's "--".
// Binds (below its node, all optional): the buttons named after their operation ("BuySubWeek",
//   "BuySubMonth", "BuyVip1", "BuyVip2", "BuyTicket10" ... "BuyTicket260", "BuyRemoveAds"),
//   each with a Text child "Price"; "noads" (the remove-ads card); "onTouchRestorePurchase";
//   the close "btn_CloseIap".
#include <string>

#include "engine/scene/behaviour.h"

namespace gr::automation {
class Registry;
}

class Control_iap : public gr::Behaviour {
 public:
  static inline Control_iap* Instant = nullptr;

  void BuySubWeek();
  void BuySubMonth();
  void BuyVip1();
  void BuyVip2();
  void BuyTicket10();
  void BuyTicket35();
  void BuyTicket60();
  void BuyTicket90();
  void BuyTicket260();
  void BuyRemoveAds();
  void refresh();
  // The text of the price label of the button `button` ("" when there is none).
  std::string priceLabel(const std::string& button) const;

  void awake() override;
  void onEnable() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  void buy(const std::string& button);

  gr::Node* noads = nullptr;
};
