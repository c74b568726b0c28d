#pragma once
// item_strength: the flying strength icon: three pictures of which exactly one shows.
// - updateItem(type): 1 the hand, 0 the foot, any other value the body.
// - From creation the whole component spins a full turn in 3 s and back, forever.
// Scene-file fields: "foot", "hand", "body" (paths to the pictures; defaults the same names).
#include "engine/scene/behaviour.h"
#include "engine/ui/node_link.h"

class item_strength : public gr::Behaviour {
 public:
  gr::NodeLink foot{"foot"};
  gr::NodeLink hand{"hand"};
  gr::NodeLink body{"body"};

  void updateItem(int type);

  void start() override;
  void deserialize(const nlohmann::json& data) override;
};
