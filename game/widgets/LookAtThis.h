#pragma once
// LookAtThis: every frame turns its node to face the target and puts point 1 of its line at the
// target (an aim line from this node to the target).
// - The line is the LineRenderer on this node; one with fewer than two points gets them.
// - Without a target (or once it is destroyed) nothing moves.
// Scene-file fields: "target" (path; '/' starts at the scene root).
#include "engine/scene/behaviour.h"
#include "engine/ui/node_link.h"

class LookAtThis : public gr::Behaviour {
 public:
  gr::NodeLink target;

  void lateUpdate() override;
  void deserialize(const nlohmann::json& data) override;
};
