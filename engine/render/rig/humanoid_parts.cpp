/*
 * Builds the humanoid from simple shapes, one mesh per part, in the space of the joint that
 * carries the part. Five functions, for torso, head, hair, hats and limbs, write in a fixed order
 * into one shared PartList, reading their sizes from a single BodyShape row. The list holds both
 * hand variants and every hair and hat mesh at once, so choosing among them is a separate step.
 * buildBody makes that choice through BodyLook::shows, then joins what is left into one mesh whose
 * vertices remember their joint and colour slot.
 */
#include "engine/render/rig/humanoid_parts.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/render/mesh/mesh_builder.h"
#include "engine/render/mesh/palette.h"

namespace gr {

namespace {

// The three colours below are painted straight into Fixed parts, so no character setting changes
// them. kEyes also colours the smile, and kSock the soles.
constexpr glm::vec3 kEyes{0.13f, 0.11f, 0.16f};
constexpr glm::vec3 kBlush{1.0f, 0.62f, 0.62f};
constexpr glm::vec3 kSock{0.97f, 0.97f, 0.95f};

// Collects parts one at a time: begin() opens a part, shapes are added through the builder it
// returns, and the next begin() or finish() closes it. It keeps a reference to the BodyShape,
// which must outlive the list.
class PartList {
 public:
  PartList(const BodyShape& s, float detail) : s_(s), h_(s.heightScale), detail_(detail) {}

  // The returned reference is to the one shared builder_. After another begin(), an older
  // reference still points there, so shapes added through it would land in the newer part.
  MeshBuilder& begin(std::string name, Joint joint, BodySlot slot, PartGroup group = PartGroup::Body, int style = 0) {
    flush();
    // The mesh stays empty here; flush() fills it once all shapes are in.
    current_ = {std::move(name), joint, slot, group, style, {}};
    open_ = true;
    // A new builder per part keeps geometry and colour from leaking over from the previous one.
    builder_ = MeshBuilder(detail_);
    return builder_;
  }
  // Closes the last part, which no further begin() would do, and moves the list out, so call it
  // once at the end.
  std::vector<BodyPart> finish() {
    flush();
    return std::move(parts_);
  }
  const BodyShape& s() const { return s_; }
  float h() const { return h_; }

