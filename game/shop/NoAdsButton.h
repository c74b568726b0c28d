#pragma once
// NoAdsButton: on the HUD's remove-ads button; whenever the button is shown while ads are
// removed (the stored DataKey_RemoveAds holds a text), it hides it again.
#include "engine/scene/behaviour.h"

class NoAdsButton : public gr::Behaviour {
 public:
  void onEnable() override;
};
