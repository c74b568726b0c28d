#pragma once
// Easing of a keyframe segment. A key's ease shapes the motion from the previous key to it
// ("go to this pose with OutBack"); the first key's ease is unused.
// - A key eases with the tweens' curves (engine/tween/ease.h: Penner's forms, defaults
//   included), so a pose eased OutElastic moves as a tween with it does; back and elastic eases
//   overshoot. The Flash family is a tween's blink, not a motion: keys do not take it.
// - Step holds the previous key until the segment ends.
#include <optional>
#include <string_view>

#include "engine/tween/ease.h"

namespace gr {

struct KeyEase {
  Ease curve = Ease::Linear;
  bool step = false;

  static constexpr KeyEase hold() { return {Ease::Linear, true}; }
  bool operator==(const KeyEase&) const = default;
};

// "Linear", "Step", "OutBack", ... as the tweens name their curves (case matters).
std::optional<KeyEase> keyEaseFromName(std::string_view name);
// Maps segment progress u in [0, 1] to a blend weight; both ends are met exactly.
float applyKeyEase(KeyEase ease, float u);

}  // namespace gr
