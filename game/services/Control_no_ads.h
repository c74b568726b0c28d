#pragma once
// Control_no_ads: the remove-ads offer panel ("NoAdsUI" under the HUD's "Panels"), opened after
// a number of interstitials (Advertisements::checkShowIapPopUpAfterInter) or from the HUD.
// - While it is shown the MREC stands in for the banner (the panel carries ChangeBannerMrec).
// - Closing it brings back the top bars and returns the character from its stop.
// - The purchase belongs to the shop; until the shop is built it is a pending call.
// Binds (relative to its node): "Panel/btn_CloseNoAds", "Panel/btn_BuyRemoveAds" (Buttons).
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
