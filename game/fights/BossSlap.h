#pragma once
// BossSlap: a boss of the slap ladder (every fifth level): a punching bag, a snowman, a training
// dummy or a pinata of pieces. It never slaps back; it reacts to each slap and breaks at 0.
// - The kind is the first of isBag, isSnowPer, isdrummy that is set; none set: a pinata whose
//   pieces are the children of "Parent_Pinata".
// - resetShape(): back to how the scene built it (a broken boss stands again for the next fight).
// Scene-file fields: "isBag" (default true), "isSnowPer", "isdrummy". Binds (optional, below its
//   node): "Bag" (RigidBody: r_bag), "Parent_Pinata", an Animator for the dummy (ani_drummy).
#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/node.h"

namespace gr {
class Animator;
class RigidBody;
}  // namespace gr

class BossSlap : public gr::Behaviour {
 public:
  enum class Kind { Bag, Snowman, Dummy, Pinata };
  bool isBag = true;
  bool isSnowPer = false;
  bool isdrummy = false;
  gr::RigidBody* r_bag = nullptr;
  gr::Node* Parent_Pinata = nullptr;
  gr::Animator* ani_drummy = nullptr;
  int slaps = 0;  // reactions played this fight
  bool broken = false;

  Kind kind() const;
  void onHeadSlap();
  void onDie();
  void resetShape();

  void deserialize(const nlohmann::json& data) override;
  void awake() override;

 private:
  struct Rest {
    gr::Node* node;
    gr::Transform pose;
  };
  std::vector<Rest> rest_;
};
