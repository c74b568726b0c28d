/*
 * Offers flying pickups one at a time and pays for the tapped one. A timer runs checkAddNewItem,
 * which hands over to randonItemFly when nothing blocks it; that creates a child, starts its
 * flight and sets the next timer. The reward comes back through the handler registered in awake,
 * which uses the kind the tapped pickup left in common. The live children are the only record of
 * what is flying.
 */
#include "game/boosts/ItemFlyAround.h"

#include <algorithm>

#include "engine/automation/context.h"
#include "engine/automation/registry.h"
#include "engine/core/content_fields.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/engine.h"
#include "engine/scene/scene.h"
#include "engine/ui/ui_layout.h"
#include "game/boosts/ItemFly.h"
#include "game/gym/CanvasManager.h"
#include "game/gym/CharacterScript.h"
#include "game/services/Advertisements.h"
#include "game/state/common.h"

using Ultility::common;

void ItemFlyAround::deserialize(const nlohmann::json& data) {
  gr::ContentFields in(data);
  in.read("pre_coin", pre_coin);
  in.read("pre_coin_x2", pre_coin_x2);
  in.read("pre_energy", pre_energy);
  in.read("pre_dame", pre_dame);
  in.finish();
}

void ItemFlyAround::awake() {
  if (!Instant) Instant = this;
  // Reaches the published spawner, so the process-wide table never holds a stale one.
  Advertisements::registerReward(Advertisements::TYPE_REWARD_ITEM_SUPPORT, [] {
    if (ItemFlyAround* s = Instant)
      s->callItemRewardSucces();
    else if (CanvasManager* m = CanvasManager::Instants) {
      // A video that ends after the gym scene has gone still pays, once (the next gym's spawner
      // would have no pickup to remove).
      if (common::item_type_support != TYPE_ITEM_FLY::NOT_HAVE) m->onShowItemSupport(common::item_type_support);
      common::item_type_support = TYPE_ITEM_FLY::NOT_HAVE;
    }
  });
  if (auto* automation = gr::automation::Context::of(engine())) registerAutomation(automation->registry());
}

void ItemFlyAround::onDestroy() {
  if (Instant == this) Instant = nullptr;
}

void ItemFlyAround::callItemFlyAfterLoad() {
  if (common::isTutorial) return;
  scheduleCheck(kStartSeconds);
}

void ItemFlyAround::scheduleCheck(float seconds) {
  // Replacing the pending check keeps a single chain of checks, however often this is called.
  if (check_) cancelInvoke(check_);
  check_ = invoke(seconds, [this] {
    // Cleared before the check runs, because the check may schedule another one and store its id
    // here. Clearing afterwards would lose that id, and it could no longer be cancelled.
    check_ = 0;
    checkAddNewItem();
  });
}

std::vector<ItemFly*> ItemFlyAround::flyingItems() const {
  std::vector<ItemFly*> out;
  for (gr::Node* child : node().children())
    if (!child->destroyed())
      if (auto* item = child->getComponent<ItemFly>()) out.push_back(item);
  return out;
}

// Starts with GOLD, adds each boost whose time has run out, then drops the kinds in flight. With
// 30 seconds of double coins left, a GOLD pickup flying and offer_dame on, the result is ENERGY
// and DAME. Without a CanvasManager every boost counts as idle.
std::vector<TYPE_ITEM_FLY> ItemFlyAround::candidateKinds() const {
  const CanvasManager* m = CanvasManager::Instants;
  const auto idle = [](float left) { return left <= 0.0f; };
  std::vector<TYPE_ITEM_FLY> kinds{TYPE_ITEM_FLY::GOLD};
  if (!m || idle(m->time_x2_coin)) kinds.push_back(TYPE_ITEM_FLY::GOLD_X2);
  if (!m || idle(m->time_x2_energy)) kinds.push_back(TYPE_ITEM_FLY::ENERGY);
  if (offer_dame && (!m || idle(m->time_x2_dame))) kinds.push_back(TYPE_ITEM_FLY::DAME);
  for (const ItemFly* item : flyingItems()) std::erase(kinds, item->Type_item);
  return kinds;
}

const std::string& ItemFlyAround::prefabOf(TYPE_ITEM_FLY kind) const {
  switch (kind) {
    case TYPE_ITEM_FLY::GOLD_X2: return pre_coin_x2;
    case TYPE_ITEM_FLY::ENERGY: return pre_energy;
    case TYPE_ITEM_FLY::DAME: return pre_dame;
    default: return pre_coin;
  }
}

glm::vec2 ItemFlyAround::areaSize() const {
  const glm::vec2 size = gr::referenceRectOf(node()).size;
  // The layout rect is empty when the node is not under a Canvas; the fixed size then still gives
  // a usable flight path.
  return size.x > 0.0f && size.y > 0.0f ? size : glm::vec2(1920.0f, 1080.0f);
}

