/*
 * Restarts a scale tween whenever the node is enabled, using two settings that the scene data may
 * override.
 */
#include "game/gym/PanelPopIn.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/tween/tweens.h"

void PanelPopIn::onEnable() {
  // A panel shown again in mid-pop may still have its old tween, which would compete for the
  // scale.
  gr::tween::kill(node());
  node().setLocalScale(glm::vec3(from));
  gr::tween::scale(node(), 1.0f, seconds).ease(gr::Ease::OutBack);
}

void PanelPopIn::deserialize(const nlohmann::json& data) {
  const auto number = [&](const char* key, float& out, float low) {
    // A missing key keeps the default without logging.
    if (!data.contains(key)) return;
    if (data[key].is_number() && data[key].get<float>() >= low) {
      out = data[key].get<float>();
    } else {
      gr::log::error("gym", std::string("Failed to read PanelPopIn '") + key +
                                "': not a number >= " + std::to_string(low) + "; keeping " + std::to_string(out));
    }
  };
  number("from", from, 0.0f);
  number("seconds", seconds, 0.0f);
}
