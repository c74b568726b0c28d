#pragma once
// HatPicture: the picture of one hat, drawn from UI shapes (HatLook) inside its node's rect.
// - Scene entry: {"type": "HatPicture", "hat": 6}. The shapes are built when it wakes, as
//   children named "Part", sized from the node's rect (drawn for an 80 x 80 box and scaled).
#include "engine/scene/behaviour.h"

class HatPicture : public gr::Behaviour {
 public:
  int hat = 0;

  int parts() const { return parts_; }  // shapes drawn

  void deserialize(const nlohmann::json& data) override;
  void awake() override;

 private:
  int parts_ = 0;
};
