#include "engine/engine.h"
#include "engine/scene/component.h"

namespace gr {
void registerPhysicsComponents() {}
}  // namespace gr
