#pragma once
// Easing curves: map a tween's linear progress t (0..1) to the eased progress.
// - Every curve returns exactly 0 at t = 0 and exactly 1 at t = 1; Back and Elastic leave
//   0..1 in between (overshoot), so targets pass their end value on the way.
// - `param` tunes a family: Back = overshoot (1.70158), Elastic = amplitude (1, with
//   period 0.3, 0.45 for InOut), Flash = number of flashes (3). NaN means the default.
// - Flash is a quick blink toward the end: the flashes split the time into equal steps;
//   odd steps rush to the end value, even steps fall back to the underlying ramp (linear for
//   Flash, quad for InFlash / OutFlash / InOutFlash), so the value flickers toward the end
//   with ever smaller falls. One flash is the plain ramp.
#include <limits>

namespace gr {

enum class Ease {
  Linear,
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
  Flash,
  InFlash,
  OutFlash,
  InOutFlash,
};

inline constexpr float kEaseDefault = std::numeric_limits<float>::quiet_NaN();

// Eased progress for `t`; t outside 0..1 is clamped.
float evaluate(Ease ease, float t, float param = kEaseDefault, float period = kEaseDefault);

// "OutBack" and the like; "?" for values outside the enum. For logs and test names.
const char* easeName(Ease ease);

}  // namespace gr
