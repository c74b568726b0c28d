/*
 * Registers the Animator component type under the name "Animator".
 */
#include "engine/anim/animator.h"
#include "engine/engine.h"
#include "engine/scene/component.h"

namespace gr {
void registerAnimComponents() { ComponentRegistry::instance().add<Animator>("Animator"); }
}  // namespace gr
