#pragma once
// ChangeBannerMrec: the part a panel that covers the gym carries: while the panel is shown the
// MREC stands in for the banner, and the banner comes back when the panel hides.
// Scene-file type "ChangeBannerMrec" (no fields).
#include "engine/scene/behaviour.h"

class ChangeBannerMrec : public gr::Behaviour {
 public:
  void onEnable() override;
  void onDisable() override;
};
