#include "engine/anim/key_ease.h"

#include <array>

#include "engine/tween/ease.h"

namespace gr {
namespace {

// Keys use the tweens' curves, so a pose eased with OutElastic moves as a tween with it does.
struct EaseEntry {
  std::string_view name;
  KeyEase key;
  Ease curve;  // unused for Step
};

constexpr std::array<EaseEntry, 32> kTable = {{
    {"Linear", KeyEase::Linear, Ease::Linear},
    {"Step", KeyEase::Step, Ease::Linear},
    {"InSine", KeyEase::InSine, Ease::InSine},
    {"OutSine", KeyEase::OutSine, Ease::OutSine},
    {"InOutSine", KeyEase::InOutSine, Ease::InOutSine},
    {"InQuad", KeyEase::InQuad, Ease::InQuad},
    {"OutQuad", KeyEase::OutQuad, Ease::OutQuad},
    {"InOutQuad", KeyEase::InOutQuad, Ease::InOutQuad},
    {"InCubic", KeyEase::InCubic, Ease::InCubic},
    {"OutCubic", KeyEase::OutCubic, Ease::OutCubic},
    {"InOutCubic", KeyEase::InOutCubic, Ease::InOutCubic},
    {"InQuart", KeyEase::InQuart, Ease::InQuart},
    {"OutQuart", KeyEase::OutQuart, Ease::OutQuart},
    {"InOutQuart", KeyEase::InOutQuart, Ease::InOutQuart},
    {"InQuint", KeyEase::InQuint, Ease::InQuint},
    {"OutQuint", KeyEase::OutQuint, Ease::OutQuint},
    {"InOutQuint", KeyEase::InOutQuint, Ease::InOutQuint},
    {"InExpo", KeyEase::InExpo, Ease::InExpo},
    {"OutExpo", KeyEase::OutExpo, Ease::OutExpo},
    {"InOutExpo", KeyEase::InOutExpo, Ease::InOutExpo},
    {"InCirc", KeyEase::InCirc, Ease::InCirc},
    {"OutCirc", KeyEase::OutCirc, Ease::OutCirc},
    {"InOutCirc", KeyEase::InOutCirc, Ease::InOutCirc},
    {"InBack", KeyEase::InBack, Ease::InBack},
    {"OutBack", KeyEase::OutBack, Ease::OutBack},
    {"InOutBack", KeyEase::InOutBack, Ease::InOutBack},
    {"InElastic", KeyEase::InElastic, Ease::InElastic},
    {"OutElastic", KeyEase::OutElastic, Ease::OutElastic},
    {"InOutElastic", KeyEase::InOutElastic, Ease::InOutElastic},
    {"InBounce", KeyEase::InBounce, Ease::InBounce},
    {"OutBounce", KeyEase::OutBounce, Ease::OutBounce},
    {"InOutBounce", KeyEase::InOutBounce, Ease::InOutBounce},
}};

constexpr bool tableInEnumOrder() {
  for (size_t i = 0; i < kTable.size(); ++i)
    if (static_cast<size_t>(kTable[i].key) != i) return false;
  return true;
}
static_assert(tableInEnumOrder(), "kTable is indexed by KeyEase");

}  // namespace

std::optional<KeyEase> keyEaseFromName(std::string_view name) {
  for (const auto& e : kTable)
    if (e.name == name) return e.key;
  return std::nullopt;
}

float applyKeyEase(KeyEase ease, float u) {
  // Keys are met exactly: the curves pin both ends.
  if (!(u > 0.0f)) return 0.0f;
  if (u >= 1.0f) return 1.0f;
  if (ease == KeyEase::Step) return 0.0f;
  return evaluate(kTable[static_cast<size_t>(ease)].curve, u);
}

}  // namespace gr
