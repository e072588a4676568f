#pragma once

#include "platform/core/Component.h"

#include <glm/glm.hpp>

#include <vector>

namespace bw {

/// A wheel as drawn, in the space of the vehicle's object.
struct WheelPose {
    glm::vec3 centre{0.0f};      ///< m
    float radius = 0.5f;         ///< m
    float width = 0.35f;         ///< m across the axle
    float steer_degrees = 0.0f;  ///< positive to the right
    float spin_degrees = 0.0f;   ///< roll about the axle, rising while rolling forward
};

/// Where a vehicle's wheels are, for drawing: filled by whatever moves the vehicle (the vehicle
/// controller after each physics step), read by the renderer, which then draws these wheels in place
/// of any wheel parts under the vehicle. Empty until the mover has placed them. Plain data.
class WheelPoses : public Component {
public:
    std::vector<WheelPose> wheels;  ///< one a wheel, in the mover's order
};

}  // namespace bw
