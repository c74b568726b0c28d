/*
 * Passes the scale read by deserialize to one endless tween; out and back take a second together.
 */
#include "game/widgets/auto_scale.h"

#include "engine/tween/tweens.h"
#include "engine/ui/ui_json.h"

void auto_scale::deserialize(const nlohmann::json& data) {
  gr::UiJson in(data);
  in.read("scaleto", scaleto);
  in.finish();
}

void auto_scale::start() {
  gr::tween::scale(node(), scaleto, 0.5f).ease(gr::Ease::InOutSine).loops(-1, gr::LoopType::Yoyo);
}
