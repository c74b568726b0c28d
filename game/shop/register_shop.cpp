/*
 * Ties each shop behaviour's C++ type to a text name in the one shared component registry; nothing
 * is created here.
 */
#include "engine/scene/component.h"
#include "game/register_game_components.h"
#include "game/shop/Control_iap.h"
#include "game/shop/Control_no_ads.h"
#include "game/shop/Control_shop.h"
#include "game/shop/HatPicture.h"
#include "game/shop/NoAdsButton.h"
#include "game/shop/ShopScript.h"
#include "game/shop/newItemShopOpen.h"
#include "game/shop/require_Each_Hat.h"

// Component types of the shop panel, the store and the remove-ads offer.
void registerShopComponents() {
  // Kept as a reference, since a copy would take the names and vanish on return.
  auto& registry = gr::ComponentRegistry::instance();
  // Renaming a class leaves its registered name unchanged unless the string is edited too.
  registry.add<Control_shop>("Control_shop");
  registry.add<require_Each_Hat>("require_Each_Hat");
  registry.add<ShopScript>("ShopScript");
  registry.add<Control_iap>("Control_iap");
  registry.add<Control_no_ads>("Control_no_ads");
  registry.add<NoAdsButton>("NoAdsButton");
  registry.add<HatPicture>("HatPicture");
  registry.add<newItemShopOpen>("newItemShopOpen");
}
