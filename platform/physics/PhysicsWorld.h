#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <optional>

namespace bw {

class Collider;
class Engine;
class Object;

/// What a single-hit ray cast found.
struct RayHit {
    Collider* collider = nullptr;
    Object* object = nullptr;       ///< the collider's object
    Object* body_object = nullptr;  ///< the object holding the collider's rigid body (or the collider's own)
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

/// The physics of one loaded scene, on Bullet. A fresh world is built at every scene load, so a run
/// repeats bit for bit.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One fixed step of `dt` seconds; contacts are collected, not yet reported.
    void step(double dt);
    /// Reports the contacts of the last step to the behaviours of both objects.
    void dispatch_contacts();
    /// Single-hit ray cast; hits trigger colliders too and skips the ignore-raycast layer.
    std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float max_distance) const;

private:
    Engine& engine_;
};

}  // namespace bw
