#pragma once

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <vector>

class btBoxShape;
class btSphereShape;

namespace bw {

class Collider;
class RayGrid;

/// One single-hit ray through Bullet's broadphase: keeps the closest collider of ours it meets, triggers
/// included, passing over colliders on the ignore-raycast layer (also single parts of a body's compound).
/// Boxes and spheres, most of a level, are solved exactly here; Bullet's general convex cast costs several
/// times more. Other shapes go to Bullet's narrow phase. A ray that starts inside a shape does not hit it,
/// as with Bullet. The objects whose bounds the ray crosses are tested in the order they joined the
/// broadphase, so that of two hits at the same distance the same one is kept however they were found.
class ClosestColliderRay : public btBroadphaseRayCallback, public btCollisionWorld::RayResultCallback {
public:
    /// A ray from `from` to `to`, world metres.
    ClosestColliderRay(const btVector3& from, const btVector3& to);

    /// Casts against every object of the broadphase, found through `grid` unless the ray is too long
    /// for it; `found` is room for the objects to test.
    void cast(btBroadphaseInterface& broadphase, const RayGrid& grid, std::vector<const btBroadphaseProxy*>& found);

    /// The collider hit, or nullptr.
    Collider* collider() const { return collider_; }
    /// Of the way from `from` to `to`, 0..1.
    btScalar fraction() const { return m_closestHitFraction; }
    /// World, unit.
    const btVector3& normal() const { return normal_; }

    /// Called by the broadphase for each object whose bounds the ray crosses: noted for `cast`.
    bool process(const btBroadphaseProxy* proxy) override;
    /// Called by Bullet's narrow phase for each hit on a shape it tests for us.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world_space) override;

private:
    bool meets(const btBroadphaseProxy& proxy) const;
    void test(const btBroadphaseProxy& proxy);
    void offer(Collider* collider, btScalar fraction, const btVector3& normal);
    void cast_at_box(const btCollisionObject& object, const btBoxShape& box);
    void cast_at_sphere(const btCollisionObject& object, const btSphereShape& sphere);

    btTransform from_;
    btTransform to_;
    Collider* collider_ = nullptr;
    btVector3 normal_{0, 0, 0};
    std::vector<const btBroadphaseProxy*>* found_ = nullptr;
};

}  // namespace bw
