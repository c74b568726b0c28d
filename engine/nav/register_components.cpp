/*
 * Registers the navigation components by name in the shared registry; NavAgent is entered twice,
 * so scenes may use either name for the same class.
 */
#include "engine/engine.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_mesh_obstacle.h"
#include "engine/nav/nav_mesh_surface.h"
#include "engine/scene/component.h"

namespace gr {
void registerNavComponents() {
  auto& r = ComponentRegistry::instance();
  r.add<NavMeshSurface>("NavMeshSurface");
  r.add<NavMeshObstacle>("NavMeshObstacle");
  r.add<NavAgent>("NavAgent");
  r.add<NavAgent>("NavMeshAgent");  // the common engine's name
}
}  // namespace gr
