#pragma once
// ToastMessage: the store's short notices ("Buy product completed: ..."): a green pill at the
// top centre over everything (its own persistent canvas "Toast", sort order 1200), shown for a
// given time, then hidden. A new toast replaces the text and restarts the time.
// - The time runs in unscaled seconds: a toast over a paused game still goes.
// - Each text also goes to the automation message log (the `messages` command).
#include <string>

#include "engine/scene/behaviour.h"

namespace gr {
class Engine;
class Text;
}  // namespace gr

class ToastMessage : public gr::Behaviour {
 public:
  static constexpr const char* kNodeName = "Toast";
  static constexpr int kSortOrder = 1200;

  static ToastMessage& show(gr::Engine& engine, const std::string& text, float seconds);
  // The toast of `engine` when one was made (nullptr before the first).
  static ToastMessage* find(gr::Engine& engine);

  bool showing() const;
  const std::string& text() const { return text_; }

  void update() override;

 private:
  void build();

  gr::Node* box_ = nullptr;
  gr::Text* label_ = nullptr;
  std::string text_;
  double left_ = 0.0;
};
