/*
 * Bullet's broadphase asks this filter about two objects before it pairs them, so a refused pair
 * never reaches the narrow phase.
 */
#include "platform/physics/OverlapFilter.h"

#include "platform/physics/CollisionOwner.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace bw {

namespace {
const CollisionOwner* owner_of_proxy(const btBroadphaseProxy& proxy) {
    return owner_of(*static_cast<const btCollisionObject*>(proxy.m_clientObject));
}
}  // namespace

bool OverlapFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    // Both sides must agree: the fixed mask admits kinematic bodies, but the kinematic mask leaves
    // out fixed, so that pair is refused.
    const bool groups_meet = (proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) != 0 &&
                             (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) != 0;
    if (!groups_meet) return false;
    const CollisionOwner* owner0 = owner_of_proxy(*proxy0);
    const CollisionOwner* owner1 = owner_of_proxy(*proxy1);
    // The null test comes first because two objects without a body would otherwise compare equal
    // and be refused.
    return owner0 == nullptr || owner1 == nullptr || owner0->body == nullptr || owner0->body != owner1->body;
}

}  // namespace bw
