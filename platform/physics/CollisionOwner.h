#pragma once

class btCollisionObject;

namespace bw {

class Collider;
class RigidBody;

/// What a Bullet collision object of ours stands for. Every such object's user pointer points at the
/// owner held by the component that owns the object; the component takes the object out of the world
/// before it dies, so the pointer never outlives it.
struct CollisionOwner {
    RigidBody* body = nullptr;      ///< the body whose compound this is, or the body a trigger rides on
    Collider* collider = nullptr;   ///< the collider of a standalone object; nullptr for a body's compound
    int ray_slot = -1;              ///< where its world's `RayGrid` files the object; -1 outside a world

    /// The collider hit in this object: the standalone collider, or the body's part at `child_index`.
    Collider* collider_at(int child_index) const;
};

/// The owner of a collision object, or nullptr for one that is not ours.
const CollisionOwner* owner_of(const btCollisionObject& object);

}  // namespace bw
