/*
 * Ties the node's enable and disable to the banner swap, doing nothing while no
 * AdvertisementsBanners instance exists.
 */
#include "game/services/ChangeBannerMrec.h"

#include "game/services/AdvertisementsBanners.h"

void ChangeBannerMrec::onEnable() {
  if (AdvertisementsBanners* banners = AdvertisementsBanners::Instance()) banners->changeToShowMrecHideBanner();
}

void ChangeBannerMrec::onDisable() {
  if (AdvertisementsBanners* banners = AdvertisementsBanners::Instance()) banners->changeToShowBannerHideMrec();
}
