/*
 * Picks a start spot by drawing random candidates and scoring each by its separation from the
 * nearest flying label; the best score wins.
 */
#include "game/widgets/earn_spread.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/random.h"
#include "engine/scene/node.h"

namespace {

// The length test is strict, so a node named just "(Clone)" does not count.
bool flying(const gr::Node& n) {
  static const std::string kClone = "(Clone)";
  const std::string& name = n.name();
  return n.activeSelf() && n.rect && name.size() > kClone.size() &&
         name.compare(name.size() - kClone.size(), kClone.size(), kClone) == 0;
}

}  // namespace

float earn_spread::separation(glm::vec2 a, glm::vec2 sizeA, glm::vec2 b, glm::vec2 sizeB) {
  // Sizes 200x60 and 100x40 reach (150, 50); centres (75, 60) apart score max(0.5, 1.2) = 1.2, so
  // they are clear. The floor of 1 avoids dividing by zero for empty boxes.
  const glm::vec2 reach = glm::max((sizeA + sizeB) * 0.5f, glm::vec2(1.0f));
  const glm::vec2 d = glm::abs(a - b) / reach;
  return std::max(d.x, d.y);
}

glm::vec2 earn_spread::pick(const gr::Node& layer, const gr::Node* except, glm::vec2 size, gr::Random& random) {
  glm::vec2 best{0.0f};
  // Below any real separation, so the first draw is always taken.
  float bestSeparation = -1.0f;
  for (int i = 0; i < kCandidates; ++i) {
    const glm::vec2 spot{static_cast<float>(random.range(-kHalfWidth, kHalfWidth)),
                         static_cast<float>(random.range(-kHalfHeight, kHalfHeight))};
    float nearest = std::numeric_limits<float>::max();
    for (const gr::Node* other : layer.children()) {
      if (other == except || !flying(*other)) continue;
      // Full size: a label that pops in later is as big as it will be.
      nearest = std::min(nearest, separation(spot, size, other->rect->anchoredPosition, other->rect->sizeDelta));
    }
    if (nearest > bestSeparation) {
      bestSeparation = nearest;
      best = spot;
    }
    if (nearest == std::numeric_limits<float>::max()) break;  // nothing flying: any spot will do
  }
  return best;
}
