/*
 * Paints a row of markers from the saved slap level each time the object is enabled. The three
 * colours can come from scene data and the row is bound on waking; without it nothing is painted.
 */
#include "game/fights/reward_info_slap.h"

#include "engine/ui/image.h"
#include "engine/ui/ui_json.h"
#include "game/state/common.h"

using Ultility::common;

void reward_info_slap::deserialize(const nlohmann::json& data) {
  gr::UiJson in(data);
  in.readColor("sf_not_open", sf_not_open);
  in.readColor("sf_now", sf_now);
  in.readColor("sf_win", sf_win);
  in.finish();
}

void reward_info_slap::awake() { list_road = bind("list_road"); }

void reward_info_slap::onEnable() { resetRoad(); }

void reward_info_slap::resetRoad() {
  if (!list_road) return;
  const auto& markers = list_road->children();
  const int level = common::save_enemy_slap;
  for (size_t n = 0; n < markers.size(); ++n) {
    const int i = static_cast<int>(n);
    auto* image = markers[n]->getComponent<gr::Image>();
    if (!image) continue;
    // With level 3 and five markers, 0 and 1 take sf_win, 2 takes sf_now, 3 takes sf_not_open, and
    // 4 matches no branch.
    if (i == level - 1)
      image->color = sf_now;
    else if (i >= level && n + 1 < markers.size())
      image->color = sf_not_open;
    else if (i < level - 1)
      image->color = sf_win;
  }
}
