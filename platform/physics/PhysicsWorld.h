#pragma once

#include "platform/physics/ContactTracker.h"
#include "platform/physics/RayGrid.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class btBroadphaseInterface;
class btBroadphaseProxy;
class btCollisionObject;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btConstraintSolver;
class btDiscreteDynamicsWorld;

namespace bw {

class Collider;
class Engine;
class Object;
class OverlapFilter;
class RigidBody;

/// What a single-hit ray cast found. The pointers are valid until the next object is destroyed.
struct RayHit {
    Collider* collider = nullptr;
    Object* object = nullptr;       ///< the collider's object
    Object* body_object = nullptr;  ///< the object holding the collider's rigid body (or the collider's own)
    glm::vec3 point{0.0f};          ///< world, metres
    glm::vec3 normal{0.0f};         ///< unit, world, facing the ray
    float distance = 0.0f;          ///< metres from the origin
};

/// The physics of one loaded scene, on Bullet. A fresh world is built at every scene load, so a run
/// repeats bit for bit; it takes in the bodies and colliders of the objects that survived the load.
/// Gravity is 9.81 m/s² down Y. Each step is one Bullet step of exactly the given time.
///
/// Contacts of a step are reported after it, pair by pair in the order of the colliders' ids. A trigger
/// pair hears `on_trigger_enter` in the step its overlap begins and `on_trigger_stay` in every later step
/// it lasts (not in the step of the enter); solid pairs hear `on_collision_enter` once per start of
/// touching. Each side is told with the other side's collider: the behaviours on the collider's object
/// and, when different, on the object holding its rigid body. A behaviour or object that a callback
/// destroys or deactivates hears nothing more. The other listeners of the same event still hear it when
/// a callback deactivates one of the pair's colliders, but not when it destroys one; later events of the
/// step find a deactivated collider silent.
class PhysicsWorld {
public:
    /// Takes in the bodies and colliders of every object there is, out of the world they were in.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// One fixed step of `dt` seconds: the poses scripts gave objects go to Bullet, Bullet steps, dynamic
    /// bodies' poses come back to their objects; contacts are collected, not yet reported.
    void step(double dt);
    /// Reports the contacts of the last step to the behaviours of both sides.
    void dispatch_contacts();
    /// Single-hit ray cast from `origin` along `direction` (any length) up to `max_distance` metres;
    /// hits trigger colliders too and skips the ignore-raycast layer. It sees the poses of the last step
    /// and every collider added or switched since. Of two hits at the same distance the collider that
    /// joined the world first is reported. A non-finite argument is refused with a log line.
    std::optional<RayHit> raycast(glm::vec3 origin, glm::vec3 direction, float max_distance) const;

    /// The Bullet world, for packages built on Bullet (a raycast vehicle). It lives until the next scene
    /// load; add actions through `RigidBody::add_action` so that they follow their body.
    btDiscreteDynamicsWorld& dynamics_world() { return *world_; }
    const btDiscreteDynamicsWorld& dynamics_world() const { return *world_; }
    /// The engine the world belongs to.
    Engine& engine() const { return engine_; }

private:
    friend class Collider;
    friend class RigidBody;

    void adopt(Object& object);
    void add_body(RigidBody& body);
    void remove_body(RigidBody& body);
    void add_collider(Collider& collider, int group, int mask);
    void remove_collider(Collider& collider);
    void forget_contacts(const Collider& collider) { contacts_.forget(collider); }
    /// Brings a moved object's bounds up to date; Bullet does it by itself only for moving bodies.
    void refresh_bounds(btCollisionObject& object);

    Engine& engine_;
    std::unique_ptr<btCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btConstraintSolver> solver_;
    std::unique_ptr<OverlapFilter> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<RigidBody*> bodies_;      ///< in the world, in joining order; each leaves before it dies
    std::uint64_t membership_ = 0;        ///< counts the bodies and colliders that joined or left the world
    /// Those of `bodies_` that are dynamic, in the same order, as of `dynamic_membership_`.
    std::vector<RigidBody*> dynamic_;
    std::optional<std::uint64_t> dynamic_membership_;
    /// The bodies whose broadphase bounds Bullet changed in the last step.
    std::vector<const btCollisionObject*> regrown_;
    std::vector<Collider*> colliders_;    ///< standalone (static and trigger) colliders, likewise
    /// Those of `colliders_` below a body (triggers riding on a bus), in the same order: they are
    /// looked at every step, as their body moves in most.
    std::vector<Collider*> riders_;
    /// The engine's count of fixed-collider moves when `colliders_` last caught up; none before the first step.
    std::optional<std::uint64_t> synced_collider_moves_;
    ContactTracker contacts_;
    RayGrid ray_grid_;  ///< every object of the broadphase, for short rays
    /// Room for the objects a ray tests, kept between rays.
    mutable std::vector<const btBroadphaseProxy*> ray_candidates_;
};

}  // namespace bw
