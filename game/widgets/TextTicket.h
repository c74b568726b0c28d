#pragma once
// TextTicket: the ticket counter label. Loads num_ticket from the store when created (no
// stored value: 0; a negative one: 0, logged), then shows num_ticket every frame (the lucky
// spin adds to it). The gym's top bar carries one (TopMain/Ticket/Value).
// Scene-file fields: none.
#include "engine/scene/behaviour.h"

namespace gr {
class Text;
}

class TextTicket : public gr::Behaviour {
 public:
  void awake() override;
  void lateUpdate() override;

 private:
  gr::Text* label_ = nullptr;
};
