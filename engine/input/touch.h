#pragma once
// Touch: one finger (or the mouse, id 0) as game code sees it in a reader's view (input.h).
#include <glm/glm.hpp>

namespace gr {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// Began, Ended and Canceled are the edges a reader must not miss.
inline bool isTouchEdge(TouchPhase p) {
  return p == TouchPhase::Began || p == TouchPhase::Ended || p == TouchPhase::Canceled;
}
inline bool isTouchEnd(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }

struct Touch {
  int id = 0;  // 0 is the mouse; real fingers use 1 and up
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};           // screen pixels, origin bottom-left, y up
  glm::vec2 referencePosition{0.0f};  // the same point in canvas reference pixels
  glm::vec2 deltaPosition{0.0f};      // screen pixels moved since this reader's previous view
  glm::vec2 startPosition{0.0f};      // where it began, screen pixels
  double startTime = 0.0;             // unscaled seconds
  int tapCount = 1;                   // 2 for the second tap of a double tap, ...
};

// A raw touch event as injected (SDL, automation) and as the UI event system receives it.
struct TouchEvent {
  int id = 0;
  TouchPhase phase = TouchPhase::Began;
  glm::vec2 position{0.0f};  // screen pixels, origin bottom-left, y up
  int tapCount = 1;
  glm::vec2 startPosition{0.0f};
  double startTime = 0.0;
};

}  // namespace gr
