/*
 * Reads object poses; a relative pose is composed upwards from the descendant, running to the root
 * if `ancestor` is never met.
 */
#include "platform/physics/Pose.h"

#include "platform/core/Object.h"

namespace bw {

Pose world_pose(const Object& object) { return {object.position(), object.rotation()}; }

Pose pose_in(const Object& ancestor, const Object& descendant) {
    Pose pose;
    for (const Object* at = &descendant; at != &ancestor && at != nullptr; at = at->parent()) {
        pose = compose({at->local_position(), at->local_rotation()}, pose);
    }
    return pose;
}

}  // namespace bw
