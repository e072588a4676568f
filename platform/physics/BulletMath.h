/*
 * Converts vectors, rotations and poses between glm and Bullet, component by component.
 */
#pragma once

#include "platform/physics/Pose.h"

#include <LinearMath/btTransform.h>

namespace bw {

inline btVector3 to_bt(glm::vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion to_bt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
inline btTransform to_bt(const Pose& pose) { return btTransform(to_bt(pose.rotation), to_bt(pose.position)); }
inline glm::vec3 to_glm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// The two constructors differ in order: w goes first here, but last in Bullet's.
inline glm::quat to_glm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace bw
