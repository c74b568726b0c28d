/*
 * Names RGB colours as constants with channels between 0 and 1, for mesh code to hand to a
 * builder, as the golden crown of the humanoid does with Yellow, Red and Blue. They are inline
 * constexpr, so including this header in many sources gives one shared definition of each and
 * needs no start-up initialisation.
 */
#pragma once
// The house colours of the gym: saturated and friendly, never pure black or white, so soft
// lighting keeps every prop readable on a phone.
#include <glm/glm.hpp>

namespace gr::palette {

inline constexpr glm::vec3 Steel{0.80f, 0.83f, 0.88f};
inline constexpr glm::vec3 Frame{0.24f, 0.27f, 0.36f};
// The darkest entry: even here no channel drops below 0.17, which leaves room for shading to show.
inline constexpr glm::vec3 Rubber{0.17f, 0.18f, 0.22f};
inline constexpr glm::vec3 Red{0.94f, 0.29f, 0.29f};
inline constexpr glm::vec3 Blue{0.22f, 0.55f, 0.97f};
inline constexpr glm::vec3 Sky{0.55f, 0.80f, 1.00f};
inline constexpr glm::vec3 Yellow{1.00f, 0.80f, 0.22f};
inline constexpr glm::vec3 Orange{1.00f, 0.56f, 0.20f};
inline constexpr glm::vec3 Green{0.34f, 0.80f, 0.40f};
inline constexpr glm::vec3 Leaf{0.22f, 0.66f, 0.32f};
inline constexpr glm::vec3 Purple{0.62f, 0.42f, 0.92f};
inline constexpr glm::vec3 Pink{1.00f, 0.55f, 0.70f};
inline constexpr glm::vec3 Wood{0.86f, 0.60f, 0.36f};
inline constexpr glm::vec3 DarkWood{0.60f, 0.38f, 0.22f};
inline constexpr glm::vec3 Bun{0.93f, 0.64f, 0.30f};
inline constexpr glm::vec3 Patty{0.46f, 0.27f, 0.17f};
inline constexpr glm::vec3 Terracotta{0.85f, 0.45f, 0.30f};
inline constexpr glm::vec3 Cream{0.98f, 0.94f, 0.86f};
inline constexpr glm::vec3 Tile{0.93f, 0.95f, 0.97f};
inline constexpr glm::vec3 PoolTile{0.35f, 0.75f, 0.92f};
inline constexpr glm::vec3 Water{0.30f, 0.72f, 0.98f};
inline constexpr glm::vec3 Glass{0.70f, 0.88f, 1.00f};
inline constexpr glm::vec3 Screen{0.25f, 0.95f, 0.85f};
inline constexpr glm::vec3 Canvas{0.95f, 0.93f, 0.88f};
inline constexpr glm::vec3 WallPaint{0.96f, 0.90f, 0.78f};
inline constexpr glm::vec3 Floor{0.74f, 0.62f, 0.50f};
// Floor lifted by 0.06, 0.06 and 0.05 per channel; change the two together to keep that small
// contrast.
inline constexpr glm::vec3 FloorAlt{0.80f, 0.68f, 0.55f};

}  // namespace gr::palette
