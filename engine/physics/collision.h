#pragma once
// Collision: what a behaviour receives in onCollisionEnter.
// - Written from the receiver's point of view: `collider` is the OTHER side, normals point from
//   the other collider into the receiver (a ball landing on a floor gets an upward normal).
// - relativeVelocity = other's velocity - receiver's velocity, taken before the step resolved
//   the contact (so a falling ball reports its impact speed, not the resting one).
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace gr {

class Collider;
class RigidBody;
class Node;

struct ContactPoint {
  glm::vec3 point{0.0f};    // on the other collider's surface
  glm::vec3 normal{0.0f};   // from the other collider into the receiver
  float separation = 0.0f;  // negative while penetrating
};

struct Collision {
  Collider* collider = nullptr;        // the other collider (never null when delivered)
  RigidBody* rigidBody = nullptr;      // the other side's body, if any
  std::vector<ContactPoint> contacts;  // at least one
  glm::vec3 relativeVelocity{0.0f};

  Node& node() const;
  const std::string& tag() const;
  bool compareTag(const std::string& t) const { return tag() == t; }
  const ContactPoint& contact(size_t i = 0) const { return contacts.at(i); }
  glm::vec3 normal() const { return contacts.empty() ? glm::vec3(0.0f) : contacts.front().normal; }
};

}  // namespace gr
