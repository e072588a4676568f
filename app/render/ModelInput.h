#pragma once

#include <glm/glm.hpp>

#include <vector>

namespace bw {

class Object;
class Visual;

/// A wheel as drawn: in the vehicle object's space.
struct WheelPose {
    glm::vec3 centre{0.0f};
    float radius = 0.5f;
    float width = 0.35f;
    float steer_degrees = 0.0f;  ///< positive to the right
    float spin_degrees = 0.0f;   ///< roll about the axle, rising while rolling forward
};

/// The phase a traffic light shows.
enum class LightPhase { dark, red, yellow, green };

/// What a model needs to know of its object beyond the Visual, read from the scene each frame.
struct ModelInput {
    const Object& object;
    const Visual& visual;
    double time = 0.0;          ///< game seconds, for idle motion (turning coins, blinking mines)
    float door_open = 0.0f;     ///< 0 shut .. 1 open, eased over real time
    bool walking = false;       ///< the "iswalk" flag
    bool draws_door = true;     ///< false when a part of its own draws the vehicle's door
    bool draws_wheels = true;   ///< false when the vehicle's wheels are drawn from elsewhere
    LightPhase light = LightPhase::dark;
    /// Where a vehicle body's axles are along its length, in its own space; empty for its defaults.
    std::vector<float> axles{};
};

}  // namespace bw
