/*
 * Moves one pickup along a curve and turns a tap into a rewarded video. A single tween on the node
 * drives the position, and either its end or onRewardSuccessItem destroys the node.
 */
#include "game/boosts/ItemFly.h"

#include "engine/core/content_fields.h"
#include "engine/core/log.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "game/gym/Sound_Manager.h"
#include "game/services/Advertisements.h"
#include "game/state/common.h"

using Ultility::common;

void ItemFly::deserialize(const nlohmann::json& data) {
  gr::ContentFields in(data);
  int type = static_cast<int>(Type_item);
  in.read("Type_item", type);
  in.finish();
  // A kind the game has no grant for would be paid as double damage; refuse it here instead.
  if (type < static_cast<int>(TYPE_ITEM_FLY::GOLD) || type > static_cast<int>(TYPE_ITEM_FLY::DAME))
    throw gr::ContentFieldError({{"Type_item", "expected 0..3, got " + std::to_string(type)}});
  Type_item = static_cast<TYPE_ITEM_FLY>(type);
}

void ItemFly::awake() {
  if (auto* button = node().getComponent<gr::Button>()) button->onClick.addListener([this] { onTouchItem(); });
}

void ItemFly::fly(const std::vector<glm::vec2>& points, float seconds) {
  // The current position becomes the first point, so the caller must place the node before calling
  // fly.
  std::vector<glm::vec3> all{glm::vec3(node().rectTransform().anchoredPosition, 0.0f)};
  for (const glm::vec2& p : points) all.emplace_back(p, 0.0f);
  // Kept in a member because the tween reads the path long after fly has returned.
  path_ = gr::TweenPath(std::move(all), gr::PathType::CatmullRom, kPathResolution);
  flightSeconds = seconds;
  // A second call replaces the flight under way instead of running beside it.
  gr::tween::kill(node());
  gr::tween::value(node(), 0.0f, 1.0f, seconds,
                   [this](float f) { node().rectTransform().anchoredPosition = glm::vec2(path_.at(f)); })
      .ease(gr::Ease::Linear)
      .onComplete([this] { node().destroy(); });
}

void ItemFly::stopFly() {
  gr::tween::kill(node());
  // flying() tests this value, so it must go to 0 with the tween.
  flightSeconds = 0.0f;
}

void ItemFly::onTouchItem() {
  if (Sound_Manager::Instance) Sound_Manager::Instance->playSoundButton();
  Advertisements* ads = Advertisements::Instance();
  if (!ads) {
    gr::log::error("boosts", "Failed to show the rewarded video for a flying pickup: no ad policy in this run");
    return;
  }
  // Both values must be in place before the ad is asked for, because the reward handler reads the
  // kind from common. Stored there, it outlives this pickup, whose flight may end during the
  // video.
  common::item_type_support = Type_item;
  ads->TYPE_REWARD = Advertisements::TYPE_REWARD_ITEM_SUPPORT;
  ads->ShowRewardedAd();
}

void ItemFly::onRewardSuccessItem() {
  stopFly();
  node().destroy();
}
