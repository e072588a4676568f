/*
 * Leads from a Bullet object's user pointer to the collider it stands for.
 */
#include "platform/physics/CollisionOwner.h"

#include "platform/physics/RigidBody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace bw {

Collider* CollisionOwner::collider_at(int child_index) const {
    // A riding trigger has both pointers set, so the collider is tested first.
    if (collider != nullptr) return collider;
    return body == nullptr ? nullptr : body->part(child_index);
}

const CollisionOwner* owner_of(const btCollisionObject& object) {
    return static_cast<const CollisionOwner*>(object.getUserPointer());
}

}  // namespace bw
