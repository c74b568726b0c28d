#pragma once
// Small helpers the game's controllers share.
namespace gr {
class NavAgent;
}

struct ExtensionMethods {
  // Length of the agent's current path: the sum of the straight distances between its corners;
  // -1 while the path is still being computed, when it is invalid, or when it has no corners.
  static float GetPathRemainingDistance(const gr::NavAgent& agent);
};
