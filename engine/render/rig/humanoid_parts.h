#pragma once
// The humanoid's body as meshes in joint space, one list per body build. Each part is painted
// by one colour slot, so skin, hair and clothes recolour per character without new meshes,
// and identical parts of many characters draw instanced.
#include <string>
#include <vector>

#include "engine/render/mesh/mesh.h"
#include "engine/render/rig/body_shape.h"

namespace gr {

enum class BodySlot : uint8_t { Skin, Hair, Shirt, Pants, Shoes, Gloves, Hat, Fixed };

// Which optional piece a part belongs to; the visual's settings choose among them.
enum class PartGroup : uint8_t { Body, BareHand, Glove, Hair, Hat };

inline constexpr int kHairStyleCount = 4;  // 0 short, 1 spiky, 2 ponytail, 3 bald
inline constexpr int kHatStyleCount = 7;   // 0 none, 1 cap, 2 beanie, 3 top hat, 4 crown, 5 headband, 6 cowboy

struct BodyPart {
  std::string name;  // "head", "hair/1", "hat/3" (debugging, tests)
  Joint joint;
  BodySlot slot;
  PartGroup group;
  int style = 0;  // hair or hat style for those groups
  Mesh mesh;      // in the joint's space
};

// The optional pieces one character wears.
struct BodyLook {
  int hairStyle = 0;
  int hatStyle = 0;
  bool gloves = false;
  bool shows(const BodyPart& part) const;
  bool operator==(const BodyLook&) const = default;
};

// Every part of `build` (clamped to 0..5): body, both hand variants, all hair and hat styles.
// Any `detail` gives the same parts in the same order (levels of detail match part by part).
std::vector<BodyPart> buildBodyParts(int build, float detail = 1.0f);
// One skinned mesh of the parts `look` shows: each vertex in its joint's space, tagged with
// the joint and the colour slot, so a whole character is a single draw.
Mesh buildBody(int build, const BodyLook& look, float detail = 1.0f);

}  // namespace gr
