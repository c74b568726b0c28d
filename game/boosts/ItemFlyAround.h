#pragma once
// ItemFlyAround: the spawner of the flying pickups (Instant), a full-screen UI node of the HUD
// canvas; the pickups are its children, created from one prefab per kind.
// - callItemFlyAfterLoad(): the first pickup kStartSeconds later (nothing during the tutorial).
// - randonItemFly(): one pickup of a kind not running as a boost and not already flying
//   (GOLD is always a candidate), from (0, height / 2) through two random points near the
//   middle and (±width / 4, 0) in kFlightSeconds; the next check kCheckSeconds later (one
//   pending check at a time). Nothing during the tutorial or with no candidate left.
// - checkAddNewItem(): randonItemFly when no pickup flies and no fight or race is on.
// - removeAllChildFly(): cancels the pending calls and destroys every pickup.
// - callItemRewardSucces(): the success of TYPE_REWARD_ITEM_SUPPORT. Grants the tapped kind
//   (common::item_type_support) once through CanvasManager::onShowItemSupport, whether or not
//   its pickup still flies, clears the kind, removes the flying pickups of that kind and asks
//   for the next one. With no kind pending it grants nothing.
// - DAME (double damage, for the fights) is a candidate while offer_dame (default on).
// Scene-file fields: "pre_coin", "pre_coin_x2", "pre_energy", "pre_dame" (prefab names).
#include <string>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"
#include "game/state/TYPE_ITEM_FLY.h"

namespace gr::automation {
class Registry;
}

class ItemFly;

class ItemFlyAround : public gr::Behaviour {
 public:
  static inline ItemFlyAround* Instant = nullptr;

  static constexpr float kStartSeconds = 5.0f;
  static constexpr float kFlightSeconds = 40.0f;
  static constexpr float kCheckSeconds = 50.0f;
  static constexpr float kPickupScale = 0.7f;

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define ITEMFLYAROUND_FIELDS(X)                         \
  X(std::string, pre_coin, "boosts/ItemFly_coin")       \
  X(std::string, pre_coin_x2, "boosts/ItemFly_coin_x2") \
  X(std::string, pre_energy, "boosts/ItemFly_energy")   \
  X(std::string, pre_dame, "boosts/ItemFly_dame")       \
  X(bool, offer_dame, true)                             \
  X(int, spawned, 0) /* pickups created in this scene */
  ITEMFLYAROUND_FIELDS(GR_DECLARE_FIELD)

  void callItemFlyAfterLoad();
  void randonItemFly();
  void checkAddNewItem();
  void removeAllChildFly();
  void callItemRewardSucces();

  // The kinds randonItemFly may pick now, in TYPE_ITEM_FLY order.
  std::vector<TYPE_ITEM_FLY> candidateKinds() const;
  std::vector<ItemFly*> flyingItems() const;  // live pickups, oldest first
  bool checkPending() const { return check_ != 0; }

  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  const std::string& prefabOf(TYPE_ITEM_FLY kind) const;
  glm::vec2 areaSize() const;  // the spawner's size in reference pixels
  void scheduleCheck(float seconds);

  gr::InvokeId check_ = 0;
};
