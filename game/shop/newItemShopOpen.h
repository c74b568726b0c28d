#pragma once
// newItemShopOpen: the notice that reveals the festive hat when the shop gives it (the panel
// "newItemShopOpen" under the HUD's "Panels", drawn over the shop). Published in Instant.
// - Shown: the gift box shows, the sparkle and the hat hide; the box shakes its scale
//   (1.5 s, strength 1), position (1.5 s, strength 1) and rotation (1.5 s, 90 degrees), each
//   with vibrato 10, randomness 90, fading out.
// - When the rotation shake ends: the sparkle shows and plays, the hat shows, the box hides,
//   and the hat shakes its scale and position (2 s, strength 1, vibrato 10, randomness 90,
//   fading out).
// - Hidden (its close button, the back key, any panel switch): the shakes stop and the box
//   and hat are put back where they stood, so the next showing starts from rest.
// Binds (relative to its node): "Box_gift", "Vfx_Proof" (its children are the sparkles),
//   "Santa_Hat" (found anywhere below), the close button "btn_Close".
#include <vector>

#include "engine/automation/field_list.h"
#include "engine/scene/behaviour.h"

namespace gr::automation {
class Registry;
}

class newItemShopOpen : public gr::Behaviour {
 public:
  static inline newItemShopOpen* Instant = nullptr;
  static constexpr float kBoxShakeSeconds = 1.5f;
  static constexpr float kHatShakeSeconds = 2.0f;
  static constexpr float kSparkleSeconds = 0.9f;

  // Plain fields: declared, and registered for automation, from this list (field_list.h).
#define NEWITEMSHOPOPEN_FIELDS(X) X(bool, revealed, false) /* the hat is out of its box */
  NEWITEMSHOPOPEN_FIELDS(GR_DECLARE_FIELD)

  gr::Node* Box_gift = nullptr;
  gr::Node* Vfx_Proof = nullptr;
  gr::Node* Santa_Hat = nullptr;

  void onTouchClose();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  static void registerAutomation(gr::automation::Registry& registry);

 private:
  struct Rest {
    gr::Node* node = nullptr;
    glm::vec3 position{0.0f}, scale{1.0f};
    glm::quat rotation{1, 0, 0, 0};
  };
  void reveal();
  void playSparkle();
  void settle();  // stops every shake and puts the box, hat and sparkles back at rest
  std::vector<Rest> rest_;
};
