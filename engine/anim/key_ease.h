#pragma once
// Easing of a keyframe segment. A key's ease shapes the motion from the previous key to it
// ("go to this pose with OutBack"); the first key's ease is unused.
#include <optional>
#include <string_view>

namespace gr {

enum class KeyEase {
  Linear,
  Step,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

std::optional<KeyEase> keyEaseFromName(std::string_view name);
// Maps segment progress u in [0, 1] to a blend weight with the tweens' curve of the same name
// (engine/tween/ease.h: Penner's forms, defaults included); back and elastic eases overshoot.
// Step holds the previous key until the segment ends.
float applyKeyEase(KeyEase ease, float u);

}  // namespace gr
