#pragma once

#include "platform/core/Component.h"
#include "platform/physics/CollisionOwner.h"
#include "platform/physics/Pose.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

class btActionInterface;
class btCompoundShape;
class btRigidBody;

namespace bw {

class Collider;
class PhysicsWorld;

/// How the world treats a body: not moving, simulated, or held where its object is put.
enum class BodyType { static_body, dynamic, kinematic };

/// Makes its object a rigid body of the loaded scene's physics. Its shape is the compound of the
/// colliders on its object and its descendants (those that have no nearer body), placed by their
/// transforms relative to the object, whose origin is the centre of mass. It takes part while its
/// object is active. Units: kg, m, s, N; angles in radians.
class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    /// Dynamic unless set otherwise.
    BodyType type() const { return type_; }
    /// Any change of type starts the body from rest, with no pending force.
    void set_type(BodyType type);
    /// Held: the world no longer moves the body and its velocity reads zero; a script may still move its
    /// object. Released (false): dynamic again, from rest.
    void set_kinematic(bool held);
    /// True while held.
    bool kinematic() const { return type_ == BodyType::kinematic; }

    /// Mass in kg, used while dynamic.
    float mass() const { return mass_; }
    /// Refused unless finite and above zero.
    void set_mass(float kilograms);

    /// World m/s; zero unless dynamic.
    glm::vec3 linear_velocity() const;
    /// Ignored unless dynamic.
    void set_linear_velocity(glm::vec3 metres_per_second);
    /// World rad/s; zero unless dynamic.
    glm::vec3 angular_velocity() const;
    /// Ignored unless dynamic.
    void set_angular_velocity(glm::vec3 radians_per_second);
    /// A force through the centre of mass, spent over the next step (forces add up until then). Dynamic only.
    void add_force(glm::vec3 newtons);
    /// A torque, spent over the next step. Dynamic only.
    void add_torque(glm::vec3 newton_metres);
    /// An instant change of momentum through the centre of mass. Dynamic only.
    void add_impulse(glm::vec3 newton_seconds);

    /// The Bullet body. It lives as long as this component and is in the world only while the body takes
    /// part; its user pointer is a `CollisionOwner`.
    btRigidBody& bullet_body() { return *body_; }
    const btRigidBody& bullet_body() const { return *body_; }
    /// Hands over an action that drives this body (a raycast vehicle): it joins and leaves the world with
    /// the body, also across scene loads, and lives until removed or until the body dies. A scene load
    /// replaces the world, so an action reaches it through `engine().physics()` each time, never a kept pointer.
    btActionInterface& add_action(std::unique_ptr<btActionInterface> action);
    /// Takes the action out of the world and destroys it.
    void remove_action(const btActionInterface& action);

    /// On an active object and not being destroyed.
    bool takes_part() const;

protected:
    void on_attached() override;
    void on_hierarchy_active(bool active) override;
    void on_detached() override;

private:
    friend class Collider;
    friend class ContactTracker;
    friend class PhysicsWorld;
    friend struct CollisionOwner;

    struct Part {
        Collider* collider;  ///< tells the body before it goes
        Pose local;          ///< of the collider's object in the body's space
    };

    /// Brings the body into `world` (or out of any) to match whether it takes part, rebuilding its shape.
    void refresh(PhysicsWorld& world);
    void rebuild_shape();
    void apply_type();
    void place_at_object();
    void start_from_rest();
    bool has_part(const Collider& collider) const;
    /// The collider at a compound child index, or nullptr.
    Collider* part(int index) const;
    int group() const;
    int mask() const;

    // Called by the world around each step.
    void push_pose();
    void push_part_poses();
    void pull_pose();
    void remember_velocity();
    glm::vec3 velocity_before_step_at(glm::vec3 point) const;

    BodyType type_ = BodyType::dynamic;
    float mass_ = 1.0f;
    CollisionOwner owner_;
    std::unique_ptr<btCompoundShape> shape_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<std::unique_ptr<btActionInterface>> actions_;
    std::vector<Part> parts_;
    PhysicsWorld* world_ = nullptr;  ///< the world the body is in; that world clears it when it goes
    Pose synced_;                    ///< the pose last exchanged with Bullet, to tell a script's move
    glm::vec3 linear_before_step_{0.0f};
    glm::vec3 angular_before_step_{0.0f};
    bool attached_ = false;
    bool detached_ = false;
    bool pose_refused_ = false;
    bool lone_part_ = false;  ///< the body's shape is its one collider's, not the compound
    bool parts_below_ = false;  ///< some part sits on an object below the body's, so may move within it
};

}  // namespace bw
