#pragma once

#include "platform/core/Engine.h"
#include "scenes/data/SceneData.h"

#include <glm/glm.hpp>

namespace busway {

/// Adds a few clouds drifting over the world from the west, `height` m up, spread over `extent` (x, z) m
/// around the origin.
void add_clouds(bw::Engine& engine, glm::vec2 extent, float height);

/// Clip names of the rain's sounds: a steady hiss, and the wipers' swish once a sweep.
inline constexpr const char* rain_clip = "rain";
inline constexpr const char* wipers_clip = "wipers";

/// Gives each level root the sky its level is played under (`levels[i]` for `data.levels[i]`) and,
/// where it rains, the rain's hiss and the wipers' swish, heard while that level is played.
void add_sky(bw::Engine& engine, const SceneData& data, const std::vector<bw::Object*>& levels);

}  // namespace busway
