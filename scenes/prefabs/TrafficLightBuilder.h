#pragma once

#include "platform/core/Engine.h"
#include "platform/render/LightState.h"

#include <glm/glm.hpp>

#include <string>

namespace busway {

/// A traffic light's height, pole and head together, in metres; its origin is halfway up.
inline constexpr float traffic_light_height = 4.2f;

/// Builds a traffic light under `parent`, standing on the ground at `local_position` (x, z) and facing
/// `heading` degrees from +Z toward +X: model "traffic_light" and a LightState showing `phase`, which
/// whatever runs the light changes from then on.
bw::Object& build_traffic_light(bw::Engine& engine, bw::Object& parent, const std::string& name,
                                glm::vec2 local_position, float heading, bw::LightPhase phase);

}  // namespace busway
