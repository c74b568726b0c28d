#pragma once
// CharacterController: an upright kinematic capsule moved only by move(), never by forces.
// - move() sweeps the capsule through the world: it slides along walls, steps over ledges up to
//   `stepOffset`, does not climb slopes steeper than `slopeLimit` and cannot tunnel through thin
//   walls at any speed (every displacement is a convex sweep).
// - Solid colliders of its own node and descendants are ignored (a character's own box or fists);
//   triggers never block it but do fire against it.
// - The capsule stays upright whatever the node's rotation; the node's scale scales it.
// Scene fields: "radius", "height", "center", "stepOffset", "slopeLimit", "skinWidth",
// plus "enabled" and "layer".
#include <cstdint>

#include "engine/physics/collider.h"

namespace gr {

enum CollisionFlags : uint32_t { CollidedNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

class CharacterController : public Collider {
 public:
  float radius() const { return radius_; }
  void setRadius(float radius);
  float height() const { return height_; }
  void setHeight(float height);

  float stepOffset = 0.3f;   // highest ledge walked onto without a jump
  float slopeLimit = 45.0f;  // degrees; steeper ground counts as wall
  float skinWidth = 0.01f;   // gap kept to surfaces so sweeps never start in contact

  // Moves by `motion` (world units, already multiplied by the frame time). Returns what it hit.
  uint32_t move(const glm::vec3& motion);
  // Moves horizontally by `speed` per second (y ignored) under gravity, as a walking NPC does.
  // Returns isGrounded().
  bool simpleMove(const glm::vec3& speed);
  bool isGrounded() const { return grounded_; }
  uint32_t collisionFlags() const { return flags_; }
  // Displacement of the last move() divided by the frame time.
  const glm::vec3& velocity() const { return velocity_; }

  glm::vec3 closestPoint(const glm::vec3& worldPoint) const override;
  void appendTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const override;
  void deserialize(const nlohmann::json& data) override;
  std::unique_ptr<btCollisionShape> createShape(const glm::vec3& scale) const override;

  // Capsule size in world units (node scale applied).
  float worldRadius() const;
  float worldHeight() const;
  // Centre of the capsule in world space.
  glm::vec3 worldCenter() const;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  bool grounded_ = false;
  uint32_t flags_ = CollidedNone;
  glm::vec3 velocity_{0.0f};
  float fallSpeed_ = 0.0f;  // simpleMove's accumulated gravity
};

}  // namespace gr