 private:
  // Does nothing when no part is open, which is the case at the first begin().
  void flush() {
    if (!open_) return;
    current_.mesh = builder_.take();
    parts_.push_back(std::move(current_));
    open_ = false;
  }
  const BodyShape& s_;
  float h_;
  float detail_;
  std::vector<BodyPart> parts_;
  BodyPart current_{};
  MeshBuilder builder_;
  bool open_ = false;
};

// A spherical cap of `radius` reaching `degrees` down from its pole, pole along +Y.
void dome(MeshBuilder& b, float radius, float degrees, const glm::mat4& at) {
  // The profile runs from the rim up to the pole, bottom to top like the other lathes here. With
  // 80 degrees the first point is (0.98, 0.17) times the radius and the last is (0, 1); above 90
  // degrees the rim dips below the centre.
  std::vector<LathePoint> profile;
  const int steps = 6;
  for (int i = steps; i >= 0; --i) {
    const float a = glm::radians(degrees) * static_cast<float>(i) / static_cast<float>(steps);
    profile.push_back({radius * std::sin(a), radius * std::cos(a)});
  }
  b.lathe(profile, 14, true, at);
}

// Heights scale with the build's h, while widths and depths come straight from the row. Muscle
// thresholds add shapes, so builds differ in their number of parts.
void torso(PartList& L) {
  const BodyShape& s = L.s();
  const float h = L.h();
  const float waist = s.waistWidth * 0.5f, half = s.chestWidth * 0.5f;
  L.begin("hips", Joint::Hips, BodySlot::Pants)
      .sphere(1.0f, 14, 8, place({0, -0.03f * h, 0}, {}, {waist * 1.08f, 0.13f * h, s.chestDepth * 0.5f}));
  // Belly and chest are lathes squashed front to back: one smooth, V-shaped trunk.
  const float depthScale = s.chestDepth / s.chestWidth;
  // The Z scale reduces to half the chest depth divided by waist, so the belly is as deep as the
  // chest however narrow the waist is. For build 2: 0.21 / 0.39 * 0.195 / 0.145 = 0.724, and 0.724
  // * 0.145 = 0.105, half of 0.21.
  L.begin("belly", Joint::Spine, BodySlot::Shirt)
      .lathe({{0.0f, -0.1f * h},
              {waist * 0.9f, -0.08f * h},
              {waist * 1.02f, 0.02f * h},
              {waist * 1.0f, 0.12f * h},
              {waist * 0.95f, 0.2f * h},
              {0.0f, 0.22f * h}},
             14, true, place({}, {}, {1.0f, 1.0f, depthScale * half / waist}));
  // The reference is kept so the pecs join the same shirt part; they must be added before the next
  // begin().
  auto& chest = L.begin("chest", Joint::Chest, BodySlot::Shirt);
  chest.lathe({{0.0f, -0.07f * h},
               {waist * 0.95f, -0.06f * h},
               {half * 0.9f, 0.07f * h},
               {half, 0.16f * h},
               {half * 0.86f, 0.23f * h},
               {half * 0.45f, 0.27f * h},
               {0.0f, 0.28f * h}},
              14, true, place({}, {}, {1.0f, 1.0f, depthScale}));
  // True from build 2 (muscle 0.35) upwards.
  if (s.muscle > 0.3f)  // pecs: flat slabs under the shirt, not balls
    for (float side : {-1.0f, 1.0f})
      chest.roundedBox(
          {s.chestWidth * 0.38f, 0.11f * h, s.chestDepth * 0.2f}, 0.035f, 1,
          place({side * s.chestWidth * 0.2f, 0.15f * h, s.chestDepth * 0.33f}, {6, side * 8.0f, side * -6.0f}));
  // True from build 3 (0.55) upwards. It is a part of its own because it takes the skin colour,
  // not the shirt's.
  if (s.muscle > 0.5f)  // trapezius: the neck sits in a slope of muscle
    L.begin("traps", Joint::Chest, BodySlot::Skin)
        .sphere(
            1.0f, 12, 6,
            place({0, 0.24f * h, -0.02f}, {}, {s.chestWidth * 0.3f, 0.05f * s.muscle + 0.02f, s.chestDepth * 0.3f}));
  L.begin("neck", Joint::Neck, BodySlot::Skin).capsule(s.neckRadius, 0.16f, 10, 2, place({0, 0.03f, 0}));
}

void head(PartList& L) {
  const float r = L.s().headRadius;
  // The head's centre lies 0.9 r above the joint; hair() uses the same centre, so change both
  // together.
  L.begin("head", Joint::Head, BodySlot::Skin)
      .sphere(1.0f, 16, 11, place({0, r * 0.9f, 0}, {}, {r, r * 1.05f, r * 0.96f}));
  // The small ball in the middle of the face goes into this part too, since it shares joint and
  // slot with the ears.
  auto& face = L.begin("ears", Joint::Head, BodySlot::Skin);
  for (float side : {-1.0f, 1.0f})
    face.sphere(1.0f, 6, 4, place({side * r * 0.97f, r * 0.85f, 0}, {}, {0.02f, 0.035f, 0.03f}));
  face.sphere(0.024f, 6, 4, place({0, r * 0.76f, r * 0.97f}));
  auto& fixed = L.begin("face", Joint::Head, BodySlot::Fixed);
  for (float side : {-1.0f, 1.0f}) {
    fixed.color(kEyes).sphere(1.0f, 8, 4, place({side * r * 0.36f, r * 0.98f, r * 0.88f}, {}, {0.022f, 0.03f, 0.016f}));
    // The highlight's 0.006 shift is not multiplied by side, so both eyes catch the light on the
    // same side.
    fixed.color(glm::vec3(1.0f)).sphere(0.007f, 5, 3, place({side * r * 0.36f + 0.006f, r * 1.04f, r * 0.93f}));
    fixed.color(kBlush).sphere(1.0f, 6, 3,
                               place({side * r * 0.58f, r * 0.66f, r * 0.78f}, {}, {0.025f, 0.014f, 0.01f}));
  }
  // A closed outline: the outer arc from 200 to 340 degrees, then a flatter arc back. The second
  // loop counts down so the outline does not cross itself. At the middle (270 degrees) the arcs
  // lie at -0.034 and -0.012, which makes the mouth 0.022 thick there.
  std::vector<glm::vec2> smile;
  for (int i = 0; i <= 8; ++i) {
    const float a = glm::radians(200.0f + 140.0f * static_cast<float>(i) / 8.0f);
    smile.push_back({0.034f * std::cos(a), 0.034f * std::sin(a)});
  }
  for (int i = 8; i >= 0; --i) {
    const float a = glm::radians(200.0f + 140.0f * static_cast<float>(i) / 8.0f);
    smile.push_back({0.03f * std::cos(a), 0.012f * std::sin(a)});
  }
  fixed.color(kEyes).extrusion(smile, 0.012f, place({0, r * 0.62f, r * 0.9f}, {-12, 0, 0}));
  // Brows follow the hair colour but stay in the Body group, so a bald character keeps them.
  auto& brows = L.begin("brows", Joint::Head, BodySlot::Hair);
  for (float side : {-1.0f, 1.0f})
    brows.box({0.05f, 0.012f, 0.012f}, place({side * r * 0.38f, r * 1.26f, r * 0.9f}, {0, 0, side * -8.0f}));
}

void hair(PartList& L) {
  const float r = L.s().headRadius;
  const glm::vec3 centre{0, L.s().headRadius * 0.9f, 0};
  for (int style = 0; style < kHairStyleCount; ++style) {
    // With no part of style 3 in the list, a look with hairStyle 3 simply matches nothing.
    if (style == 3) continue;  // bald: no mesh at all
    auto& b = L.begin("hair/" + std::to_string(style), Joint::Head, BodySlot::Hair, PartGroup::Hair, style);
    // The radius of 1.07 r clears the head's largest, 1.05 r. The backward tilt lifts the front
    // rim to 80 - 32 = 48 degrees from the top, above the brows at about 68; untilted, the cap
    // would cover them.
    dome(b, r * 1.07f, 80.0f, place(centre, {-32, 0, 0}));
    if (style == 1)
      for (int i = 0; i < 5; ++i) {
        // Five cones fan out at -50, -25, 0, 25 and 50 degrees. The first transform turns about
        // the head's centre, the second moves out to the surface.
        const float a = -50.0f + 25.0f * static_cast<float>(i);
        b.cylinder(0.035f, 0.0f, 0.11f, 6, true, place(centre, {-30, a, 0}) * place({0, r * 1.02f, 0}, {-25, 0, 0}));
      }
    if (style == 2) {
      b.capsule(0.05f, 0.26f, 8, 3, place(centre + glm::vec3(0, -0.05f, -r * 1.02f), {20, 0, 0}));
      b.sphere(0.04f, 8, 5, place(centre + glm::vec3(0, 0.07f, -r * 1.02f)));
    }
  }
}

void hats(PartList& L) {
  const float r = L.s().headRadius;
  const glm::vec3 top{0, r * 1.5f, 0};
  // Starts at 1 because style 0 means no hat and needs no mesh.
  for (int style = 1; style < kHatStyleCount; ++style) {
    // The crown is Fixed, as its gold and gems carry their own colours; the other hats take the
    // character's hat colour.
    auto& b = L.begin("hat/" + std::to_string(style), Joint::Head, style == 4 ? BodySlot::Fixed : BodySlot::Hat,
                      PartGroup::Hat, style);
    switch (style) {
      case 1:  // cap with a forward brim
        // Wider than the 1.07 r hair dome, so the hair does not show through the hat.
        dome(b, r * 1.12f, 90.0f, place({0, r * 1.0f, -0.01f}, {-12, 0, 0}));
        b.roundedBox({0.2f, 0.02f, 0.14f}, 0.008f, 1, place({0, r * 1.2f, r * 1.08f}, {-12, 0, 0}));
        break;
      case 2:  // beanie with a pompom
        dome(b, r * 1.13f, 92.0f, place({0, r * 1.0f, -0.01f}, {-18, 0, 0}));
        b.torus(r * 1.08f, 0.025f, 16, 5, place({0, r * 1.08f, 0}, {-18, 0, 0}));
        b.sphere(0.045f, 10, 6, place(top + glm::vec3(0, 0.06f, -0.03f)));
        break;
      case 3:  // top hat
        b.cylinder(r * 0.85f, r * 0.9f, 0.22f, 16, true, place(top + glm::vec3(0, 0.1f, 0)));
        b.cylinder(r * 1.45f, 0.02f, 16, true, place(top + glm::vec3(0, -0.02f, 0)));
        break;
      case 4:  // golden crown: a ring of points
        b.color(palette::Yellow).cylinder(r * 0.8f, 0.07f, 20, false, place(top + glm::vec3(0, -0.01f, 0)));
        for (int i = 0; i < 6; ++i) {
          const float a = glm::two_pi<float>() * static_cast<float>(i) / 6.0f;
          b.color(palette::Yellow)
              .cylinder(0.03f, 0.0f, 0.09f, 6, true,
                        place(top + glm::vec3(std::sin(a) * r * 0.78f, 0.07f, std::cos(a) * r * 0.78f)));
          // Odd points get a red gem and even ones a blue. At 0.82 r they sit just proud of the
          // 0.8 r band.
          b.color(i % 2 ? palette::Red : palette::Blue)
              .sphere(0.015f, 6, 4, place(top + glm::vec3(std::sin(a) * r * 0.82f, 0.0f, std::cos(a) * r * 0.82f)));
        }
        break;
      case 5:  // sweatband
        b.torus(r * 1.0f, 0.022f, 16, 5, place({0, r * 1.15f, 0}, {-10, 0, 0}));
        break;
      // Style 6 lands here, and so would a style added to kHatStyleCount without a case of its
      // own.
      default:  // cowboy hat
        b.torus(r * 1.35f, 0.035f, 16, 5, place(top + glm::vec3(0, -0.03f, 0), {}, {1.0f, 0.5f, 1.0f}));
        b.cylinder(r * 1.4f, 0.015f, 16, true, place(top + glm::vec3(0, -0.04f, 0)));
        b.roundedBox({r * 1.3f, 0.14f, r * 1.5f}, 0.05f, 2, place(top + glm::vec3(0, 0.05f, 0)));
        break;
    }
  }
}

// Each limb joint sits at the top of its bone, so shapes extend along -Y. The left side is +X.
void limbs(PartList& L) {
  const BodyShape& s = L.s();
  const float h = L.h();
  for (float side : {1.0f, -1.0f}) {
    const bool left = side > 0;
    const std::string tag = left ? ".L" : ".R";
    auto& upper = L.begin("upperArm" + tag, left ? Joint::UpperArmL : Joint::UpperArmR, BodySlot::Skin);
    // One radius longer than the bone and centred on its middle, so the capsule reaches past both
    // joints and fills the gap when the elbow bends.
    upper.capsule(s.armRadius, s.upperArm * h + s.armRadius, 10, 3, place({0, -s.upperArm * h * 0.5f, 0}));
    upper.sphere(s.armRadius * (1.2f + 0.25f * s.muscle), 10, 6, place({side * 0.01f, -0.01f, 0}));
    if (s.muscle > 0.2f)
      upper.sphere(1.0f, 10, 6,
                   place({0, -s.upperArm * h * 0.45f, s.armRadius * 0.35f}, {},
                         glm::vec3(0.8f, 1.5f, 0.9f) * s.armRadius * (0.8f + 0.35f * s.muscle)));
    // True for builds 0 to 2. The sleeve must stay wider than the shoulder ball: at build 2 the
    // ball is 1.2 + 0.25 * 0.35 = 1.29 arm radii, the sleeve 1.45.
    if (s.muscle < 0.5f)  // T-shirt sleeves; the strong builds wear tank tops
      L.begin("sleeve" + tag, left ? Joint::UpperArmL : Joint::UpperArmR, BodySlot::Shirt)
          .lathe(
              {{s.armRadius * 1.3f, -0.1f}, {s.armRadius * 1.45f, -0.02f}, {s.armRadius * 1.3f, 0.04f}, {0.0f, 0.07f}},
              10, true, place({side * 0.004f, 0, 0}));
    L.begin("lowerArm" + tag, left ? Joint::LowerArmL : Joint::LowerArmR, BodySlot::Skin)
        .capsule(s.forearmRadius, s.lowerArm * h + s.forearmRadius, 10, 3, place({0, -s.lowerArm * h * 0.5f, 0}));
    // Bare hand and glove are both built; BodyLook::shows lets exactly one of them through.
    L.begin("hand" + tag, left ? Joint::HandL : Joint::HandR, BodySlot::Skin, PartGroup::BareHand)
        .sphere(1.0f, 10, 6,
                place({0, -s.handRadius * 0.9f, 0.005f}, {}, glm::vec3(0.9f, 1.15f, 0.75f) * s.handRadius));
    // Gloves have fixed sizes in metres, the same for every build. The small ball sits on the side
    // facing the body.
    auto& glove = L.begin("glove" + tag, left ? Joint::HandL : Joint::HandR, BodySlot::Gloves, PartGroup::Glove);
    glove.sphere(1.0f, 12, 8, place({0, -0.075f, 0.012f}, {}, {0.075f, 0.085f, 0.08f}));
    glove.sphere(0.032f, 8, 5, place({side * -0.055f, -0.06f, 0.04f}));
    glove.cylinder(0.052f, 0.06f, 12, true, place({0, -0.01f, 0}));

    const float thigh = s.legRadius, len = s.upperLeg * h;
    // The profile runs past the knee below and up into the hips above, so no gap opens when the
    // leg swings.
    L.begin("upperLeg" + tag, left ? Joint::UpperLegL : Joint::UpperLegR, BodySlot::Pants)
        .lathe({{0.0f, -len - 0.03f},
                {thigh * 0.8f, -len - 0.01f},
                {thigh * 1.05f, -len * 0.7f},
                {thigh * 1.2f, -len * 0.25f},
                {thigh * 1.15f, 0.0f},
                {0.0f, 0.07f}},
               12, true, place({side * 0.006f, 0, 0}));
    L.begin("lowerLeg" + tag, left ? Joint::LowerLegL : Joint::LowerLegR, BodySlot::Skin)
        .capsule(s.calfRadius, s.lowerLeg * h + s.calfRadius, 10, 3, place({0, -s.lowerLeg * h * 0.5f, 0}));
    L.begin("sock" + tag, left ? Joint::LowerLegL : Joint::LowerLegR, BodySlot::Fixed)
        .color(kSock)
        .cylinder(s.calfRadius * 1.08f, 0.09f, 10, true, place({0, -s.lowerLeg * h + 0.02f, 0}));
    const float ankle = s.ankle * h;
    L.begin("shoe" + tag, left ? Joint::FootL : Joint::FootR, BodySlot::Shoes)
        .roundedBox({0.12f, ankle * 0.9f, 0.25f}, 0.04f, 1, place({0, -ankle * 0.5f, 0.05f}));
    // The box is 0.025 thick and centred 0.0125 above -ankle, so its underside lies exactly at
    // -ankle, the ground in the rest pose.
    L.begin("sole" + tag, left ? Joint::FootL : Joint::FootR, BodySlot::Fixed)
        .color(kSock)
        .box({0.13f, 0.025f, 0.26f}, place({0, -ankle + 0.0125f, 0.05f}));
  }
}

}  // namespace

// Groups without a choice are always shown. A hair or hat style that no part has, such as hat 0,
// just hides that group.
bool BodyLook::shows(const BodyPart& part) const {
  switch (part.group) {
    case PartGroup::BareHand: return !gloves;
    case PartGroup::Glove: return gloves;
    case PartGroup::Hair: return part.style == hairStyle;
    case PartGroup::Hat: return part.style == hatStyle;
    default: return true;
  }
}

Mesh buildBody(int build, const BodyLook& look, float detail) {
  Mesh body;
  body.skinned = true;
  for (const BodyPart& part : buildBodyParts(build, detail)) {
    if (!look.shows(part)) continue;
    // Remembers where this part's vertices start, so the loop tags only those just appended. They
    // stay in joint space; the joint matrices place them when drawn.
    const size_t first = body.vertices.size();
    body.append(part.mesh);
    for (size_t i = first; i < body.vertices.size(); ++i) {
      body.vertices[i].joint = static_cast<uint8_t>(jointIndex(part.joint));
      body.vertices[i].slot = static_cast<uint8_t>(part.slot);
    }
  }
  return body;
}

// The shape is a row of a static table, so the reference PartList keeps stays valid. Indices into
// one build's list do not fit another's: builds 0 to 2 have sleeves, 3 to 5 have traps.
std::vector<BodyPart> buildBodyParts(int build, float detail) {
  PartList list(bodyShape(build), detail);
  torso(list);
  head(list);
  hair(list);
  hats(list);
  limbs(list);
  return list.finish();
}

}  // namespace gr
