#pragma once

#include <glm/glm.hpp>

namespace bw {

class Collider;
class Object;
class RigidBody;

/// What a behaviour hears when one of its colliders starts touching another. The pointers are valid
/// for the duration of the callback only; keep a `Ref` to hold on to them.
struct Collision {
    Object* object = nullptr;      ///< the other collider's object
    Collider* collider = nullptr;  ///< the other collider
    RigidBody* body = nullptr;     ///< the other collider's rigid body; nullptr when it is static
    glm::vec3 point{0.0f};         ///< world, metres
    glm::vec3 normal{0.0f};        ///< unit, world, from the other collider towards this one
    float relative_speed = 0.0f;   ///< m/s between the two bodies at the point, just before the step
};

}  // namespace bw
