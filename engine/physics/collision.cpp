/*
 * Forwards node and tag lookups to the other collider, which must be set.
 */
#include "engine/physics/collision.h"

#include "engine/physics/collider.h"
#include "engine/scene/node.h"

namespace gr {

Node& Collision::node() const { return collider->node(); }
const std::string& Collision::tag() const { return collider->node().tag(); }

}  // namespace gr
