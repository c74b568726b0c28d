/*
 * Gives the hit collider's node; the collider must be set.
 */
#include "engine/physics/physics_types.h"

#include "engine/physics/collider.h"
#include "engine/scene/node.h"

namespace gr {

Node& RaycastHit::node() const { return collider->node(); }

}  // namespace gr
