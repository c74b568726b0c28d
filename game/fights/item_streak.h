#pragma once
// item_streak: one milestone of the boxing win road; touchable once reached and not claimed.
#include "engine/scene/behaviour.h"

class item_streak : public gr::Behaviour {
 public:
  bool isCanTouch = false;
};
