#pragma once
// Animation events: a clip calls a named method on its node at a point of the clip.
// - The Animator delivers each event to every component of its node that implements
//   AnimationEventReceiver (enabled or not, as a message to the node would be), then to its
//   std::function listeners.
// - The receiver dispatches by `function` itself ("endOfAnimation", "HammerEvent", ...).
#include <string>

namespace gr {

struct AnimationEvent {
  std::string function;
  std::string stringParameter;
  int intParameter = 0;
  float floatParameter = 0.0f;
};

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  virtual void onAnimationEvent(const AnimationEvent& e) = 0;
};

}  // namespace gr
