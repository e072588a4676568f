#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace bw {

class Object;

/// A rigid placement: metres and a unit rotation. Object scale never enters physics.
struct Pose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    friend bool operator==(const Pose&, const Pose&) = default;
};

/// `outer` applied after `inner`: the pose of something placed at `inner` inside `outer`.
inline Pose compose(const Pose& outer, const Pose& inner) {
    return {outer.position + outer.rotation * inner.position, outer.rotation * inner.rotation};
}

inline bool is_finite(float value) { return std::isfinite(value); }
inline bool is_finite(glm::vec3 v) { return is_finite(v.x) && is_finite(v.y) && is_finite(v.z); }
inline bool is_finite(glm::quat q) { return is_finite(q.x) && is_finite(q.y) && is_finite(q.z) && is_finite(q.w); }
inline bool is_finite(const Pose& pose) { return is_finite(pose.position) && is_finite(pose.rotation); }

/// The object's pose in the world.
Pose world_pose(const Object& object);
/// The pose of `descendant` in the space of `ancestor`, from local transforms only, so that an object
/// is exactly the identity in its own space.
Pose pose_in(const Object& ancestor, const Object& descendant);

}  // namespace bw
