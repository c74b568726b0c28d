#pragma once
// require_Each_Hat: the lock of one hat button of the shop's hats page.
// - require: ad views the hat needs before it can be worn (0: worn from the start).
// - isCanSelect: set by Control_shop::updateItemShop from the stored count.
#include "engine/core/content_fields.h"
#include "engine/scene/behaviour.h"

class require_Each_Hat : public gr::Behaviour {
 public:
  int require = 0;
  bool isCanSelect = false;

  void deserialize(const nlohmann::json& data) override {
    gr::ContentFields in(data);
    in.read("require", require);
    in.finish();
  }
};
