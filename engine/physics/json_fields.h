#pragma once
// Scene-file field readers for the physics and navigation components (.cpp files only).
// A field of the wrong type throws ContentFieldError ("radius: expected number, got string");
// the scene loader reports it with the file and the component's path.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/content_fields.h"

namespace gr::fields {

// One element of a list, named by `path` ("vertices[3]") when it is not [x, y, z] or a number.
inline glm::vec3 toVec3(const nlohmann::json& v, const std::string& path) {
  const nlohmann::json holder = nlohmann::json::object({{"v", v}});
  ContentFields f(holder);
  glm::vec3 out{0.0f};
  if (f.read("v", out)) return out;
  throw ContentFieldError({{path, "expected [x, y, z] or a number, got " + std::string(ContentFields::typeName(v))}});
}

template <class T>
void read(const nlohmann::json& j, const char* key, T& out) {
  ContentFields f(j);
  f.read(key, out);
  f.finish();
}

}  // namespace gr::fields
