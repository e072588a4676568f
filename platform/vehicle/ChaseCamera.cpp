/*
 * Places a camera behind the object it follows at each late update. `followed` picks that object,
 * `wanted_yaw` gives the heading to settle on, and `late_update` eases the stored yaw and rise
 * toward their goals before deriving the position from them. The object's own position is used as
 * it is, without easing, so the flat distance to it stays fixed while the camera swings round.
 */
#include "platform/vehicle/ChaseCamera.h"

#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {
constexpr float quarter_turn = 90.0f;
/// A target heading whose flat part is shorter than this (pointing straight up or down) keeps the last yaw.
constexpr float flat_enough = 1e-3f;

/// The turn from `from` to `to` the short way round, in -180..180 degrees.
float turn_between(float from, float to) { return std::remainder(to - from, 360.0f); }

// Yaw 0 points along +Z and 90 along +X, which matches the `atan2(x, z)` in `wanted_yaw`.
glm::vec3 flat_direction(float yaw_degrees) {
    const float yaw = glm::radians(yaw_degrees);
    return {std::sin(yaw), 0.0f, std::cos(yaw)};
}
}  // namespace

void ChaseCamera::describe(ScriptBuilder<ChaseCamera>& s) {
    s.field("target", &ChaseCamera::target).field("targets", &ChaseCamera::targets);
}

void ChaseCamera::look_side(int side) { side_ = std::clamp(side, -1, 1); }

float ChaseCamera::wanted_yaw(const Object& followed) const {
    const glm::vec3 ahead = followed.forward();
    if (std::hypot(ahead.x, ahead.z) < flat_enough) return yaw_;
    // The sum may pass 180, as 170 + 90 = 260 does; `turn_between` still finds the short way to
    // it.
    return glm::degrees(std::atan2(ahead.x, ahead.z)) + static_cast<float>(side_) * quarter_turn;
}

Object* ChaseCamera::followed() const {
    const auto active = [](const ObjectRef& ref) -> Object* {
        Object* object = ref.get();
        return object != nullptr && object->active_in_hierarchy() ? object : nullptr;
    };
    if (Object* first = active(target)) return first;
    for (const ObjectRef& other : targets) {
        if (Object* found = active(other)) return found;
    }
    return nullptr;
}

void ChaseCamera::late_update() {
    Object* followed = this->followed();
    if (followed == nullptr) return;
    const float wanted = wanted_yaw(*followed);
    if (placed_behind_.get() != followed) {
        placed_behind_ = followed;
        yaw_ = wanted;
        rise_ = height;
    } else {
        const float dt = static_cast<float>(engine().clock().unscaled_delta_time);
        // At a rate of 4, a frame of 0.1 s gives 1 - e^-0.4, about 0.33. Two such frames leave
        // 0.67 × 0.67, about 0.45 of the gap, just as one frame of 0.2 s does.
        const float caught = 1.0f - std::exp(-follow_rate * dt);
        // From 170 to -170 the turn is +20, not -340; the outer remainder then brings a yaw past
        // 180 back into -180..180.
        yaw_ = std::remainder(yaw_ + turn_between(yaw_, wanted) * caught, 360.0f);
        rise_ += (height - rise_) * caught;
    }
    const glm::vec3 base = followed->position();
    Object& camera = object();
    camera.set_position(base + glm::vec3(0.0f, rise_, 0.0f) - flat_direction(yaw_) * distance);
    camera.look_at(base + glm::vec3(0.0f, aim_height, 0.0f));
}

}  // namespace bw
