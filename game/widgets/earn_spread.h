#pragma once
// earn_spread: where a new floating gain label starts on the gain layer ("Effect_earn"), so
// labels credited close together do not stack into each other.
// - Draws kCandidates spots (whole numbers, x in [-kHalfWidth, kHalfWidth), y in
//   [-kHalfHeight, kHalfHeight)) and keeps the one farthest from every label still flying: the
//   active children of the layer made from its templates (named "<template>(Clone)"), except
//   `except` (the new label itself); the layer's points and templates do not count.
// - Distance counts in label sizes (boxes that touch are 1 apart), so a free spot is taken
//   whenever one of the draws finds it; with none free the least crowded one wins.
// - The draws come from the engine's random source: a seeded run places labels the same way.
#include <glm/glm.hpp>

namespace gr {
class Node;
class Random;
}  // namespace gr

class earn_spread {
 public:
  static constexpr int kCandidates = 32;
  static constexpr int kHalfWidth = 300;
  static constexpr int kHalfHeight = 90;

  static glm::vec2 pick(const gr::Node& layer, const gr::Node* except, glm::vec2 size, gr::Random& random);
  // How far apart two label boxes are, in box sizes (below 1: they overlap).
  static float separation(glm::vec2 a, glm::vec2 sizeA, glm::vec2 b, glm::vec2 sizeB);
};
