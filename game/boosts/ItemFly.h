#pragma once
// ItemFly: one flying pickup of the HUD (a coin bag, double coins, double energy, double damage).
// - Sits on a pickup prefab's root (prefabs/boosts/ItemFly_*): a UI node with a Button, which
//   calls onTouchItem. Scene-file field: "Type_item" (the TYPE_ITEM_FLY value).
// - fly(points, seconds): from where it is through every point, in the spawner's space, on a
//   Catmull-Rom curve at constant speed; at the end it destroys itself.
// - onTouchItem stores its kind in common::item_type_support and asks the ad policy for a
//   rewarded video; the grant is the spawner's (ItemFlyAround::callItemRewardSucces), made once
//   even when this pickup has flown off before the video ends.
#include <glm/glm.hpp>
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"
#include "engine/tween/tween_path.h"
#include "game/state/TYPE_ITEM_FLY.h"

class ItemFly : public gr::Behaviour {
 public:
  static constexpr int kPathResolution = 10;

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define ITEMFLY_FIELDS(X)                          \
  X(TYPE_ITEM_FLY, Type_item, TYPE_ITEM_FLY::GOLD) \
  X(float, flightSeconds, 0.0f) /* length of the flight under way; 0: not flying */
  ITEMFLY_FIELDS(GR_DECLARE_FIELD)

  void fly(const std::vector<glm::vec2>& points, float seconds);
  void stopFly();  // the pickup stays where it is
  bool flying() const { return flightSeconds > 0.0f; }
  const gr::TweenPath& path() const { return path_; }

  void onTouchItem();
  // This pickup's part of a granted reward: it stops and goes (the spawner grants the kind).
  void onRewardSuccessItem();

  void deserialize(const nlohmann::json& data) override;
  void awake() override;

 private:
  gr::TweenPath path_;
};
