#pragma once
// dataConfig: the record the remote "config_ingame" object is read into (gameplay tuning).
// A member missing from the JSON reads as 0 or an empty text here; `present` says which members
// the operator actually sent, so only those replace the game's tuning values.
#include <set>
#include <string>

struct dataConfig {
  std::string rate_gold_require;  // comma-separated integers
  float rate_hp_boss = 0.0f;
  float rate_attack_boss = 0.0f;
  float value_increase_item = 0.0f;
  int ratio_x_muscle = 0;
  int ratio_x_coin = 0;
  int number_can_muscle_each_open = 0;
  int number_can_coin_each_open = 0;
  std::string rank_exp_player;  // comma-separated integers
  float ratio_hp_recovery = 0.0f;

  std::set<std::string> present;
  bool has(const std::string& member) const { return present.count(member) > 0; }
};
