#pragma once

#include "platform/core/Engine.h"

#include <glm/glm.hpp>

namespace busway {

/// Adds a few clouds drifting over the world from the west, `height` m up, spread over `extent` (x, z) m
/// around the origin.
void add_clouds(bw::Engine& engine, glm::vec2 extent, float height);

}  // namespace busway
