#pragma once
// KnockOutAni: the slap fight's knock-out finale, on the character's body (found in the scene on
// first use; added to the player's "Body" when the scene has none).
// - playDiscoPrepare(): one of five flags "is_disco_slap_0".."4"; returns its clip's length
//   ("disco0".."disco2", "boxing_start", "TauntGesture"; 0 when missing).
// - endDisco(): the model turns to (0, 200, 0) in 0.2 s and snaps back; the five flags clear.
#include <string>

#include "engine/scene/behaviour.h"

namespace gr {
class Animator;
class Scene;
}  // namespace gr

class KnockOutAni : public gr::Behaviour {
 public:
  static KnockOutAni* Instance(gr::Scene& scene);
  gr::Animator* ani = nullptr;
  int disco = -1;  // the finale drawn last

  float playDiscoPrepare();
  void endDisco();
  float GetTimeAnimation(const std::string& clip) const;

  void awake() override;
};
