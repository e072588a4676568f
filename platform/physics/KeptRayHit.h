#pragma once

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

#include <glm/glm.hpp>

#include <optional>

namespace bw {


/// A ray cast's result as a script keeps it between frames: handles in place of the pointers of a
/// `RayHit`, so a hit whose collider or object has gone since reads as gone, never as freed memory.
struct KeptRayHit {
    Ref<Collider> collider;    ///< empty after a miss
    ObjectRef object;          ///< the collider's object
    ObjectRef body_object;     ///< the object holding the collider's rigid body (or the collider's own)
    glm::vec3 point{0.0f};     ///< world, metres
    glm::vec3 normal{0.0f};    ///< unit, world, facing the ray
    float distance = 0.0f;     ///< metres from the ray's origin

    /// Keeps `hit`, or an empty result for a miss.
    static KeptRayHit of(const std::optional<RayHit>& hit) {
        if (!hit) return {};
        return {Ref<Collider>(hit->collider), ObjectRef(hit->object), ObjectRef(hit->body_object), hit->point,
                hit->normal, hit->distance};
    }
    /// True when the cast met something that is still there.
    bool hit() const { return collider.get() != nullptr; }
};

}  // namespace bw
