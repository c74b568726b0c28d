#pragma once
// Training equipment, built from primitives. Floor-standing props stand on y = 0, centred in XZ,
// with their front towards +Z; held props (dumbbell, barbell) are centred on their grip, bar
// along X, so a hand attachment can carry them as they are.
#include "engine/render/mesh/mesh.h"

namespace gr::props {

Mesh bench(float detail = 1.0f);
Mesh dumbbell(float detail = 1.0f);
Mesh barbell(float detail = 1.0f);
Mesh treadmill(float detail = 1.0f);
Mesh squatRack(float detail = 1.0f);
Mesh sandbag(float detail = 1.0f);
Mesh boxingRing(float detail = 1.0f);
Mesh coin(float detail = 1.0f);  // standing on edge, facing +Z, radius 0.25, centred

}  // namespace gr::props
