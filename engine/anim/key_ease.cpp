#include "engine/anim/key_ease.h"

namespace gr {

std::optional<KeyEase> keyEaseFromName(std::string_view name) {
  if (name == "Step") return KeyEase::hold();
  for (int i = 0; i < static_cast<int>(Ease::Flash); ++i) {
    const auto curve = static_cast<Ease>(i);
    if (name == easeName(curve)) return KeyEase{curve};
  }
  return std::nullopt;
}

float applyKeyEase(KeyEase ease, float u) {
  // Keys are met exactly: the curves pin both ends.
  if (!(u > 0.0f)) return 0.0f;
  if (u >= 1.0f) return 1.0f;
  if (ease.step) return 0.0f;
  return evaluate(ease.curve, u);
}

}  // namespace gr
