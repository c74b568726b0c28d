#pragma once
// Material of a MeshVisual: a few numbers, no textures (the game ships no image files).
// - baseColor multiplies the mesh's vertex colours (unless vertexColors is off);
//   alpha below 1 draws the mesh see-through, after every opaque thing.
// - shininess 0 is chalk, 1 is polished chrome; emissive glows regardless of light.
// - wave > 0 animates vertices as water (height in metres), for the pool.
#include <glm/glm.hpp>

namespace gr {

struct Material {
  glm::vec4 baseColor{1.0f};
  glm::vec3 emissive{0.0f};
  float shininess = 0.25f;
  bool vertexColors = true;
  bool unlit = false;
  float wave = 0.0f;

  bool transparent() const { return baseColor.a < 0.999f; }
};

}  // namespace gr