void ItemFlyAround::randonItemFly() {
  if (common::isTutorial) return;
  const std::vector<TYPE_ITEM_FLY> kinds = candidateKinds();
  if (kinds.empty()) return;
  gr::Random& random = engine().random();
  // Relies on range leaving out its upper bound, since an index equal to the size would be past
  // the end.
  const TYPE_ITEM_FLY kind = kinds[static_cast<size_t>(random.range(0, static_cast<int>(kinds.size())))];
  gr::Node* made = scene().instantiatePrefab(prefabOf(kind), &node());
  ItemFly* item = made ? made->getComponent<ItemFly>() : nullptr;
  if (!item) {
    gr::log::error("boosts",
                   "Failed to create the flying pickup '" + prefabOf(kind) + "': no such prefab, or it has no ItemFly");
    if (made) made->destroy();
    return;
  }
  // Overrides the kind from the prefab's own data, so the later grant matches the kind drawn here.
  item->Type_item = kind;
  // Named after the prefab's file ("ItemFly_coin"), not its path: paths below the canvas
  // separate nodes with '/'.
  const std::string& prefab = prefabOf(kind);
  // For a name without a slash, rfind gives npos, and npos + 1 wraps to 0, so the whole name is
  // kept.
  made->setName(prefab.substr(prefab.rfind('/') + 1));
  ++spawned;
  const glm::vec2 area = areaSize();
  // Set before fly, which takes this position as the start of the curve.
  made->rectTransform().anchoredPosition = {0.0f, area.y / 2.0f};
  made->setLocalScale(glm::vec3(kPickupScale));
  // One draw picks the side for both middle points and the end point, so the curve does not cross
  // to the other half between them. In a 1920 x 1080 area, going right with d 150 and c 120, the
  // points are (0, 540), (150, 540), (120, -540) and (480, 0).
  const bool right = random.range(0, 2) == 0;
  const float d = static_cast<float>(right ? random.range(100, 200) : random.range(-199, -99));
  const float c = static_cast<float>(right ? random.range(100, 200) : random.range(-199, -99));
  const float w = right ? area.x : -area.x;
  item->fly({{d, area.y / 2.0f}, {c, -area.y / 2.0f}, {w / 4.0f, 0.0f}}, kFlightSeconds);
  // The check comes after 50 seconds and the flight lasts 40, so this pickup has normally gone by
  // then. A return further up sets no new check.
  scheduleCheck(kCheckSeconds);
}

void ItemFlyAround::checkAddNewItem() {
  // With no character in the scene, no status holds the pickup back.
  if (const CharacterScript* c = CharacterScript::Instance()) {
    switch (c->_status) {
      case STATUS::SLAPING:
      case STATUS::FIGHTING:
      case STATUS::OLYMPIC_SWIM:
      case STATUS::OLYMPIC_SWIMMING:
      case STATUS::OLYMPIC_SWIMMING_BACK: return;
      default: break;
    }
  }
  if (!flyingItems().empty()) return;
  randonItemFly();
}

void ItemFlyAround::removeAllChildFly() {
  cancelInvoke();
  // The cancelled id must be forgotten too, or checkPending would go on reporting a check.
  check_ = 0;
  // flyingItems returns its own vector, so destroying pickups does not disturb the loop.
  for (ItemFly* item : flyingItems()) item->onRewardSuccessItem();
}

void ItemFlyAround::callItemRewardSucces() {
  const TYPE_ITEM_FLY kind = common::item_type_support;
  if (kind == TYPE_ITEM_FLY::NOT_HAVE) return;  // already paid: one video, one grant
  // Cleared before the grant, so a repeated call finds no kind and pays nothing more.
  common::item_type_support = TYPE_ITEM_FLY::NOT_HAVE;
  if (CanvasManager* m = CanvasManager::Instants)
    m->onShowItemSupport(kind);
  else
    gr::log::error("boosts", "Failed to grant a flying pickup: no gym scene controller");
  for (ItemFly* item : flyingItems())
    if (item->Type_item == kind) item->onRewardSuccessItem();
  // Comes after the removal, so the pickup just paid for does not block its successor; one of
  // another kind still in flight does.
  checkAddNewItem();
}

void ItemFlyAround::registerAutomation(gr::automation::Registry& registry) {
  using C = ItemFlyAround;
  auto c = registry.controller("ItemFlyAround", [] { return C::Instant; });
  GR_REGISTER_FIELDS(c, ITEMFLYAROUND_FIELDS);
  c.field("flying", [](C& s) {
    std::vector<int> kinds;
    for (const ItemFly* item : s.flyingItems()) kinds.push_back(static_cast<int>(item->Type_item));
    return kinds;
  });
  c.field("checkPending", [](C& s) { return s.checkPending(); });
  // The oldest pickup in flight (the one a script would tap).
  auto item = registry.controller("ItemFly", []() -> ItemFly* {
    // Without a spawner or a live pickup there is no target, and the controller is null.
    if (!Instant) return nullptr;
    const auto items = Instant->flyingItems();
    return items.empty() ? nullptr : items.front();
  });
  GR_REGISTER_FIELDS(item, ITEMFLY_FIELDS);
  item.method("onTouchItem", &ItemFly::onTouchItem);
  c.method("callItemFlyAfterLoad", &C::callItemFlyAfterLoad);
  c.method("randonItemFly", &C::randonItemFly);
  c.method("checkAddNewItem", &C::checkAddNewItem);
  c.method("removeAllChildFly", &C::removeAllChildFly);
  c.method("callItemRewardSucces", &C::callItemRewardSucces);
}
