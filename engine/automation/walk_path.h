#pragma once
// The way a player would walk between two points: the corners of the scene's navmesh path
// ending at `to` (a straight line when the scene has no navmesh or no path is found).
#include <glm/glm.hpp>
#include <vector>

namespace gr {
class Engine;
}

namespace gr::automation {

std::vector<glm::vec3> walkPath(Engine& engine, const glm::vec3& from, const glm::vec3& to);

}  // namespace gr::automation
