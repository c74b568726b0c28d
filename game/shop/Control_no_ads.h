#pragma once
// Control_no_ads: the remove-ads offer panel ("NoAdsUI" under the HUD's "Panels"), opened after
// a number of interstitials (Advertisements::checkShowIapPopUpAfterInter) or from the HUD.
// - While it is shown the MREC stands in for the banner (the panel carries ChangeBannerMrec);
//   showing it sends "IAP_popup_remove_ads_show" and sets its price label from the store's
//   "com.gym.noads" ("<price> <code>"; "--" until the store has started).
// - BuyRemoveAds sends "IAP_popup_remove_ads_click", marks the purchase as the popup's
//   (inProcessBuyingPopupNoAds) and buys index 8; a removal that succeeds closes the panel.
// - Closing it brings back the top bars and returns the character from its stop.
// Binds (relative to its node): "Panel/btn_CloseNoAds", "Panel/btn_BuyRemoveAds" (Buttons),
//   "Panel/btn_BuyRemoveAds/txt_cost" (Text, optional).
#include "engine/scene/behaviour.h"

namespace gr::automation {
class Registry;
}

class Control_no_ads : public gr::Behaviour {
 public:
  static inline Control_no_ads* Instant = nullptr;

  void BuyRemoveAds();
  void onCloseNoAds();

  void awake() override;
  void onEnable() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);
};
