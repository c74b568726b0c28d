/*
 * Adds up the straight pieces of a nav agent's path.
 */
#include "game/state/ExtensionMethods.h"

#include <glm/geometric.hpp>

#include "engine/nav/nav_agent.h"

float ExtensionMethods::GetPathRemainingDistance(const gr::NavAgent& agent) {
  const auto& corners = agent.corners();
  if (agent.pathPending() || agent.pathStatus() == gr::PathStatus::Invalid || corners.empty()) return -1.0f;
  float length = 0.0f;
  // Corners (0,0,0), (3,0,0) and (3,0,4) give 3 + 4 = 7. A single corner skips the loop and gives
  // 0, not -1.
  for (size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}
