/*
 * Turns the driving input into crate movement, scaling by the step's time so that speed doesn't
 * depend on step length: 0.02 s at full throttle moves 0.1 m.
 */
#include "proving/Pusher.h"

#include "platform/core/Engine.h"

#include <glm/gtc/quaternion.hpp>

namespace bw {

void Pusher::fixed_update() {
    const DriveInput& input = engine().input();
    const float dt = static_cast<float>(engine().clock().delta_time);
    Object& crate = object();
    crate.set_rotation(glm::angleAxis(glm::radians(input.steer * turn_rate * dt), glm::vec3(0, 1, 0)) * crate.rotation());
    crate.translate({0.0f, 0.0f, input.throttle * top_speed * dt});
}

}  // namespace bw
