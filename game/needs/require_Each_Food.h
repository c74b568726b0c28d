#pragma once
// require_Each_Food: the price of one food card of the shop's food page.
// - money_require > 0: the price in coins; 0: paid for by watching a rewarded video;
//   < 0: the card shows no price area (the meal is played and counted, the meter unchanged).
#include "engine/core/content_fields.h"
#include "engine/scene/behaviour.h"

class require_Each_Food : public gr::Behaviour {
 public:
  int money_require = 0;

  void deserialize(const nlohmann::json& data) override {
    gr::ContentFields in(data);
    in.read("money_require", money_require);
    in.finish();
  }
};
