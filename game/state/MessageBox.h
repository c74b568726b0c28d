#pragma once
// MessageBox: the single one-line message of the game ("你得去上厕所!!!", "Max Level Update!!!!").
// A message shows for 2 s; a new one replaces the text and restarts the 2 s.
// Scene layout: this node stays active; its child "Box" is shown and hidden, "Box/Text" is the
// label. (The behaviour sits above the box so that hiding the box does not stop its own timer.)
#include <string>

#include "engine/scene/behaviour.h"

namespace gr {
class Text;
}

class MessageBox : public gr::Behaviour {
 public:
  static inline MessageBox* Instance = nullptr;
  static constexpr float kShowSeconds = 2.0f;

  void awake() override;
  void onDestroy() override;

  void showMessage(const std::string& content);
  const std::string& currentText() const { return text_; }
  bool isShowing() const;

 private:
  gr::Routine hideLater();

  gr::Text* label_ = nullptr;
  gr::Node* box_ = nullptr;
  std::string text_;
  gr::RoutineId hide_ = 0;
};
