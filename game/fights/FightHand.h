#pragma once
// FightHand: a fist (or foot) of a boxer: a trigger that is out only while a blow lands.
// - strike(delay, hold): after `delay` the hand reaches the other fighter's body and stays
//   `hold` seconds, then comes back; a hit is what the physics reports while it is out.
// - The player's hand ("hand_Player") hits the node tagged "Enemy_Boxing"; the opponent's
//   ("hand_enemy_boxing") hits the node tagged "Player". Each reports to Control_Fighting.
// Scene-file fields: "owner": "player" or "enemy" (default "enemy").
#include <string>

#include "engine/scene/behaviour.h"

class FightHand : public gr::Behaviour {
 public:
  std::string owner = "enemy";
  gr::Node* fighter = nullptr;  // whose hand it is (the parent when not set)
  int hits = 0;                 // contacts reported

  void strike(float delay, float hold);
  bool out() const { return out_; }
  // Makes (or finds) the hand under `fighterNode`: a small trigger sphere with a kinematic body.
  static FightHand& ensure(gr::Node& fighterNode, const std::string& name, const std::string& owner);

  void deserialize(const nlohmann::json& data) override;
  void awake() override;
  void onTriggerEnter(gr::Collider& other) override;

 private:
  void reach(bool out);
  bool out_ = false;
};
