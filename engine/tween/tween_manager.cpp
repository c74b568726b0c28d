#include "engine/tween/tween_manager.h"

namespace gr {
void TweenManager::update(float, float) {}
void TweenManager::onNodeDestroyed(Node&) {}
}  // namespace gr
