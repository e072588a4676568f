#pragma once

#include "platform/render/FireState.h"
#include "platform/render/LightState.h"
#include "platform/render/WheelPoses.h"

#include <glm/glm.hpp>

#include <optional>
#include <vector>

namespace bw {

class Object;
class Visual;

/// What a model needs to know of its object beyond the Visual, read from the scene each frame.
struct ModelInput {
    const Object& object;
    const Visual& visual;
    double time = 0.0;         ///< game seconds, for idle motion (turning coins, blinking mines)
    float door_open = 0.0f;    ///< 0 shut .. 1 open: the nearest DoorState on the object or above it
    bool walking = false;      ///< the nearest WalkState on the object or above it
    bool draws_door = true;    ///< false when a part of its own draws the vehicle's door
    bool draws_wheels = true;  ///< false when the vehicle's wheels are drawn from elsewhere
    /// The level's sky has lamps and headlights lit (dusk, night), from the active SkyState.
    bool lights_on = false;
    /// The lit lamp of a traffic light, from its LightState; empty for every other model.
    std::optional<LightPhase> light{};
    /// How far a fire has got and for how long (game s), from its FireState; empty for every other
    /// model.
    std::optional<FireState::Stage> fire{};
    double fire_age = 0.0;
    /// Where a vehicle body's axles are along its length, in its own space; empty for its defaults.
    std::vector<float> axles{};
};

}  // namespace bw
