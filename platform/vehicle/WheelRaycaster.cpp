#include "platform/vehicle/WheelRaycaster.h"

#include "platform/physics/CollisionGroups.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace bw {

namespace {
class WheelRay : public btCollisionWorld::ClosestRayResultCallback {
public:
    WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject& chassis)
        : ClosestRayResultCallback(from, to), chassis_(chassis) {
        m_collisionFilterGroup = collision_group::bullet_default;
        m_collisionFilterMask = collision_group::fixed | collision_group::bodies;
        // Bullet's default ray test against a box drifts with the box's size (7 mm on a 400 m ground,
        // a miss on a 4 km one); the GJK cast is exact.
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return object != &chassis_ && object->hasContactResponse();
    }

private:
    const btCollisionObject& chassis_;
};
}  // namespace

void* WheelRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    if (world_ == nullptr) return nullptr;
    WheelRay ray(from, to, chassis_);
    world_->rayTest(from, to, ray);
    if (!ray.hasHit()) return nullptr;
    result.m_hitPointInWorld = ray.m_hitPointWorld;
    result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
    result.m_distFraction = ray.m_closestHitFraction;
    // Bullet only tests the result against null; it never writes through it.
    return const_cast<btCollisionObject*>(ray.m_collisionObject);
}

}  // namespace bw
