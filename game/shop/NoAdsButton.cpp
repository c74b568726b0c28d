/*
 * Hides its own node on enabling when prefs hold a non-empty remove-ads text.
 */
#include "game/shop/NoAdsButton.h"

#include "engine/prefs/prefs.h"
#include "game/state/common.h"

using Ultility::common;

void NoAdsButton::onEnable() {
  gr::Prefs* prefs = common::prefs();
  if (prefs && !prefs->getString(common::DataKey_RemoveAds, "").empty()) node().setActive(false);
}
