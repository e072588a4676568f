#pragma once

#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

#include <string_view>

namespace busway {

/// Whether a touching collider belongs to something tagged `tag`: its own object, or the object of
/// the rigid body it is a part of, since a vehicle's colliders may sit on untagged children.
inline bool belongs_to(const bw::Collider& collider, std::string_view tag) {
    if (collider.object().compare_tag(tag)) return true;
    const bw::RigidBody* body = collider.attached_body();
    return body != nullptr && body->object().compare_tag(tag);
}

}  // namespace busway
