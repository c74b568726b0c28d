#include "game/shop/HatLook.h"

namespace {

constexpr glm::vec3 rgb(int hex) {
  return {float((hex >> 16) & 0xFF) / 255.0f, float((hex >> 8) & 0xFF) / 255.0f, float(hex & 0xFF) / 255.0f};
}

// Kinds turn in the order of the figure's meshes; colours never repeat within a kind, and the
// festive hat (6) is the Santa hat its gift notice shows.
const HatLook kLooks[kHatLooks] = {
    {HatKind::Cap, rgb(0x3B7DDD), rgb(0xFFFFFF)},       {HatKind::Beanie, rgb(0xE94B5A), rgb(0xFFE3E6)},
    {HatKind::TopHat, rgb(0x2B2B35), rgb(0xC8313E)},    {HatKind::Crown, rgb(0xFFC629), rgb(0xE0344B)},
    {HatKind::Sweatband, rgb(0xF2F2F2), rgb(0xE23B3B)}, {HatKind::Cowboy, rgb(0xA0662F), rgb(0x5A3515)},
    {HatKind::Santa, rgb(0xD8262E), rgb(0xFFFFFF)},     {HatKind::Beanie, rgb(0x35A852), rgb(0xFFF3A0)},
    {HatKind::TopHat, rgb(0x7A3FC4), rgb(0xFFD23C)},    {HatKind::Crown, rgb(0xD9DEE6), rgb(0x3B8FE8)},
    {HatKind::Sweatband, rgb(0x2FB7C8), rgb(0xFFFFFF)}, {HatKind::Cowboy, rgb(0x2C2C2C), rgb(0xC9A24A)},
    {HatKind::Cap, rgb(0xF07C1E), rgb(0x2B2B35)},       {HatKind::Beanie, rgb(0x4A5BD4), rgb(0xFFFFFF)},
    {HatKind::TopHat, rgb(0xF5F5F0), rgb(0x1E1E1E)},    {HatKind::Crown, rgb(0xFF8FB8), rgb(0xFFFFFF)},
    {HatKind::Cap, rgb(0x1F9E74), rgb(0xFFD23C)},
};

}  // namespace

const HatLook& hatLook(int id) { return kLooks[id >= 0 && id < kHatLooks ? id : 0]; }
