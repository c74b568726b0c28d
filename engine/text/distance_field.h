#pragma once
// Signed distance fields from anti-aliased coverage (the exact Euclidean transform of
// Felzenszwalb and Huttenlocher, seeded with sub-pixel edge offsets from the coverage).
// Much faster than measuring every outline curve per texel, which made baking a screen of
// Chinese glyphs take a visible hitch.
#include <cstdint>
#include <vector>

namespace gr {

// `coverage` is width x height, 0..255. Returns texels of the same size: 128 on the edge,
// +`distScale` per pixel inward, clamped to 0..255.
std::vector<uint8_t> coverageToDistanceField(const std::vector<uint8_t>& coverage, int width, int height,
                                             float distScale);

}  // namespace gr
