/*
 * Fills the shared ComponentRegistry with the render components, binding a type string to each
 * class.
 */
#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/camera_follow.h"
#include "engine/render/floating_label.h"
#include "engine/render/humanoid_visual.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_visual.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component.h"

namespace gr {
void registerRenderComponents() {
  auto& r = ComponentRegistry::instance();
  // The string is what a scene entry gives as "type", so it has to stay the same even if the class
  // is renamed.
  r.add<MeshVisual>("MeshVisual");
  r.add<Camera>("Camera");
  r.add<CameraFollow>("CameraFollow");
  r.add<Light>("Light");
  r.add<LineRenderer>("LineRenderer");
  r.add<ParticleSystem>("ParticleSystem");
  r.add<FloatingLabel>("FloatingLabel");
  r.add<HumanoidVisual>("HumanoidVisual");
}
}  // namespace gr
