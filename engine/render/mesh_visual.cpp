/*
 * Changes which mesh a node draws, by id, and reads the component's settings from JSON.
 */
#include "engine/render/mesh_visual.h"

#include "engine/render/field_reader.h"

namespace gr {

void MeshVisual::setMesh(std::string id) {
  if (id == mesh_) return;
  mesh_ = std::move(id);
  // -1 drops the handle of the old id, so the renderer has to resolve the new one.
  resolvedMesh = -1;
}

void MeshVisual::deserialize(const nlohmann::json& data) {
  FieldReader r(data);
  // Goes through setMesh so that a changed id also drops the cached handle.
  setMesh(r.text("mesh", mesh_));
  material.baseColor = r.color("color", material.baseColor);
  material.emissive = r.color3("emissive", material.emissive);
  material.shininess = r.number("shininess", material.shininess);
  material.vertexColors = r.flag("vertexColors", material.vertexColors);
  material.unlit = r.flag("unlit", material.unlit);
  material.wave = r.number("wave", material.wave);
  castShadows = r.flag("castShadows", castShadows);
  r.finish();
}

}  // namespace gr
