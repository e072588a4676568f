/*
 * Ties an object to a Bullet rigid body whose shape is gathered from the solid colliders on and
 * below that object. Changes of type or activity go through `refresh`, which takes the body out of
 * its world and, if it still takes part, rebuilds it and lets it join again. Around a step,
 * `push_pose` carries moves made by scripts to Bullet and `pull_pose` brings the result back;
 * `synced_` holds the pose both sides last agreed on, so an unmoved object is not placed again.
 */
#include "platform/physics/RigidBody.h"

#include "platform/core/Engine.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionGroups.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Refusal.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <utility>

namespace bw {

// `body_` is built from `mass_` and a bare pointer to `shape_`, so both must be declared before
// it. The inertia stays zero until `apply_type` works it out.
RigidBody::RigidBody()
    : shape_(std::make_unique<btCompoundShape>()),
      body_(std::make_unique<btRigidBody>(mass_, nullptr, shape_.get(), btVector3(0, 0, 0))) {
    owner_.body = this;
    body_->setUserPointer(&owner_);
}

RigidBody::~RigidBody() = default;

void RigidBody::set_type(BodyType type) {
    if (type == type_) return;
    type_ = type;
    start_from_rest();
    // Group and mask follow the type, so the body leaves the world and joins again instead of
    // being changed in place.
    if (attached_) refresh(engine().physics());
}

void RigidBody::set_kinematic(bool held) { set_type(held ? BodyType::kinematic : BodyType::dynamic); }

void RigidBody::set_mass(float kilograms) {
    if (!is_finite(kilograms) || kilograms <= 0.0f) {
        log_refusal(object(), "a mass that is not a positive number");
        return;
    }
    // Kept for every type; a static or held body has mass 0 in Bullet until `set_type` makes it
    // dynamic.
    mass_ = kilograms;
    if (type_ == BodyType::dynamic) apply_type();
}

glm::vec3 RigidBody::linear_velocity() const {
    // Bullet gives a held body a leftover velocity from its last move; a held body is at rest.
    return type_ == BodyType::dynamic ? to_glm(body_->getLinearVelocity()) : glm::vec3(0.0f);
}

void RigidBody::set_linear_velocity(glm::vec3 metres_per_second) {
    if (!is_finite(metres_per_second)) return log_refusal(object(), "a non-finite velocity");
    // The value is dropped without a log line, not saved for when the body turns dynamic.
    if (type_ != BodyType::dynamic) return;
    body_->setLinearVelocity(to_bt(metres_per_second));
}

glm::vec3 RigidBody::angular_velocity() const {
    return type_ == BodyType::dynamic ? to_glm(body_->getAngularVelocity()) : glm::vec3(0.0f);
}

void RigidBody::set_angular_velocity(glm::vec3 radians_per_second) {
    if (!is_finite(radians_per_second)) return log_refusal(object(), "a non-finite angular velocity");
    if (type_ != BodyType::dynamic) return;
    body_->setAngularVelocity(to_bt(radians_per_second));
}

void RigidBody::add_force(glm::vec3 newtons) {
    if (!is_finite(newtons)) return log_refusal(object(), "a non-finite force");
    if (type_ == BodyType::dynamic) body_->applyCentralForce(to_bt(newtons));
}

void RigidBody::add_torque(glm::vec3 newton_metres) {
    if (!is_finite(newton_metres)) return log_refusal(object(), "a non-finite torque");
    if (type_ == BodyType::dynamic) body_->applyTorque(to_bt(newton_metres));
}

// Unlike a force, which Bullet gathers until the step, an impulse changes the velocity at once:
// 100 N s on 50 kg adds 2 m/s.
void RigidBody::add_impulse(glm::vec3 newton_seconds) {
    if (!is_finite(newton_seconds)) return log_refusal(object(), "a non-finite impulse");
    if (type_ == BodyType::dynamic) body_->applyCentralImpulse(to_bt(newton_seconds));
}

// The body owns the action, which must not be null; the returned reference holds until the action
// is removed or the body dies.
btActionInterface& RigidBody::add_action(std::unique_ptr<btActionInterface> action) {
    btActionInterface& added = *action;
    actions_.push_back(std::move(action));
    if (world_ != nullptr) world_->dynamics_world().addAction(&added);
    return added;
}

void RigidBody::remove_action(const btActionInterface& action) {
    auto it = std::find_if(actions_.begin(), actions_.end(), [&](const auto& a) { return a.get() == &action; });
    if (it == actions_.end()) return;
    // Bullet holds a bare pointer, so the action must leave the world before `erase` destroys it.
    if (world_ != nullptr) world_->dynamics_world().removeAction(it->get());
    actions_.erase(it);
}

bool RigidBody::takes_part() const { return attached_ && !detached_ && object().active_in_hierarchy(); }

void RigidBody::on_attached() {
    // Set before any refresh, since `takes_part` is false without it.
    attached_ = true;
    // Colliders already below become parts of this body (or triggers riding on it).
    for (Collider* collider : object().get_all_in_children<Collider>()) {
        if (collider->attached_) collider->refresh(engine().physics());
    }
    // Comes after the colliders' own refresh, because `rebuild_shape` takes only those whose
    // attached body is this one.
    refresh(engine().physics());
}

void RigidBody::on_hierarchy_active(bool) { refresh(engine().physics()); }

void RigidBody::on_detached() {
    detached_ = true;
    if (world_ != nullptr) world_->remove_body(*this);
}

void RigidBody::refresh(PhysicsWorld& world) {
    if (world_ != nullptr) world_->remove_body(*this);
    if (!takes_part()) return;
    // The order matters: the inertia is worked out from the shape, and the pose is set before
    // joining so that the body does not enter the world at an old place.
    rebuild_shape();
    apply_type();
    place_at_object();
    world.add_body(*this);
}

void RigidBody::rebuild_shape() {
    while (shape_->getNumChildShapes() > 0) shape_->removeChildShapeByIndex(shape_->getNumChildShapes() - 1);
    parts_.clear();
    for (Collider* collider : object().get_all_in_children<Collider>()) {
        // A collider below that answers to another body is left to that body.
        if (!collider->takes_part() || collider->is_trigger() || collider->shape() == ColliderShape::mesh ||
            collider->shape() == ColliderShape::height_field ||
            collider->attached_body() != this) {
            continue;
        }
        const Pose local = pose_in(object(), collider->object());
        // Child i of the compound must stay `parts_[i]`, as `part` and `push_part_poses` rely on
        // it. With no rotation, an object 1 m up whose centre pose is 0.5 m higher gives a child
        // 1.5 m up.
        shape_->addChildShape(to_bt(compose(local, collider->centre_pose())), &collider->bullet_shape());
        parts_.push_back({collider, local});
    }
    parts_below_ = std::any_of(parts_.begin(), parts_.end(),
                               [&](const Part& p) { return &p.collider->object() != &object(); });
    // A lone collider on the body's own object, centred, is used as it is: Bullet's compound costs a walk
    // of its children in every contact and every ray.
    lone_part_ = parts_.size() == 1 && &parts_.front().collider->object() == &object() &&
                 parts_.front().collider->centre() == glm::vec3(0.0f);
    // The inertia is still that of the former shape until `apply_type` runs.
    body_->setCollisionShape(lone_part_ ? &parts_.front().collider->bullet_shape() : shape_.get());
}

void RigidBody::apply_type() {
    btVector3 inertia(0, 0, 0);
    const bool dynamic = type_ == BodyType::dynamic;
    if (dynamic) body_->getCollisionShape()->calculateLocalInertia(mass_, inertia);
    // Mass 0 makes a body immovable by forces. The call also sets or clears Bullet's static flag,
    // so the flags must be read after it.
    body_->setMassProps(dynamic ? mass_ : 0.0f, inertia);
    int flags = body_->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (type_ == BodyType::kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body_->setCollisionFlags(flags);
    // Carries the new local inertia over to world axes; `set_mass` needs this, as it sets no pose
    // afterwards.
    body_->updateInertiaTensor();
    // A sleeping body is not woken when the ground under it is switched off or moved by a script, and
    // the game has few bodies: they never sleep. A static one sleeps for good, so that Bullet leaves
    // its bounds alone.
    body_->forceActivationState(type_ == BodyType::static_body ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
}

void RigidBody::place_at_object() {
    const Pose pose = world_pose(object());
    if (!is_finite(pose)) {
        // `push_pose` comes back here as long as the pose is bad, so only the first refusal is
        // logged, until a finite pose resets the flag. Bullet keeps the last good transform.
        if (!std::exchange(pose_refused_, true)) log_refusal(object(), "a non-finite position or rotation");
        return;
    }
    pose_refused_ = false;
    // Setting the interpolation transform too gives a held body no velocity from being moved.
    body_->setCenterOfMassTransform(to_bt(pose));
    synced_ = pose;
    if (world_ != nullptr && type_ == BodyType::static_body) world_->refresh_bounds(*body_);
}

void RigidBody::start_from_rest() {
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // Otherwise a force added before the change would still act in the next step.
    body_->clearForces();
}

bool RigidBody::has_part(const Collider& collider) const {
    return std::any_of(parts_.begin(), parts_.end(), [&](const Part& p) { return p.collider == &collider; });
}

// A lone part is not a child of a compound, so the index means nothing then and is ignored. With
// three parts, 0 to 2 are valid and -1 or 3 gives null.
Collider* RigidBody::part(int index) const {
    if (lone_part_) return parts_.front().collider;
    return index >= 0 && index < static_cast<int>(parts_.size()) ? parts_[static_cast<std::size_t>(index)].collider
                                                                 : nullptr;
}

int RigidBody::group() const {
    switch (type_) {
        case BodyType::static_body: return collision_group::fixed;
        case BodyType::kinematic: return collision_group::kinematic;
        case BodyType::dynamic: break;
    }
    return collision_group::dynamic;
}

int RigidBody::mask() const {
    switch (type_) {
        case BodyType::static_body: return collision_group::fixed_mask;
        case BodyType::kinematic: return collision_group::kinematic_mask;
        case BodyType::dynamic: break;
    }
    return collision_group::body_mask;
}

void RigidBody::push_pose() {
    push_part_poses();
    // An exact comparison works because `pull_pose` stores what the object reads back. A NaN
    // compares unequal, so it reaches the refusal in `place_at_object`.
    if (world_pose(object()) != synced_) place_at_object();
}

void RigidBody::push_part_poses() {
    // Parts on the body's own object never move within it: nothing to look at every step.
    if (!parts_below_) return;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        Part& part = parts_[i];
        if (&part.collider->object() == &object()) continue;
        const Pose local = pose_in(object(), part.collider->object());
        // A non-finite pose leaves the child where it was and is looked at again next time.
        if (local == part.local || !is_finite(local)) continue;
        part.local = local;
        // `i` counts skipped parts too, to match the compound's children. Only the child moves;
        // the body's inertia stays as `apply_type` last set it.
        shape_->updateChildTransform(static_cast<int>(i), to_bt(compose(local, part.collider->centre_pose())));
    }
}

void RigidBody::pull_pose() {
    const btTransform& transform = body_->getWorldTransform();
    // There is no offset to undo: the parts are laid out around the object's origin, which Bullet
    // takes as the centre of mass.
    object().set_position(to_glm(transform.getOrigin()));
    object().set_rotation(to_glm(transform.getRotation()));
    // What the object reads back, so that rounding in its parent's space is not taken for a script's move.
    synced_ = world_pose(object());
}

// Must run before Bullet steps, since solving contacts changes the velocities. Bodies that are not
// dynamic are remembered as at rest.
void RigidBody::remember_velocity() {
    linear_before_step_ = linear_velocity();
    angular_before_step_ = angular_velocity();
}

// Adds the spin's share at a world point: turning at 2 rad/s about Y, a point 3 m along X from the
// body gains 6 m/s along -Z.
glm::vec3 RigidBody::velocity_before_step_at(glm::vec3 point) const {
    return linear_before_step_ + glm::cross(angular_before_step_, point - synced_.position);
}

}  // namespace bw
