#pragma once
// RectMask: children are drawn and hit only inside this node's rect (a plain rectangle clip,
// the cheap one: scroll views). No scene-file fields.
#include "engine/scene/component.h"

namespace gr {

class RectMask : public Component {};

}  // namespace gr
