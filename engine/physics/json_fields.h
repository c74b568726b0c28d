#pragma once
// Scene-file field readers for the physics and navigation components (.cpp files only).
// A field of the wrong type throws; the scene loader reports it with the node's path.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace gr::fields {

inline glm::vec3 toVec3(const nlohmann::json& v, const char* key) {
  if (v.is_number()) return glm::vec3(v.get<float>());
  if (!v.is_array() || v.size() != 3)
    throw std::runtime_error(std::string("field '") + key + "' must be a number or [x, y, z]");
  return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

inline void read(const nlohmann::json& j, const char* key, glm::vec3& out) {
  if (j.contains(key)) out = toVec3(j[key], key);
}

template <class T>
void read(const nlohmann::json& j, const char* key, T& out) {
  if (j.contains(key)) out = j[key].get<T>();
}

}  // namespace gr::fields
