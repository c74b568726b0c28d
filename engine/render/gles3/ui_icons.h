#pragma once
// The icon vocabulary of the UI art: small vector icons composed of SDF primitives (circles,
// rounded boxes, triangles, stars, hearts, gears), so the game ships no image files.
// Image sprites name them "icon/<name>"; "icon/<name>/flat" draws the same silhouette in one
// colour (details a shade darker), for icons on coloured buttons.
// - An icon keeps its aspect: it is drawn in the largest square centred in the rect.
// - Natural colours (a gold coin, a red heart) are multiplied by the Image colour, so white
//   shows them as designed and alpha fades them.
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/gles3/ui_geometry.h"

namespace gr {

// Names: coin, strength, ticket, heart, clock, lock, video, gift, gear, star, arrow_left,
// arrow_right, arrow_up, arrow_down, close, check, plus.
const std::vector<std::string_view>& uiIconNames();
// False (nothing drawn) for an unknown name.
bool drawUiIcon(UiGeometry& out, std::string_view name, const glm::mat3& toScreen, const UiRect& rect,
                const glm::vec4& tint, bool flat);

}  // namespace gr
