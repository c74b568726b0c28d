#pragma once
// The gym's buildings and furniture. All stand on y = 0 and face +Z; sizes are in metres.
// The pool is sunk into its own tiled deck (deck top 2 cm above y = 0, so floor tiles can meet
// it without flicker); lay no floor under its basin. Its water is a separate mesh so it can
// take the animated, see-through water material.
#include "engine/render/mesh/mesh.h"

namespace gr::props {

inline constexpr float kPoolLength = 8.0f;  // water along X
inline constexpr float kPoolWidth = 4.0f;   // water along Z
inline constexpr float kPoolWaterLevel = -0.15f;

Mesh toiletBuilding(float detail = 1.0f);
Mesh pool(float detail = 1.0f);
Mesh poolWater(float detail = 1.0f);  // a finely divided plane at the water level, for the wave shader
Mesh shopCounter(float detail = 1.0f);
Mesh plant(float detail = 1.0f);
Mesh wall(float detail = 1.0f);        // 4 m wide, 3 m high, 0.2 m thick
Mesh windowWall(float detail = 1.0f);  // the same wall with a glazed window
Mesh window(float detail = 1.0f);      // frame and glass alone, for any wall
Mesh floorTiles(float detail = 1.0f);  // 10 x 10 m checkered floor, top at y = 0
Mesh mat(float detail = 1.0f);         // a rubber training mat

}  // namespace gr::props
