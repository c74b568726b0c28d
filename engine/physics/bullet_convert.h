/*
 * Copies vectors and rotations component by component between glm and Bullet; transform() carries
 * position and rotation only, never scale.
 */
#pragma once
// glm <-> Bullet conversions (internal to engine/physics).
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gr::bt {

inline btVector3 vec(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 vec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet's constructor takes w last and glm's takes it first, so the order differs between the two
// directions.
inline btQuaternion quat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat quat(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform transform(const glm::vec3& p, const glm::quat& q) { return btTransform(quat(q), vec(p)); }

}  // namespace gr::bt
