#pragma once
// MeshVisual: draws a mesh of the MeshLibrary at its node, e.g. {"type": "MeshVisual",
// "mesh": "prop/bench", "color": [1, 1, 1], "emissive": [0, 0, 0], "shininess": 0.3,
// "vertexColors": true, "wave": 0, "unlit": false, "castShadows": true}.
// GL-free: headless code creates and edits it freely; the renderer resolves the id lazily.
#include <string>

#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace gr {

class MeshVisual : public Component {
 public:
  MeshVisual() = default;
  explicit MeshVisual(std::string mesh, const Material& material = {}) : material(material), mesh_(std::move(mesh)) {}

  const std::string& mesh() const { return mesh_; }
  void setMesh(std::string id);

  Material material;
  bool castShadows = true;

  void deserialize(const nlohmann::json& data) override;

  // Internal: the renderer's handle for mesh() in the library that resolved it.
  int32_t resolvedMesh = -1;
  const void* resolvedBy = nullptr;

 private:
  std::string mesh_ = "prim/box";
};

}  // namespace gr
