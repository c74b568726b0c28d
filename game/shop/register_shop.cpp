#include "engine/scene/component.h"
#include "game/register_game_components.h"
#include "game/shop/Control_shop.h"
#include "game/shop/HatPicture.h"
#include "game/shop/newItemShopOpen.h"
#include "game/shop/require_Each_Hat.h"

// Component types of the shop panel.
void registerShopComponents() {
  auto& registry = gr::ComponentRegistry::instance();
  registry.add<Control_shop>("Control_shop");
  registry.add<require_Each_Hat>("require_Each_Hat");
  registry.add<HatPicture>("HatPicture");
  registry.add<newItemShopOpen>("newItemShopOpen");
}
