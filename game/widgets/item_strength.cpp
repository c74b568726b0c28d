/*
 * Switches between pictures while one endless tween turns the node itself, so a switch does not
 * touch the spin.
 */
#include "game/widgets/item_strength.h"

#include "engine/tween/tweens.h"
#include "engine/ui/ui_json.h"

void item_strength::deserialize(const nlohmann::json& data) {
  gr::UiJson in(data);
  in.read("foot", foot);
  in.read("hand", hand);
  in.read("body", body);
  in.finish();
}

void item_strength::updateItem(int type) {
  const gr::NodeLink* shown = type == 1 ? &hand : type == 0 ? &foot : &body;
  // Compares the links' addresses, not their paths; a picture that is not found is skipped.
  for (const gr::NodeLink* picture : {&foot, &hand, &body})
    if (gr::Node* n = picture->get(node())) n->setActive(picture == shown);
}

void item_strength::start() {
  gr::tween::rotateLocal(node(), {0.0f, 0.0f, 360.0f}, 3.0f, gr::RotateMode::FastBeyond360)
      .relative()
      .ease(gr::Ease::InOutSine)
      .loops(-1, gr::LoopType::Yoyo);
}
