#pragma once
// HatLook: how each of the 17 hats looks, the one table behind both the shop's hat pictures
// (HatPicture) and the hat the character wears (EquipmentHolder), so the picture a player
// taps is the hat the figure puts on.
// - hatLook(id) for id outside 0..16 is the plain cap of hat 0.
#include <glm/glm.hpp>

enum class HatKind { Cap, Beanie, TopHat, Crown, Sweatband, Cowboy, Santa };

struct HatLook {
  HatKind kind;
  glm::vec3 color;  // the body of the hat
  glm::vec3 trim;   // band, brim, pompom or jewels
  // The figure's hat mesh (HumanoidVisual::hatStyle): the Santa hat is worn as a beanie.
  int meshStyle() const { return kind == HatKind::Santa ? 2 : static_cast<int>(kind) + 1; }
};

constexpr int kHatLooks = 17;
const HatLook& hatLook(int id);
