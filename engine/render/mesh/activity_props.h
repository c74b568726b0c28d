#pragma once
// Props of the side activities: the baseball bat, the strength-test hammer, the burger the
// character eats and the skateboard it rides.
// - Held props (bat, hammer, burger) have their grip at the origin with the grip axis along X,
//   as the dumbbell does, so a hand attachment carries them as they are. The bat and the
//   hammer reach out along +X from the grip.
// - The skateboard stands on y = 0 (wheels on the ground), nose towards +Z, centred.
#include "engine/render/mesh/mesh.h"

namespace gr::props {

Mesh baseballBat(float detail = 1.0f);  // 0.84 m long
Mesh hammer(float detail = 1.0f);       // 0.95 m, a mallet head at the end of its handle
Mesh burger(float detail = 1.0f);       // 0.16 m across, centred on its middle
Mesh skateboard(float detail = 1.0f);   // 0.82 m long, deck top 0.11 m up

}  // namespace gr::props
