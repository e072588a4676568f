/*
 * Finds the nearest collider along a ray in two stages. cast() gathers the proxies whose bounds
 * the ray may cross, from the grid or else from the broadphase through process(), then sorts and
 * tests them. test() solves boxes and spheres itself and hands other shapes to Bullet, which
 * answers through addSingleResult(). All three routes end in offer(), which keeps a hit only if it
 * is nearer than the one held.
 */
#include "platform/physics/ClosestColliderRay.h"

#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionGroups.h"
#include "platform/physics/CollisionOwner.h"
#include "platform/physics/RayGrid.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace bw {

ClosestColliderRay::ClosestColliderRay(const btVector3& from, const btVector3& to)
    : from_(btMatrix3x3::getIdentity(), from), to_(btMatrix3x3::getIdentity(), to) {
    m_collisionFilterGroup = collision_group::query;
    m_collisionFilterMask = collision_group::query_mask;
    // The broadphase walks its trees with these, as Bullet's own ray does.
    const btVector3 direction = (to - from).normalized();
    // A zero component gets a huge finite inverse instead of a division by zero. Direction (0.6,
    // 0, -0.8) gives signs 0, 0, 1, which tell the tree walk which bound the ray reaches first on
    // each axis.
    for (int axis = 0; axis < 3; ++axis) {
        m_rayDirectionInverse[axis] = direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
        m_signs[axis] = m_rayDirectionInverse[axis] < 0 ? 1 : 0;
    }
    // The direction has unit length, so this is the length of the ray.
    m_lambda_max = direction.dot(to - from);
}

void ClosestColliderRay::cast(btBroadphaseInterface& broadphase, const RayGrid& grid,
                              std::vector<const btBroadphaseProxy*>& found) {
    found.clear();
    // process() writes through this pointer, so the broadphase may call it only while a cast is
    // running.
    found_ = &found;
    if (!grid.gather(from_.getOrigin(), to_.getOrigin(), *this, found)) {
        broadphase.rayTest(from_.getOrigin(), to_.getOrigin(), *this);
    }
    std::sort(found.begin(), found.end(), [](const btBroadphaseProxy* a, const btBroadphaseProxy* b) {
        return a->m_uniqueId < b->m_uniqueId;
    });
    for (const btBroadphaseProxy* proxy : found) test(*proxy);
    found_ = nullptr;
}

// Each side's group must be in the other's mask. process() notes proxies unfiltered, so test() has
// to ask.
bool ClosestColliderRay::meets(const btBroadphaseProxy& proxy) const {
    return (proxy.m_collisionFilterGroup & m_collisionFilterMask) != 0 &&
           (m_collisionFilterGroup & proxy.m_collisionFilterMask) != 0;
}

bool ClosestColliderRay::process(const btBroadphaseProxy* proxy) {
    found_->push_back(proxy);
    return true;
}

void ClosestColliderRay::test(const btBroadphaseProxy& proxy) {
    auto* object = static_cast<btCollisionObject*>(proxy.m_clientObject);
    if (!meets(proxy) || owner_of(*object) == nullptr) return;
    const btCollisionShape& shape = *object->getCollisionShape();
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE: cast_at_box(*object, static_cast<const btBoxShape&>(shape)); break;
        case SPHERE_SHAPE_PROXYTYPE: cast_at_sphere(*object, static_cast<const btSphereShape&>(shape)); break;
        default: btCollisionWorld::rayTestSingle(from_, to_, object, &shape, object->getWorldTransform(), *this);
    }
}

btScalar ClosestColliderRay::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normal_in_world_space) {
    const CollisionOwner* owner = owner_of(*result.m_collisionObject);
    // Bullet names the compound child hit in the triangle index.
    const int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
    const btVector3 normal = normal_in_world_space
                                 ? result.m_hitNormalLocal
                                 : result.m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    offer(owner->collider_at(child), result.m_hitFraction, normal);
    // Bullet gets the fraction actually held, whether or not the offer was taken, so a part on the
    // ignored layer does not shorten the ray.
    return m_closestHitFraction;
}

void ClosestColliderRay::offer(Collider* collider, btScalar fraction, const btVector3& normal) {
    // Bullet starts the closest fraction at 1, so a hit exactly at the ray's end is refused. An
    // equal fraction loses too, which keeps the earlier of two tied hits.
    if (collider == nullptr || fraction >= m_closestHitFraction) return;
    if (collider->object().layer() == ignore_raycast_layer) return;
    collider_ = collider;
    m_closestHitFraction = fraction;
    normal_ = normal.normalized();
}

void ClosestColliderRay::cast_at_box(const btCollisionObject& object, const btBoxShape& box) {
    // Slabs in the box's own space.
    const btTransform& placed = object.getWorldTransform();
    const btVector3 start = placed.invXform(from_.getOrigin());
    const btVector3 way = placed.invXform(to_.getOrigin()) - start;
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = 0;
    btScalar leave = 1;
    int enter_axis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        // The ray runs parallel to these two faces: outside them it cannot hit, between them this
        // axis sets no limit.
        if (way[axis] == 0) {
            if (std::abs(start[axis]) > half[axis]) return;
            continue;
        }
        // Fractions at which the ray crosses the two faces. With half 1, start -5 and way 10 they
        // are 0.4 and 0.6, so the ray enters at 0.4 through the negative face.
        btScalar near = (-half[axis] - start[axis]) / way[axis];
        btScalar far = (half[axis] - start[axis]) / way[axis];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            enter_axis = axis;
        }
        leave = std::min(leave, far);
        if (enter > leave) return;
    }
    if (enter_axis < 0) return;  // starts inside
    btVector3 normal(0, 0, 0);
    normal[enter_axis] = way[enter_axis] > 0 ? -1 : 1;
    offer(owner_of(object)->collider_at(-1), enter, placed.getBasis() * normal);
}

void ClosestColliderRay::cast_at_sphere(const btCollisionObject& object, const btSphereShape& sphere) {
    const btVector3 centre = object.getWorldTransform().getOrigin();
    const btVector3 start = from_.getOrigin() - centre;
    const btVector3 way = to_.getOrigin() - from_.getOrigin();
    const btScalar radius = sphere.getRadius();
    const btScalar c = start.length2() - radius * radius;
    if (c <= 0) return;  // starts inside
    const btScalar a = way.length2();
    const btScalar b = start.dot(way);
    const btScalar discriminant = b * b - a * c;
    // From outside, b >= 0 means the ray is not approaching the centre, and a negative
    // discriminant means its line misses the sphere.
    if (b >= 0 || discriminant < 0) return;
    // The smaller root is the entry point. Radius 1, start -5 and way 10 along one axis give a =
    // 100, b = -50, c = 24, so (50 - 10) / 100 = 0.4.
    const btScalar fraction = (-b - std::sqrt(discriminant)) / a;
    if (fraction > 1) return;
    offer(owner_of(object)->collider_at(-1), fraction, start + way * fraction);
}

}  // namespace bw
