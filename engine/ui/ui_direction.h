#pragma once
// UiDirection: which way a slider or scroll bar grows.
namespace gr {

enum class UiDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

inline int directionAxis(UiDirection d) {
  return d == UiDirection::LeftToRight || d == UiDirection::RightToLeft ? 0 : 1;
}
inline bool directionReversed(UiDirection d) { return d == UiDirection::RightToLeft || d == UiDirection::TopToBottom; }

}  // namespace gr
